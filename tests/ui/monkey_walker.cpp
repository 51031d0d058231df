/*
 * Drives one TFormMain through a step list as a user would. Walker owns the window, the Hands that
 * send its input, the ModalAnswers that answer its dialogs, a temporary folder for the project's
 * files and the StepLog. Run performs each step and drops scripted answers the step left unused.
 * It then lets pending events run, restores the main window's activation, logs a project summary
 * and checks the invariants. Steps that open a dialog script its answer before triggering it,
 * because the answer runs while the trigger is still under way. A step's own failure, or the first
 * broken invariant, ends the walk with the step's index filled in.
 */
#include "monkey_walker.h"

#include "diagram_canvas.h"
#include "function_property_dialog.h"
#include "main_window.h"
#include "monkey_clean_slate.h"
#include "monkey_hands.h"
#include "monkey_invariants.h"
#include "monkey_modal_answers.h"
#include "project_text_difference.h"
#include "temp_folder.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWheelEvent>

#include <cstdio>
#include <filesystem>
#include <memory>

namespace vexa::test {

namespace {

// The catalog folder is fixed at build time and handed to every window the walker makes.
const std::filesystem::path kCatalog = VEXA_CATALOG_DIR;

// One designer window driven by the steps of a walk, with the project's files in a folder of its
// own.
class Walker {
public:
    // log_ is declared before modals_, so the reference passed here is already constructed.
    explicit Walker(bool trace) : trace_(trace), modals_(log_) {
        window_ = std::make_unique<TFormMain>(kCatalog);
        window_->resize(1200, 800);
        window_->show();
        // Offscreen nothing activates the window on its own; keys and shortcuts need it active.
        QApplication::setActiveWindow(window_.get());
        // Hands is built on the window, so it is made after it and reset before it in the
        // destructor.
        hands_ = std::make_unique<Hands>(*window_, log_);
    }

    ~Walker() {
        // Cleared first so no leftover answer acts on a dialog raised during teardown.
        modals_.ClearScript();
        hands_.reset();
        window_.reset();
        // Lets deletions deferred by the closing window run before the next walk starts.
        QApplication::processEvents();
    }

    std::optional<Failure> Run(const std::vector<MonkeyStep>& steps) {
        for (std::size_t i = 0; i < steps.size(); ++i) {
            if (trace_) {
                std::fprintf(stderr, "monkey step %zu: %s\n", i, StepText(steps[i]).c_str());
                std::fflush(stderr);
            }
            log_.Add(StepText(steps[i]));
            std::optional<Failure> failed = Perform(steps[i]);
            // A scripted answer no dialog used must not answer a dialog of a later step.
            modals_.ClearScript();
            // Runs pending work, including the modal answers' zero timers, before anything is
            // checked.
            QApplication::processEvents();
            // Offscreen there is no window manager to give the main window back its activation
            // when a dialog closes.
            if (QApplication::activeWindow() != window_.get()) {
                QApplication::setActiveWindow(window_.get());
            }
            Note(Summary());
            if (!failed) {
                failed = CheckInvariants(*window_);
            }
            if (failed) {
                // Perform reports step 0; the real index is filled in here.
                failed->step = i;
                return failed;
            }
        }
        return std::nullopt;
    }

    const StepLog& Log() const { return log_; }

private:
    DiagramCanvas* Canvas() { return window_->Tabs().ActiveCanvas(); }

    void Note(const std::string& text) { log_.Add("    " + text); }

    // The project after a step, for the log: each page with its blocks and links.
    std::string Summary() const {
        // For example "=> MAIN*(3b 2l) pump(0b 0l) running", with * on the active page.
        const Project& project = window_->CurrentProject();
        std::string text = "=>";
        for (std::size_t p = 0; p < project.PageCount(); ++p) {
            const TatDiagram& page = project.Page(p);
            text += " " + page.FCName() + (p == project.ActivePage() ? "*" : "") + "(" +
                    std::to_string(page.BlockCount()) + "b " + std::to_string(page.LinkCount()) +
                    "l)";
        }
        return text + (window_->Session().Run().Running() ? " running" : "");
    }

    // Types into the file dialog as a user would: its folder, then the file's name.
    void ScriptFile(std::optional<std::filesystem::path> file) {
        // A dialog other than a file dialog is left open here for the modal poll to close later.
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
            // Relies on the widget-based Qt file dialog, whose name field has this object name.
            files->findChild<QLineEdit*>("fileNameEdit")
                ->setText(QString::fromStdString(file->filename().string()));
            // accept is public on QDialog and virtual, so the file dialog's own accept still runs
            // and takes the typed name.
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
        // r % 3 gives p0, p1 or p2: r = 7 saves to p1/p1.prg.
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
        // Directory iteration order is unspecified; sorting makes the pick by r the same on every
        // run.
        std::sort(found.begin(), found.end());
        return found;
    }

    std::optional<std::filesystem::path> PickSaved(const std::string& extension, std::uint32_t r) {
        const auto found = Saved(extension);
        // One r in five cancels the dialog, as does a folder with no such file yet.
        if (found.empty() || r % 5 == 0) {
            return std::nullopt;
        }
        return found[r % found.size()];
    }

