// The monkey test: a seeded random walk of the designer offscreen, with the model's invariants
// checked after every step. It catches the faults that live between windows and commands, which
// no single window's test sees.
//
// VEXA_MONKEY_SEED and VEXA_MONKEY_STEPS run another walk. A failing walk is shrunk to the
// shortest list of steps that still fails, printed one step a line; VEXA_MONKEY_REPLAY=file runs
// such a list instead of a seed's walk. A crash (SIGSEGV, an ASan report) ends the process before
// anything can be shrunk: VEXA_MONKEY_TRACE=1 prints each step before it runs, so the last lines
// show what led there, and VEXA_MONKEY_ISOLATE=1 runs the walk in a child process of this binary
// and shrinks a crash by replaying lists there. VEXA_MONKEY_LOG=1 prints the walk as it ran.
#include "address_blocks.h"
#include "diagram_canvas.h"
#include "diagram_context_menu.h"
#include "execution_order.h"
#include "function_property_dialog.h"
#include "inplace_editor.h"
#include "library_tree_view.h"
#include "main_window.h"
#include "monkey_steps.h"
#include "osc_pen.h"
#include "page_drawing.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidgetItem>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace vexa {
namespace {

using test::MonkeyStep;
using test::StepKind;

const std::filesystem::path kCatalog = VEXA_CATALOG_DIR;

constexpr std::uint64_t kDefaultSeed = 20240611;
constexpr int kDefaultSteps = 2000;
constexpr int kRoundTripEvery = 150;
constexpr int kShrinkBudget = 400;

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// What a step resolved to, and any dialog it raised, for the printed list.
struct StepLog {
    std::vector<std::string> lines;
    void Add(std::string line) { lines.push_back(std::move(line)); }
};

// Answers every modal dialog as soon as it shows: the next scripted answer when one is waiting,
// otherwise the harmless way out (OK, No, Cancel). A dialog still open at the next poll is closed,
// so no dialog ever blocks the walk.
class ModalAnswers : public QObject {
public:
    using Answer = std::function<void(QWidget& dialog)>;

    explicit ModalAnswers(StepLog& log) : log_(log) {
        qApp->installEventFilter(this);
        poll_.callOnTimeout([this] {
            QWidget* open = QApplication::activeModalWidget();
            if (open != nullptr && open == lastSeen_) {
                Close(*open);
            }
            lastSeen_ = open;
        });
        poll_.start(100);
    }
    ~ModalAnswers() override { qApp->removeEventFilter(this); }

    void Script(Answer answer) { script_.push_back(std::move(answer)); }
    void ClearScript() { script_.clear(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->isWindow() && widget->isModal()) {
                QPointer<QWidget> guard(widget);
                QTimer::singleShot(0, this, [this, guard] {
                    if (guard && guard->isVisible()) {
                        AnswerNow(*guard);
                    }
                });
            }
        }
        return false;
    }

private:
    void AnswerNow(QWidget& dialog) {
        if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
            log_.Add("    [message] " + box->text().toStdString());
            // The file dialog's own question about replacing a file.
            if (qobject_cast<QFileDialog*>(box->parentWidget()) != nullptr &&
                box->button(QMessageBox::Yes) != nullptr) {
                box->button(QMessageBox::Yes)->click();
                return;
            }
        }
        if (!script_.empty()) {
            Answer answer = std::move(script_.front());
            script_.pop_front();
            answer(dialog);
            return;
        }
        Close(dialog);
    }

    static void Close(QWidget& dialog) {
        if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
            for (auto button : {QMessageBox::Ok, QMessageBox::No}) {
                if (box->button(button) != nullptr) {
                    box->button(button)->click();
                    return;
                }
            }
        }
        if (auto* modal = qobject_cast<QDialog*>(&dialog)) {
            modal->reject();
        } else {
            dialog.close();
        }
    }

    StepLog& log_;
    std::deque<Answer> script_;
    QTimer poll_;
    QPointer<QWidget> lastSeen_;
};

// Whether a block was being inserted is the editor's state, written but never read back: the
// project texts are compared without it.
std::string DiagramText(const std::string& text) {
    static const std::regex inserting("InsertType = \\d+");
    return std::regex_replace(text, inserting, "InsertType = 0");
}

// The first line where two project texts differ; nothing when they are the same.
std::optional<std::string> FirstDifference(const std::string& expected, const std::string& got) {
    std::istringstream left(DiagramText(expected));
    std::istringstream right(DiagramText(got));
    std::string a;
    std::string b;
    for (int line = 1;; ++line) {
        const bool moreLeft = static_cast<bool>(std::getline(left, a));
        const bool moreRight = static_cast<bool>(std::getline(right, b));
        if (!moreLeft && !moreRight) {
            return std::nullopt;
        }
        if (!moreLeft || !moreRight || a != b) {
            return "line " + std::to_string(line) + ": \"" + (moreLeft ? a : "(end)") +
                   "\" became \"" + (moreRight ? b : "(end)") + "\"";
        }
    }
}

struct Failure {
    std::size_t step = 0;
    // The invariant broken; a shrunk list must break the same one.
    std::string check;
    std::string detail;
};