    // r is split into fields: r % 4 picks the comment, (r / 4) % 4 the event index, and (r / 16) %
    // 6 == 0 cancels. For r = 37 that is "pumps", event 1 and OK, since 37 / 16 = 2.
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
            // With no name given, as for the Property step, the dialog keeps the function's
            // current name.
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
            // r[0] picks the name, r[1] fills the rest of the dialog, and r[2] chooses between the
            // shortcut and the menu command.
            const std::string name = names[r[0] % 8];
            Note("name \"" + name + "\"");
            ScriptFunction(name, r[1]);
            r[2] % 2 == 0 ? hands_->WindowKey(Qt::Key_N) : hands_->Trigger("New");
            break;
        }
        case StepKind::DeleteFunction:
            // One r[0] in three refuses the deletion.
            ScriptConfirm(r[0] % 3 == 0 ? QMessageBox::No : QMessageBox::Yes);
            r[1] % 2 == 0 ? hands_->WindowKey(Qt::Key_D) : hands_->Trigger("Delete");
            break;
        case StepKind::FunctionProperty:
            ScriptFunction(std::nullopt, r[0]);
            hands_->Trigger("Property");
            break;
        case StepKind::SwitchTab:
            if (window_->Tabs().count() > 0) {
                QTabBar& bar = *window_->Tabs().tabBar();
                // The modulus keeps any r[0] within the tabs that exist.
                const int index = static_cast<int>(r[0] % static_cast<std::uint32_t>(bar.count()));
                Note("tab " + std::to_string(index));
                QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.tabRect(index).center());
            }
            break;
        case StepKind::MoveTab:
            if (window_->Tabs().count() > 1) {
                const auto count = static_cast<std::uint32_t>(window_->Tabs().count());
                // Moved through the tab bar's API, not by a mouse drag.
                window_->Tabs().tabBar()->moveTab(static_cast<int>(r[0] % count),
                                                  static_cast<int>(r[1] % count));
            }
            break;
        case StepKind::PlaceBlock:
            hands_->PlaceBlock(r);
            break;
        case StepKind::Click:
            hands_->Click(r);
            break;
        case StepKind::Drag:
            hands_->Drag(r);
            break;
        case StepKind::Link:
            hands_->Link(r);
            break;
        case StepKind::EditInPlace:
            hands_->EditInPlace(r);
            break;
        case StepKind::ContextMenu:
            hands_->ContextMenu(r);
            break;
        case StepKind::Key: {
            // Delete appears twice, so it is picked for two r[0] values in eight.
            static const Qt::Key keys[] = {Qt::Key_Delete, Qt::Key_Escape, Qt::Key_C,
                                           Qt::Key_Z,      Qt::Key_V,      Qt::Key_X,
                                           Qt::Key_A,      Qt::Key_Delete};
            const Qt::Key key = keys[r[0] % 8];
            // Otherwise the key goes to whichever widget holds the focus.
            if (r[2] % 2 == 0 && Canvas() != nullptr) {
                Canvas()->setFocus(); // the user clicked the paper first
            }
            hands_->SendKey(key, Hands::Modifiers(r[1]));
            break;
        }
        case StepKind::Undo: {
            // Snapshot taken before the undo, to compare with the project after the redo.
            const std::string before = window_->CurrentProject().ContentText();
            r[0] % 2 == 0 ? hands_->SendKey(Qt::Key_Z, Qt::ControlModifier)
                          : hands_->Trigger("Undo");
            // Now and then the undo is taken back at once: that gives the project as it was,
            // unless a running simulation changed values meanwhile.
            if (r[1] % 3 == 0 && !window_->Session().Run().Running() &&
                window_->CurrentProject().ContentText() != before) {
                hands_->Trigger("Redo");
                if (const auto difference =
                        ProjectTextDifference(before, window_->CurrentProject().ContentText())) {
                    // Step 0 is replaced by the real index in Run.
                    return Failure{0, "redo takes back an undo", *difference};
                }
            }
            break;
        }
        case StepKind::Redo:
            r[0] % 2 == 0 ? hands_->SendKey(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier)
                          : hands_->Trigger("Redo");
            break;
        case StepKind::Cut:
            r[0] % 2 == 0 ? hands_->SendKey(Qt::Key_X, Qt::ControlModifier)
                          : hands_->Trigger("Cut");
            break;
        case StepKind::Copy:
            r[0] % 2 == 0 ? hands_->SendKey(Qt::Key_C, Qt::ControlModifier)
                          : hands_->Trigger("Copy");
            break;
        case StepKind::Paste:
            r[0] % 2 == 0 ? hands_->SendKey(Qt::Key_V, Qt::ControlModifier)
                          : hands_->Trigger("Paste");
            break;
        case StepKind::SelectAll:
            r[0] % 2 == 0 ? hands_->SendKey(Qt::Key_A, Qt::ControlModifier)
                          : hands_->Trigger("Sellect All");
            break;
        case StepKind::Order:
            hands_->Trigger(r[0] % 2 == 0 ? "Bring to Front" : "Send to Back");
            break;
        case StepKind::Zoom:
            // One zoom in three is a Ctrl+wheel on the canvas; an angle delta of 120 is one notch,
            // up or down.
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
            hands_->Trigger("Simbol");
            break;
        case StepKind::Simulate:
            // Most runs end within their step: a running simulation refuses most edits, and the
            // walk is there to edit.
            hands_->Trigger("Simulate");
            if (window_->Session().Run().Running()) {
                // The simulation runs 0 to 29 ms; one r[1] in four leaves it running into the next
                // step.
                QTest::qWait(static_cast<int>(r[0] % 30));
                if (r[1] % 4 != 0) {
                    hands_->Trigger("Simulate");
                }
            }
            break;
        case StepKind::Pause:
            hands_->Trigger("Pause");
            break;
        case StepKind::Step:
            hands_->Trigger("Step");
            break;
        case StepKind::Wait:
            // Waits 0 to 39 ms so timers and a running simulation can advance.
            QTest::qWait(static_cast<int>(r[0] % 40));
            break;
        case StepKind::Open: {
            const auto file = PickSaved(".prg", r[0]);
            // Logged relative to the walk's folder, so the log reads the same whatever the
            // temporary path.
            Note(file ? "open " + file->lexically_relative(files_.Path()).string() : "cancel");
            ScriptFile(file);
            hands_->Trigger("Open project");
            break;
        }
        case StepKind::Save:
            // One r[0] in five cancels the save dialog.
            ScriptFile(r[0] % 5 == 0 ? std::nullopt : std::optional(ProjectPath(r[1])));
            hands_->Trigger("Save project");
            break;
        case StepKind::SaveAs:
            ScriptFile(r[0] % 5 == 0 ? std::nullopt : std::optional(ProjectPath(r[1])));
            hands_->Trigger("Save As...");
            break;
        case StepKind::AddFunction: {
            const auto file = PickSaved(".pou", r[0]);
            Note(file ? "add " + file->lexically_relative(files_.Path()).string() : "cancel");
            ScriptFile(file);
            hands_->Trigger("Add");
            break;
        }
        case StepKind::NewProject: {
            const bool save = r[0] % 2 == 0;
            // Answers the question about the open project, then, when saving, the file dialog that
            // follows.
            ScriptConfirm(save ? QMessageBox::Yes : QMessageBox::No);
            if (save) {
                ScriptFile(r[1] % 5 == 0 ? std::nullopt : std::optional(ProjectPath(r[2])));
            }
            hands_->Trigger("New project");
            break;
        }
        case StepKind::SaveAndReopen:
            return SaveAndReopen(r);
        }
        return std::nullopt;
    }

    // Saves the project (to its own file, or a new one) and opens that file again: what the
    // files hold must be what was open.
    std::optional<Failure> SaveAndReopen(const std::array<std::uint32_t, 4>& r) {
        // Stopped first so that values stop changing between the snapshot and the reopen.
        if (window_->Session().Run().Running()) {
            hands_->Trigger("Simulate");
        }
        // Edits still in progress on any tab are finished first, so the snapshot holds what the
        // save writes.
        FinishEdits();
        const std::string before = window_->CurrentProject().ContentText();
        // Only a project without a file gets a file dialog; a named one saves to its own file
        // without asking.
        if (window_->CurrentProject().FileName().empty()) {
            ScriptFile(ProjectPath(r[0]));
        }
        hands_->Trigger("Save project");
        const std::filesystem::path saved = window_->CurrentProject().FileName();
        // An empty name after the save means nothing was written, so there is nothing to reopen.
        if (saved.empty()) {
            return Failure{0, "save and reopen give the same project", "not saved"};
        }
        Note("saved " + saved.lexically_relative(files_.Path()).string());
        // Reopens the saved file, which replaces the current project.
        ScriptFile(saved);
        hands_->Trigger("Open project");
        if (const auto difference =
                ProjectTextDifference(before, window_->CurrentProject().ContentText())) {
            return Failure{0, "save and reopen give the same project", *difference};
        }
        return std::nullopt;
    }

    void FinishEdits() {
        for (int i = 0; i < window_->Tabs().count(); ++i) {
            if (DiagramCanvas* canvas = CanvasOfTab(*window_, i)) {
                canvas->FinishEdit();
            }
        }
    }

    // slate_ is declared first, so it is built before the window and destroyed after everything
    // else.
    CleanSlate slate_;
    bool trace_;
    StepLog log_;
    TempFolder files_;
    ModalAnswers modals_;
    std::unique_ptr<TFormMain> window_;
    std::unique_ptr<Hands> hands_;
};

} // namespace

WalkResult Walk(const std::vector<MonkeyStep>& steps, bool trace) {
    Walker walker(trace);
    WalkResult result;
    result.failure = walker.Run(steps);
    // The log is copied out here, since walker and its window are destroyed on return.
    result.log = walker.Log();
    return result;
}

} // namespace vexa::test