// What the tests before a walk left behind never reaches it, so a walk runs the same in the whole
// binary, alone and in every replay of its shrinking: the clipboard starts empty (a paste would
// bring in another test's blocks), the settings and recovery copies go to folders of the walk's
// own, and no other window is shown to take the focus or a key.
class CleanSlate {
public:
    CleanSlate() {
        QGuiApplication::clipboard()->clear();
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible()) {
                window->hide();
            }
        }
        Redirect("XDG_CONFIG_HOME", config_, home_ / "config");
        Redirect("XDG_DATA_HOME", data_, home_ / "data");
        SettingsIn(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    }
    ~CleanSlate() {
        Restore("XDG_CONFIG_HOME", config_);
        Restore("XDG_DATA_HOME", data_);
        SettingsIn(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
        QGuiApplication::clipboard()->clear();
    }
    CleanSlate(const CleanSlate&) = delete;
    CleanSlate& operator=(const CleanSlate&) = delete;

private:
    static void Redirect(const char* name, std::optional<QByteArray>& old,
                         const std::filesystem::path& folder) {
        if (qEnvironmentVariableIsSet(name)) {
            old = qgetenv(name);
        }
        std::filesystem::create_directories(folder);
        qputenv(name, QByteArray::fromStdString(folder.string()));
    }
    static void Restore(const char* name, const std::optional<QByteArray>& old) {
        if (old) {
            qputenv(name, *old);
        } else {
            qunsetenv(name);
        }
    }
    // QSettings takes its folder from the environment once per process.
    static void SettingsIn(const QString& folder) {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
    }

    test::TempFolder home_;
    std::optional<QByteArray> config_;
    std::optional<QByteArray> data_;
};

// One designer window driven by the steps of a walk, with the project's files in a folder of its
// own.
class Walker {
public:
    explicit Walker(bool trace) : trace_(trace), modals_(log_) {
        window_ = std::make_unique<TFormMain>(kCatalog);
        window_->resize(1200, 800);
        window_->show();
        QApplication::setActiveWindow(window_.get());
        tree_ = window_->findChild<LibraryTreeView*>("TreeView1");
        tree_->expandAll();
        for (QTreeWidgetItemIterator it(tree_); *it != nullptr; ++it) {
            if ((*it)->childCount() == 0) {
                entries_.push_back(*it);
            }
        }
    }

    ~Walker() {
        modals_.ClearScript();
        window_.reset();
        QApplication::processEvents();
    }

    std::optional<Failure> Run(const std::vector<MonkeyStep>& steps) {
        for (std::size_t i = 0; i < steps.size(); ++i) {
            if (trace_) {
                std::fprintf(stderr, "monkey step %zu: %s\n", i, test::StepText(steps[i]).c_str());
                std::fflush(stderr);
            }
            log_.Add(test::StepText(steps[i]));
            std::optional<Failure> failed = Perform(steps[i]);
            modals_.ClearScript();
            QApplication::processEvents();
            // Offscreen there is no window manager to give the main window back its activation
            // when a dialog closes.
            if (QApplication::activeWindow() != window_.get()) {
                QApplication::setActiveWindow(window_.get());
            }
            Note(Summary());
            if (!failed) {
                failed = CheckInvariants();
            }
            if (failed) {
                failed->step = i;
                return failed;
            }
        }
        return std::nullopt;
    }

    const StepLog& Log() const { return log_; }

private:
    TFormMain& Window() { return *window_; }
    DiagramCanvas* Canvas() { return window_->ActiveCanvas(); }
    QScrollArea* Area() { return qobject_cast<QScrollArea*>(window_->Tabs().currentWidget()); }

    void Note(const std::string& text) { log_.Add("    " + text); }

    // The project after a step, for the log: each page with its blocks and links.
    std::string Summary() const {
        const Project& project = window_->CurrentProject();
        std::string text = "=>";
        for (std::size_t p = 0; p < project.PageCount(); ++p) {
            const TatDiagram& page = project.Page(p);
            text += " " + page.FCName() + (p == project.ActivePage() ? "*" : "") + "(" +
                    std::to_string(page.BlockCount()) + "b " + std::to_string(page.LinkCount()) +
                    "l)";
        }
        return text + (window_->SimulationRunning() ? " running" : "");
    }

    // The widget a user's pointer would reach at a point of the visible paper, and the point in
    // that widget.
    std::pair<QWidget*, QPoint> Under(QPoint atViewport) {
        QWidget* viewport = Area()->viewport();
        QWidget* widget = viewport->childAt(atViewport);
        if (widget == nullptr) {
            widget = viewport;
        }
        return {widget, widget->mapFrom(viewport, atViewport)};
    }

    QPoint PaperPoint(std::uint32_t rx, std::uint32_t ry) {
        const QSize size = Area()->viewport()->size();
        return {static_cast<int>(rx % static_cast<std::uint32_t>(std::max(size.width(), 1))),
                static_cast<int>(ry % static_cast<std::uint32_t>(std::max(size.height(), 1)))};
    }

    // A point of the canvas, scrolled into view as a user would, in the viewport.
    QPoint Visible(QPoint onCanvas) {
        Area()->ensureVisible(onCanvas.x(), onCanvas.y(), 20, 20);
        return Canvas()->mapTo(Area()->viewport(), onCanvas);
    }

    static void Move(QWidget& widget, QPoint at, Qt::MouseButtons held,
                     Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QMouseEvent move(QEvent::MouseMove, at, widget.mapToGlobal(at), Qt::NoButton, held,
                         modifiers);
        QApplication::sendEvent(&widget, &move);
    }

    static Qt::KeyboardModifiers Modifiers(std::uint32_t r) {
        static const Qt::KeyboardModifiers choices[] = {Qt::NoModifier, Qt::NoModifier,
                                                        Qt::ControlModifier, Qt::ShiftModifier};
        return choices[r % 4];
    }

    // A press, a drag in a few moves and a release, all to the widget pressed on.
    void DragOnPaper(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers) {
        auto [widget, start] = Under(from);
        const QPoint offset = start - from;
        QPointer<QWidget> target(widget);
        QTest::mousePress(widget, Qt::LeftButton, modifiers, start);
        for (int i = 1; i <= 3 && target; ++i) {
            Move(*target, from + (to - from) * i / 3 + offset, Qt::LeftButton, modifiers);
        }
        if (target) {
            QTest::mouseRelease(target, Qt::LeftButton, modifiers, to + offset);
        }
    }

    // Where each pin and block of the active page is, on the canvas.
    QPoint PinOnCanvas(TCustomDiagramBlock& block, int pin) {
        const PixelPoint p = PinPixel(block.Pins()[static_cast<std::size_t>(pin)],
                                      BlockPixelRect(block, Canvas()->Page().Zoom));
        return Canvas()->Origin() + QPoint(p.x, p.y);
    }
    QPoint MiddleOnCanvas(TCustomDiagramBlock& block) {
        const PixelRect r = BlockPixelRect(block, Canvas()->Page().Zoom);
        return Canvas()->Origin() + QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }

    // Keys go where the focus is, as from the keyboard.
    QWidget* Focus() {
        QWidget* focus = QApplication::focusWidget();
        return focus != nullptr ? focus : window_.get();
    }
    void SendKey(Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QTest::keyClick(Focus(), key, modifiers);
    }

    // A window key (Ctrl+N, Ctrl+D) pressed wherever the focus is.
    void WindowKey(Qt::Key key) { SendKey(key, Qt::ControlModifier); }

    void Trigger(const QString& menuText) {
        QAction* action = window_->Action(menuText);
        if (action == nullptr) {
            ADD_FAILURE() << "no menu item " << menuText.toStdString();
            return;
        }
        action->trigger();
    }

    // Types into the file dialog as a user would: its folder, then the file's name.
    void ScriptFile(std::optional<std::filesystem::path> file) {
        modals_.Script([file](QWidget& dialog) {
            auto* files = qobject_cast<QFileDialog*>(&dialog);
            if (files == nullptr) {
                return;
            }
            if (!file) {
                files->reject();
                return;
            }
            files->setDirectory(QString::fromStdString(file->parent_path().string()));
            files->findChild<QLineEdit*>("fileNameEdit")
                ->setText(QString::fromStdString(file->filename().string()));
            static_cast<QDialog*>(files)->accept();
        });
    }

    void ScriptConfirm(QMessageBox::StandardButton button) {
        modals_.Script([button](QWidget& dialog) {
            auto* box = qobject_cast<QMessageBox*>(&dialog);
            if (box != nullptr && box->button(button) != nullptr) {
                box->button(button)->click();
            }
        });
    }

    // A project file to save to: one of a few, each in a folder of its own so that the function
    // files of two projects never mix.
    std::filesystem::path ProjectPath(std::uint32_t r) {
        const std::string name = "p" + std::to_string(r % 3);
        std::filesystem::create_directories(files_ / name);
        return files_ / name / (name + ".prg");
    }

    std::vector<std::filesystem::path> Saved(const std::string& extension) {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(files_.Path())) {
            if (entry.path().extension() == extension) {
                found.push_back(entry.path());
            }
        }
        std::sort(found.begin(), found.end());
        return found;
    }

    std::optional<std::filesystem::path> PickSaved(const std::string& extension, std::uint32_t r) {
        const auto found = Saved(extension);
        if (found.empty() || r % 5 == 0) {
            return std::nullopt;
        }
        return found[r % found.size()];
    }

    void ScriptFunction(const std::optional<std::string>& name, std::uint32_t r) {
        static const char* const comments[] = {"", "pumps", "tank level", "x"};
        const std::string comment = comments[r % 4];
        const int event = static_cast<int>((r / 4) % 4);
        const bool ok = (r / 16) % 6 != 0;
        modals_.Script([name, comment, event, ok](QWidget& dialog) {
            auto* page = qobject_cast<TFormPropertyPage*>(&dialog);
            if (page == nullptr) {
                return;
            }
            if (name) {
                page->EditName()->setText(QString::fromStdString(*name));
            }
            page->EditComment()->setText(QString::fromStdString(comment));
            page->ComboBoxEvent()->setCurrentIndex(event);
            (ok ? page->ButtonOK() : page->ButtonCancel())->click();
        });
    }

    // Runs one step; a step that checks as it goes tells what it found.
    std::optional<Failure> Perform(const MonkeyStep& step) {
        const auto& r = step.r;
        switch (step.kind) {
        case StepKind::NewFunction: {
            static const char* const names[] = {"a", "b", "c", "pump", "tank", "a b", "1x", "A"};
            const std::string name = names[r[0] % 8];
            Note("name \"" + name + "\"");
            ScriptFunction(name, r[1]);
            r[2] % 2 == 0 ? WindowKey(Qt::Key_N) : Trigger("New");
            break;
        }
        case StepKind::DeleteFunction:
            ScriptConfirm(r[0] % 3 == 0 ? QMessageBox::No : QMessageBox::Yes);
            r[1] % 2 == 0 ? WindowKey(Qt::Key_D) : Trigger("Delete");
            break;
        case StepKind::FunctionProperty:
            ScriptFunction(std::nullopt, r[0]);
            Trigger("Property");
            break;
        case StepKind::SwitchTab:
            if (window_->Tabs().count() > 0) {
                QTabBar& bar = *window_->Tabs().tabBar();
                const int index = static_cast<int>(r[0] % static_cast<std::uint32_t>(bar.count()));
                Note("tab " + std::to_string(index));
                QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.tabRect(index).center());
            }
            break;
        case StepKind::MoveTab:
            if (window_->Tabs().count() > 1) {
                const auto count = static_cast<std::uint32_t>(window_->Tabs().count());
                window_->Tabs().tabBar()->moveTab(static_cast<int>(r[0] % count),
                                                  static_cast<int>(r[1] % count));
            }
            break;
        case StepKind::PlaceBlock: {
            QTreeWidgetItem* entry = entries_[r[0] % entries_.size()];
            Note("entry " + entry->text(0).toStdString());
            tree_->scrollToItem(entry);
            QTest::mouseClick(tree_->viewport(), Qt::LeftButton, {},
                              tree_->visualItemRect(entry).center());
            if (Canvas() != nullptr) {
                auto [widget, at] = Under(PaperPoint(r[1], r[2]));
                QTest::mouseClick(widget, Qt::LeftButton, {}, at);
                if (r[3] % 3 != 0) {
                    SendKey(Qt::Key_Escape, Qt::NoModifier);
                }
            }
            break;
        }
        case StepKind::Click:
            if (Canvas() != nullptr) {
                auto [widget, at] = Under(PaperPoint(r[0], r[1]));
                const Qt::MouseButton button = r[2] % 4 == 0 ? Qt::RightButton : Qt::LeftButton;
                QPointer<QWidget> target(widget);
                Move(*widget, at, Qt::NoButton);
                if (target) {
                    QTest::mouseClick(target, button, Modifiers(r[3]), at);
                }
                window_->ContextMenu().close();
            }
            break;
        case StepKind::Drag:
            if (Canvas() != nullptr) {
                DragOnPaper(PaperPoint(r[0], r[1]), PaperPoint(r[2], r[3]), Modifiers(r[3] / 7));
            }
            break;
        case StepKind::Link:
            Link(r);
            break;
        case StepKind::EditInPlace:
            EditInPlace(r);
            break;
        case StepKind::ContextMenu:
            ContextMenu(r);
            break;
        case StepKind::Key: {
            static const Qt::Key keys[] = {Qt::Key_Delete, Qt::Key_Escape, Qt::Key_C,
                                           Qt::Key_Z,      Qt::Key_V,      Qt::Key_X,
                                           Qt::Key_A,      Qt::Key_Delete};
            const Qt::Key key = keys[r[0] % 8];
            if (r[2] % 2 == 0 && Canvas() != nullptr) {
                Canvas()->setFocus(); // the user clicked the paper first
            }
            SendKey(key, Modifiers(r[1]));
            break;
        }
        case StepKind::Undo: {
            const std::string before = window_->CurrentProject().ContentText();
            r[0] % 2 == 0 ? SendKey(Qt::Key_Z, Qt::ControlModifier) : Trigger("Undo");
            // Now and then the undo is taken back at once: that gives the project as it was,
            // unless a running simulation changed values meanwhile.
            if (r[1] % 3 == 0 && !window_->SimulationRunning() &&
                window_->CurrentProject().ContentText() != before) {
                Trigger("Redo");
                if (const auto difference =
                        FirstDifference(before, window_->CurrentProject().ContentText())) {
                    return Failure{0, "redo takes back an undo", *difference};
                }
            }
            break;
        }
        case StepKind::Redo:
            r[0] % 2 == 0 ? SendKey(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier)
                          : Trigger("Redo");
            break;
        case StepKind::Cut:
            r[0] % 2 == 0 ? SendKey(Qt::Key_X, Qt::ControlModifier) : Trigger("Cut");
            break;
        case StepKind::Copy:
            r[0] % 2 == 0 ? SendKey(Qt::Key_C, Qt::ControlModifier) : Trigger("Copy");
            break;
        case StepKind::Paste:
            r[0] % 2 == 0 ? SendKey(Qt::Key_V, Qt::ControlModifier) : Trigger("Paste");
            break;
        case StepKind::SelectAll:
            r[0] % 2 == 0 ? SendKey(Qt::Key_A, Qt::ControlModifier) : Trigger("Sellect All");
            break;
        case StepKind::Order:
            Trigger(r[0] % 2 == 0 ? "Bring to Front" : "Send to Back");
            break;
        case StepKind::Zoom:
            if (r[1] % 3 == 0 && Canvas() != nullptr) {
                QWheelEvent wheel(QPointF(10, 10), Canvas()->mapToGlobal(QPointF(10, 10)), QPoint(),
                                  QPoint(0, r[0] % 2 == 0 ? 120 : -120), Qt::NoButton,
                                  Qt::ControlModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(Canvas(), &wheel);
            } else {
                window_->ToolButton(r[0] % 2 == 0 ? "Zoom In" : "Zoom Out")->trigger();
            }
            break;
        case StepKind::SymbolSwitch:
            Trigger("Simbol");
            break;
        case StepKind::Simulate:
            // Most runs end within their step: a running simulation refuses most edits, and the
            // walk is there to edit.
            Trigger("Simulate");
            if (window_->SimulationRunning()) {
                QTest::qWait(static_cast<int>(r[0] % 30));
                if (r[1] % 4 != 0) {
                    Trigger("Simulate");
                }
            }
            break;
        case StepKind::Pause:
            Trigger("Pause");
            break;
        case StepKind::Step:
            Trigger("Step");
            break;
        case StepKind::Wait:
            QTest::qWait(static_cast<int>(r[0] % 40));
            break;
        case StepKind::Open: {
            const auto file = PickSaved(".prg", r[0]);
            Note(file ? "open " + file->lexically_relative(files_.Path()).string() : "cancel");
            ScriptFile(file);
            Trigger("Open project");
            break;
        }
        case StepKind::Save:
            ScriptFile(r[0] % 5 == 0 ? std::nullopt : std::optional(ProjectPath(r[1])));
            Trigger("Save project");
            break;
        case StepKind::SaveAs:
            ScriptFile(r[0] % 5 == 0 ? std::nullopt : std::optional(ProjectPath(r[1])));
            Trigger("Save As...");
            break;
        case StepKind::AddFunction: {
            const auto file = PickSaved(".pou", r[0]);
            Note(file ? "add " + file->lexically_relative(files_.Path()).string() : "cancel");
            ScriptFile(file);
            Trigger("Add");
            break;
        }
        case StepKind::NewProject: {
            const bool save = r[0] % 2 == 0;
            ScriptConfirm(save ? QMessageBox::Yes : QMessageBox::No);
            if (save) {
                ScriptFile(r[1] % 5 == 0 ? std::nullopt : std::optional(ProjectPath(r[2])));
            }
            Trigger("New project");
            break;
        }
        case StepKind::SaveAndReopen:
            return SaveAndReopen(r);
        }
        return std::nullopt;
    }

    // Hovers a pin with (mostly) nothing selected, presses, drags to another pin and releases.
    void Link(const std::array<std::uint32_t, 4>& r) {
        if (Canvas() == nullptr) {
            return;
        }
        // Mostly from an output to an input, as a user means to; sometimes any two pins.
        const bool anyPins = r[3] % 4 == 0;
        std::vector<std::pair<TCustomDiagramBlock*, int>> sources;
        std::vector<std::pair<TCustomDiagramBlock*, int>> targets;
        const TatDiagram& page = Canvas()->Page();
        for (std::size_t i = 0; i < page.BlockCount(); ++i) {
            for (std::size_t p = 0; p < page.Block(i).Pins().size(); ++p) {
                const TLinkPoint& pin = page.Block(i).Pins()[p];
                if (anyPins || pin.IsOutput()) {
                    sources.emplace_back(&page.Block(i), static_cast<int>(p));
                }
                if (anyPins || pin.IsInput()) {
                    targets.emplace_back(&page.Block(i), static_cast<int>(p));
                }
            }
        }
        if (sources.empty() || targets.empty()) {
            return;
        }
        const auto [fromBlock, fromPin] = sources[r[0] % sources.size()];
        const auto [toBlock, toPin] = targets[r[1] % targets.size()];
        Note("from " + fromBlock->Name + "." + std::to_string(fromPin) + " to " + toBlock->Name +
             "." + std::to_string(toPin));
        if (r[2] % 4 != 0) {
            // Escape ends an insertion, and a click on the margin, where no block can be, empties
            // the selection: a pin is then hovered in link mode.
            Canvas()->setFocus();
            SendKey(Qt::Key_Escape, Qt::NoModifier);
            QTest::mouseClick(Canvas(), Qt::LeftButton, {}, QPoint(1, 1));
        }
        const QPoint toOnCanvas = PinOnCanvas(*toBlock, toPin);
        const QPoint from = Visible(PinOnCanvas(*fromBlock, fromPin));
        const QPoint to = Canvas()->mapTo(Area()->viewport(), toOnCanvas);
        auto [widget, start] = Under(from);
        const QPoint offset = start - from;
        QPointer<QWidget> target(widget);
        Move(*widget, start, Qt::NoButton);
        if (!target) {
            return;
        }
        QTest::mousePress(target, Qt::LeftButton, {}, start);
        for (const QPoint at : {(from + to) / 2, to}) {
            if (target) {
                Move(*target, at + offset, Qt::LeftButton);
            }
        }
        if (target) {
            QTest::mouseRelease(target, Qt::LeftButton, {}, to + offset);
        }
    }

    static bool HasInPlaceEditor(TCustomDiagramBlock& block) {
        return dynamic_cast<TAddressBlock*>(&block) != nullptr ||
               dynamic_cast<TOscPen*>(&block) != nullptr;
    }

    // Double-clicks an input, output or pen block; if its editor opens, types and ends the edit
    // with Enter, Escape or a click elsewhere.
    void EditInPlace(const std::array<std::uint32_t, 4>& r) {
        if (Canvas() == nullptr) {
            return;
        }
        std::vector<TCustomDiagramBlock*> editable;
        const TatDiagram& page = Canvas()->Page();
        for (std::size_t i = 0; i < page.BlockCount(); ++i) {
            if (HasInPlaceEditor(page.Block(i))) {
                editable.push_back(&page.Block(i));
            }
        }
        if (editable.empty()) {
            return;
        }
        TCustomDiagramBlock& block = *editable[r[0] % editable.size()];
        static const char* const texts[] = {"I0.0", "Q0.1",   "M10.2", "MW4",  "IW2", "QW0",
                                            "MD8",  "Enable", "x%",    "",     "12",  "3.5",
                                            "-1",   "I9.9",   "MW",    "Start"};
        const std::string text = texts[r[1] % 16];
        Note("block " + block.Name + " text \"" + text + "\"");
        const QPoint at = Visible(MiddleOnCanvas(block));
        auto [widget, local] = Under(at);
        QPointer<QWidget> target(widget);
        QTest::mousePress(widget, Qt::LeftButton, {}, local);
        if (target) {
            QTest::mouseRelease(target, Qt::LeftButton, {}, local);
        }
        if (target) {
            QTest::mouseDClick(target, Qt::LeftButton, {}, local);
        }
        if (target) {
            QTest::mouseRelease(target, Qt::LeftButton, {}, local);
        }
        if (Canvas() == nullptr || !Canvas()->InPlace().Editing()) {
            return;
        }
        if (r[2] % 2 == 0) {
            SendKey(Qt::Key_A, Qt::ControlModifier);
        }
        QTest::keyClicks(Focus(), QString::fromStdString(text));
        switch (r[3] % 3) {
        case 0:
            SendKey(Qt::Key_Return, Qt::NoModifier);
            break;
        case 1:
            SendKey(Qt::Key_Escape, Qt::NoModifier);
            break;
        default:
            QTest::mouseClick(Canvas(), Qt::LeftButton, {}, QPoint(1, 1));
        }
    }

    static void EnabledItems(QMenu& menu, std::vector<QAction*>& items) {
        for (QAction* action : menu.actions()) {
            if (!action->isEnabled() || action->isSeparator()) {
                continue;
            }
            if (action->menu() != nullptr) {
                EnabledItems(*action->menu(), items);
            } else {
                items.push_back(action);
            }
        }
    }

    // Right-clicks a block and chooses an enabled item of the context menu, or closes it.
    void ContextMenu(const std::array<std::uint32_t, 4>& r) {
        if (Canvas() == nullptr || Canvas()->Page().BlockCount() == 0) {
            return;
        }
        TCustomDiagramBlock& block = Canvas()->Page().Block(r[0] % Canvas()->Page().BlockCount());
        const QPoint at = Visible(MiddleOnCanvas(block));
        auto [widget, local] = Under(at);
        QTest::mouseClick(widget, Qt::RightButton, {}, local);
        DiagramContextMenu& menu = window_->ContextMenu();
        std::vector<QAction*> items;
        EnabledItems(menu, items);
        if (!items.empty() && r[1] % 4 != 0) {
            QAction* chosen = items[r[2] % items.size()];
            Note("block " + block.Name + " item " + chosen->text().toStdString());
            menu.close();
            chosen->trigger();
        }
        menu.close();
    }

    // Saves the project (to its own file, or a new one) and opens that file again: what the
    // files hold must be what was open.
    std::optional<Failure> SaveAndReopen(const std::array<std::uint32_t, 4>& r) {
        if (window_->SimulationRunning()) {
            Trigger("Simulate");
        }
        FinishEdits();
        const std::string before = window_->CurrentProject().ContentText();
        if (window_->CurrentProject().FileName().empty()) {
            ScriptFile(ProjectPath(r[0]));
        }
        Trigger("Save project");
        const std::filesystem::path saved = window_->CurrentProject().FileName();
        if (saved.empty()) {
            return Failure{0, "save and reopen give the same project", "not saved"};
        }
        Note("saved " + saved.lexically_relative(files_.Path()).string());
        ScriptFile(saved);
        Trigger("Open project");
        if (const auto difference =
                FirstDifference(before, window_->CurrentProject().ContentText())) {
            return Failure{0, "save and reopen give the same project", *difference};
        }
        return std::nullopt;
    }

    void FinishEdits() {
        for (int i = 0; i < window_->Tabs().count(); ++i) {
            if (DiagramCanvas* canvas = CanvasAt(i)) {
                canvas->FinishEdit();
            }
        }
    }

    DiagramCanvas* CanvasAt(int index) {
        auto* area = qobject_cast<QScrollArea*>(window_->Tabs().widget(index));
        return area != nullptr ? qobject_cast<DiagramCanvas*>(area->widget()) : nullptr;
    }

    std::optional<Failure> CheckInvariants() {
        const Project& project = window_->CurrentProject();
        const auto broken = [](std::string check, std::string detail) {
            return Failure{0, std::move(check), std::move(detail)};
        };
        if (QApplication::activeModalWidget() != nullptr) {
            return broken("no dialog is left open", "");
        }
        const int tabs = window_->Tabs().count();
        if (tabs != static_cast<int>(project.PageCount())) {
            return broken("one tab per page", std::to_string(tabs) + " tabs, " +
                                                  std::to_string(project.PageCount()) + " pages");
        }
        for (int i = 0; i < tabs; ++i) {
            DiagramCanvas* canvas = CanvasAt(i);
            if (canvas == nullptr ||
                &canvas->Page() != &project.Page(static_cast<std::size_t>(i))) {
                return broken("each tab shows its page of the project", "tab " + std::to_string(i));
            }
        }
        if (tabs > 0 &&
            (window_->Tabs().currentIndex() < 0 ||
             static_cast<std::size_t>(window_->Tabs().currentIndex()) != project.ActivePage())) {
            return broken("the active tab shows the active page",
                          "tab " + std::to_string(window_->Tabs().currentIndex()) + ", page " +
                              std::to_string(project.ActivePage()));
        }
        const bool running = window_->SimulationRunning();
        std::set<std::string> functions;
        std::map<std::string, std::string> names;
        for (std::size_t p = 0; p < project.PageCount(); ++p) {
            const TatDiagram& page = project.Page(p);
            if (!functions.insert(page.FCName()).second) {
                return broken("function names are unique", page.FCName());
            }
            if (page.RunMode() != (running ? 1 : 0)) {
                return broken("pages run while the simulation runs", page.FCName());
            }
            std::set<const TCustomDiagramBlock*> blocks;
            for (std::size_t b = 0; b < page.BlockCount(); ++b) {
                const TCustomDiagramBlock& block = page.Block(b);
                blocks.insert(&block);
                if (block.RunMode != page.RunMode()) {
                    return broken("blocks run with their page", page.FCName() + "." + block.Name);
                }
                if (!block.Name.empty() && !names.emplace(block.Name, page.FCName()).second) {
                    return broken("element names are unique in the project",
                                  block.Name + " on " + names[block.Name] + " and " +
                                      page.FCName());
                }
            }
            for (std::size_t l = 0; l < page.LinkCount(); ++l) {
                const TDiagramSideLine& link = page.Link(l);
                for (const LinkSide side : {LinkSide::Source, LinkSide::Target}) {
                    const LinkEnd& end = link.End(side);
                    const char* which = side == LinkSide::Source ? " source" : " target";
                    if (end.Anchor == nullptr || !blocks.contains(end.Anchor)) {
                        return broken("link ends lie on blocks of their page",
                                      page.FCName() + "." + link.Name + which);
                    }
                    if (end.AnchorIndex < 0 ||
                        static_cast<std::size_t>(end.AnchorIndex) >= end.Anchor->Pins().size()) {
                        return broken("link ends lie on pins of their block",
                                      page.FCName() + "." + link.Name + which + " pin " +
                                          std::to_string(end.AnchorIndex) + " of " +
                                          end.Anchor->Name);
                    }
                }
            }
        }
        if (DiagramCanvas* canvas = Canvas()) {
            if (!canvas->geometry().contains(Area()->viewport()->rect())) {
                const QRect shown = canvas->geometry();
                return broken("the canvas covers the paper it stands on",
                              "canvas " + std::to_string(shown.width()) + "x" +
                                  std::to_string(shown.height()) + ", paper " +
                                  std::to_string(Area()->viewport()->width()) + "x" +
                                  std::to_string(Area()->viewport()->height()));
            }
            // What the drawing leaves: one more order pass changes nothing.
            canvas->repaint();
            TatDiagram& page = canvas->Page();
            std::vector<std::int64_t> tags;
            for (std::size_t b = 0; b < page.BlockCount(); ++b) {
                tags.push_back(page.Block(b).Tag);
            }
            for (std::size_t b = 0; b < page.BlockCount(); ++b) {
                if (page.Block(b).Left < 0 || page.Block(b).Top < 0) {
                    return broken("a drawn page has no block at a negative place",
                                  page.FCName() + "." + page.Block(b).Name);
                }
            }
            if (AssignExecutionOrder(page)) {
                std::string moved;
                for (std::size_t b = 0; b < page.BlockCount(); ++b) {
                    if (page.Block(b).Tag != tags[b]) {
                        moved += " " + page.Block(b).Name + " " + std::to_string(tags[b]) + "->" +
                                 std::to_string(page.Block(b).Tag);
                    }
                }
                return broken("the drawn page's execution order is settled",
                              page.FCName() + ":" + moved);
            }
        }
        return std::nullopt;
    }

    CleanSlate slate_;
    bool trace_;
    StepLog log_;
    test::TempFolder files_;
    ModalAnswers modals_;
    std::unique_ptr<TFormMain> window_;
    LibraryTreeView* tree_ = nullptr;
    std::vector<QTreeWidgetItem*> entries_;
};

std::string Listing(const std::vector<MonkeyStep>& steps) {
    std::string text;
    for (const MonkeyStep& step : steps) {
        text += test::StepText(step) + "\n";
    }
    return text;
}

std::vector<MonkeyStep> StepsToRun() {
    if (const std::string replay = Env("VEXA_MONKEY_REPLAY"); !replay.empty()) {
        std::ostringstream text;
        text << std::ifstream(replay).rdbuf();
        return test::ParseSteps(text.str());
    }
    const std::string seed = Env("VEXA_MONKEY_SEED");
    const std::string count = Env("VEXA_MONKEY_STEPS");
    return test::GenerateWalk(seed.empty() ? kDefaultSeed : std::stoull(seed),
                              count.empty() ? kDefaultSteps : std::stoi(count), kRoundTripEvery);
}

// A fresh window replays the steps; the failure, if any.
std::optional<Failure> Replay(const std::vector<MonkeyStep>& steps, StepLog* log = nullptr) {
    Walker walker(false);
    auto failure = walker.Run(steps);
    if (log != nullptr) {
        *log = walker.Log();
    }
    return failure;
}

// Runs the steps in a child process of this binary: its exit code, or the signal's number plus
// 1000 when one ended it.
int ReplayInChild(const std::vector<MonkeyStep>& steps, const test::TempFolder& folder,
                  std::string* output = nullptr) {
    const auto list = folder / "steps.txt";
    std::ofstream(list) << Listing(steps);
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("VEXA_MONKEY_ISOLATE");
    environment.insert("VEXA_MONKEY_REPLAY", QString::fromStdString(list.string()));
    environment.insert("VEXA_MONKEY_TRACE", "1");
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=Monkey.RandomWalkKeepsTheModelWhole"});
    child.waitForFinished(-1);
    if (output != nullptr) {
        *output = child.readAll().toStdString();
    }
    return child.exitStatus() == QProcess::CrashExit ? 1000 : child.exitCode();
}

TEST(Monkey, RandomWalkKeepsTheModelWhole) {
    const std::vector<MonkeyStep> steps = StepsToRun();
    ASSERT_FALSE(steps.empty());

    if (Env("VEXA_MONKEY_ISOLATE") == "1") {
        const test::TempFolder folder;
        std::string output;
        const int status = ReplayInChild(steps, folder, &output);
        if (status == 0) {
            return;
        }
        // The trace names the step the child died in; those after it play no part.
        std::vector<MonkeyStep> failing = steps;
        if (const auto last = output.rfind("monkey step "); last != std::string::npos) {
            const std::size_t ran = std::stoul(output.substr(last + 12)) + 1;
            failing.resize(std::min(ran, failing.size()));
        }
        const auto shrunk = test::ShrinkSteps(
            failing,
            [&](const std::vector<MonkeyStep>& candidate) {
                return ReplayInChild(candidate, folder) == status;
            },
            kShrinkBudget);
        ADD_FAILURE() << "the walk ended with status " << status << "; the last lines:\n"
                      << output.substr(output.size() > 4000 ? output.size() - 4000 : 0)
                      << "\nthe shortest list that still does (VEXA_MONKEY_REPLAY=file):\n"
                      << Listing(shrunk);
        return;
    }

    const std::optional<Failure> failure = [&] {
        Walker walker(Env("VEXA_MONKEY_TRACE") == "1");
        auto result = walker.Run(steps);
        if (Env("VEXA_MONKEY_LOG") == "1") {
            for (const std::string& line : walker.Log().lines) {
                std::fprintf(stderr, "%s\n", line.c_str());
            }
        }
        return result;
    }();
    if (!failure) {
        return;
    }
    // The steps after the failing one play no part; then delta debugging on the rest.
    std::vector<MonkeyStep> failing(steps.begin(),
                                    steps.begin() + static_cast<std::ptrdiff_t>(failure->step) + 1);
    const auto shrunk = test::ShrinkSteps(
        failing,
        [&](const std::vector<MonkeyStep>& candidate) {
            const auto again = Replay(candidate);
            return again && again->check == failure->check;
        },
        kShrinkBudget);
    StepLog log;
    const auto last = Replay(shrunk, &log);
    std::string described;
    for (const std::string& line : log.lines) {
        described += line + "\n";
    }
    ADD_FAILURE() << "step " << failure->step << " of " << steps.size() << " broke \""
                  << failure->check << "\": " << failure->detail << "\nshrunk to " << shrunk.size()
                  << " steps (VEXA_MONKEY_REPLAY=file runs them):\n"
                  << Listing(shrunk) << "as they ran:\n"
                  << described << "which broke \"" << (last ? last->check : "nothing") << "\""
                  << (last ? ": " + last->detail : "");
}

// The walk's own machinery: a seed gives one list, its text reads back, and the shrinking finds
// the one step that matters.
TEST(Monkey, WalksAreDataThatShrink) {
    const auto walk = test::GenerateWalk(7, 300, 100);
    EXPECT_EQ(walk, test::GenerateWalk(7, 300, 100));
    EXPECT_NE(walk, test::GenerateWalk(8, 300, 100));
    EXPECT_EQ(test::ParseSteps(Listing(walk)), walk);
    EXPECT_EQ(walk.back().kind, StepKind::SaveAndReopen);

    const MonkeyStep culprit = walk[123];
    const auto shrunk = test::ShrinkSteps(
        walk,
        [&](const std::vector<MonkeyStep>& steps) {
            return std::find(steps.begin(), steps.end(), culprit) != steps.end();
        },
        1000);
    EXPECT_EQ(shrunk, std::vector<MonkeyStep>{culprit});
}

} // namespace
} // namespace vexa
