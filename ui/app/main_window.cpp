#include "main_window.h"

#include "application.h"
#include "crash_recovery.h"
#include "diagram_canvas.h"
#include "diagram_context_menu.h"
#include "display_strings_window.h"
#include "function_page.h"
#include "function_tabs.h"
#include "hardware_window.h"
#include "library_tree_view.h"
#include "oscilloscope_window.h"
#include "panel_window.h"
#include "recent_projects.h"
#include "run_control.h"
#include "symbol_grid.h"
#include "window_keys.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>

#include <algorithm>

namespace vexa {

namespace {

constexpr const char* kStartCaption = "Vexa PLC Designer";

} // namespace

TFormMain::TFormMain(std::filesystem::path programFolder, QWidget* parent)
    : QMainWindow(parent), prompts_(std::make_unique<QtPrompts>(this)),
      session_(std::make_unique<DesignerSession>(std::move(programFolder), *prompts_, &wall_)) {
    Workbench& bench = session_->Bench();
    subscriptions_.push_back(session_->PagesChanged.Subscribe([this] { PagesChanged(); }));
    settings_ = std::make_unique<QSettings>();
    recent_ = std::make_unique<RecentProjects>(*settings_);
    recovery_ = new CrashRecovery(*session_, CrashRecovery::DefaultFolder(),
                                  CrashRecovery::kDefaultDelay, this);
    connect(recovery_, &CrashRecovery::ProblemChanged, this,
            [this](const QString& problem) { statusBar()->showMessage(problem); });
    run_ = new RunControl(session_->Run(), this);
    // The tool windows, made once after the property dialog and kept.
    osc_ = new TFormOsc(session_->Run().Oscilloscope(), session_->Run().Trace(), this);
    hardware_ = new TFormHW(bench.hardware, bench.programFolder, this);
    connect(hardware_, &TFormHW::ModuleWarning, this,
            [this](const QString& line) { memo_->appendPlainText(line); });
    panel_ = new TFormDisplay(bench.panel, bench.memory, this);
    displayStrings_ = new TFormDisplayStr(bench.panel, this);
    connect(run_, &RunControl::Ticked, this, [this] {
        if (run_->Paused()) {
            ShowFrame(); // a step shows its result at once
        }
    });
    frameTimer_.setInterval(16);
    connect(&frameTimer_, &QTimer::timeout, this, &TFormMain::ShowFrame);
    setWindowTitle(kStartCaption);
    BuildLayout();
    BuildMenus();
    BuildToolbar();
    ConnectEngine();
    keys_ = std::make_unique<WindowKeys>(
        *this, WindowKeys::Commands{[this] { return session_->May(Command::WindowKey); },
                                    AfterEdits([this] { session_->NewFunction(); }),
                                    AfterEdits([this] { session_->DeleteFunction(); }),
                                    [this] {
                                        if (PageEditor* editor = ActiveEditor()) {
                                            editor->CancelInsert();
                                        }
                                    }});
    compileTimer_.setInterval(BuildJob::kTickMs);
    connect(&compileTimer_, &QTimer::timeout, this, &TFormMain::CompileTick);
    VexaApplication::SetErrorHandler([this](const std::string& error) { HandleError(error); });
    VexaApplication::SetInputSeen([this] { recovery_->Touch(); });
}

// The widgets show the tables, pages and buffers of the session: they go while those are still
// there.
TFormMain::~TFormMain() {
    VexaApplication::SetErrorHandler(nullptr);
    VexaApplication::SetInputSeen(nullptr);
    run_->Stop();
    delete takeCentralWidget();
    for (QWidget* tool :
         std::initializer_list<QWidget*>{osc_, hardware_, panel_, displayStrings_}) {
        delete tool;
    }
    delete contextMenu_;
}

void TFormMain::BuildLayout() {
    tree_ = new LibraryTreeView;
    const Workbench& bench = session_->Bench();
    const bool treeLoaded = tree_->Load(bench.programFolder / "FBTree.ini", bench.catalog);
    connect(tree_, &LibraryTreeView::EntryClicked, this, &TFormMain::LibraryEntryClicked);
    tree_->expandToDepth(0);
    tabs_ = new FunctionTabs;
    tabBar_ = &static_cast<FunctionTabs*>(tabs_)->Bar();
    connect(tabs_, &QTabWidget::currentChanged, this, &TFormMain::ActiveTabChanged);
    connect(tabBar_, &QTabBar::tabMoved, this, &TFormMain::TabMoved);
    connect(tabs_, &QTabWidget::tabBarDoubleClicked, this,
            [this] { Action("Property")->trigger(); });
    tabBar_->installEventFilter(this);
    contextMenu_ = new DiagramContextMenu([this] { return ActiveHandlers(); },
                                          [this] { RepaintActive(); }, this);
    upper_ = new QSplitter(Qt::Horizontal);
    upper_->addWidget(tree_);
    upper_->addWidget(tabs_);
    upper_->setStretchFactor(1, 1);
    upper_->setSizes({180, 800});

    memo_ = new QPlainTextEdit;
    memo_->setReadOnly(true);
    memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    if (!treeLoaded) {
        memo_->appendPlainText(tree_->LoadProblem());
    }
    symbolGrid_ = new vexa::SymbolGrid(session_->Bench().symbols, session_->Bench().memory);
    connect(symbolGrid_, &vexa::SymbolGrid::DiagramsNeedRepaint, this, &TFormMain::RepaintAll);
    connect(symbolGrid_, &vexa::SymbolGrid::ValuesWritten, this, &TFormMain::RepaintActive);
    lower_ = new QSplitter(Qt::Horizontal);
    lower_->addWidget(memo_);
    lower_->addWidget(symbolGrid_);
    lower_->setStretchFactor(1, 1);
    lower_->setSizes({470, 650});

    panes_ = new QSplitter(Qt::Vertical);
    panes_->addWidget(upper_);
    panes_->addWidget(lower_);
    panes_->setStretchFactor(0, 1);
    panes_->setSizes({311, 250});
    setCentralWidget(panes_);

    statusMode_ = new QLabel("Dev");
    statusMode_->setMinimumWidth(50);
    statusMode_->setAlignment(Qt::AlignCenter);
    progress_ = new QProgressBar;
    progress_->setRange(0, 100);
    progress_->setValue(0);
    progress_->setTextVisible(false);
    progress_->setFixedWidth(193);
    statusComment_ = new QLabel;
    statusComment_->setLayoutDirection(Qt::RightToLeft);
    statusBar()->addWidget(statusMode_);
    statusPaused_ = new QLabel; // "Pause" while a run stands still
    statusPaused_->setMinimumWidth(50);
    statusPaused_->setAlignment(Qt::AlignCenter);
    statusBar()->addWidget(statusPaused_);
    statusBar()->addWidget(progress_);
    statusBar()->addWidget(statusComment_, 1);
}

// The run reports starts, stops, scans and errors; the window shows them.
void TFormMain::ConnectEngine() {
    SimulationRun& run = session_->Run();
    subscriptions_.push_back(run.StateChanged.Subscribe([this](SimulationRun::Change change) {
        if (change == SimulationRun::Change::Started) {
            osc_->SimulationStarted();
        } else if (change == SimulationRun::Change::Stopped) {
            osc_->SimulationStopped();
        }
        SimulationStateChanged();
    }));
    subscriptions_.push_back(run.Refused.Subscribe([this](const AddressCheck& check) {
        ShowRefusedBlock(check);
        prompts_->Message(check.message);
    }));
    subscriptions_.push_back(
        run.Faulted.Subscribe([this](const std::string& message, const std::string& error) {
            prompts_->Message(message);
            prompts_->ShowError(error);
        }));
    subscriptions_.push_back(run.Scanned.Subscribe(
        [this](TatDiagram& page) { scanned_ = scanned_ || ActiveDiagram() == &page; }));
    // The controller's own arithmetic gave another value: said once per block in the memo, and
    // the block carries a mark while the simulation runs.
    subscriptions_.push_back(run.Diverged.Subscribe([this](const Divergence& divergence) {
        memo_->appendPlainText(QString::fromStdString(DivergenceWarning(divergence)));
    }));
    // A note marks no block: there is nothing for the user to act on.
    subscriptions_.push_back(run.Noted.Subscribe([this](const Divergence& note) {
        memo_->appendPlainText(QString::fromStdString(RoundingNote(note)));
    }));
}

// An address check refused a start or a compile: its page comes up with the block selected and in
// view, and the memo says where it is, as the command-line tool does.
void TFormMain::ShowRefusedBlock(const AddressCheck& check) {
    tabs_->setCurrentIndex(static_cast<int>(check.page));
    FunctionPage* tab = PageAt(tabs_->currentIndex());
    TatDiagram& page = tab->Page();
    for (std::size_t i = 0; i < page.BlockCount(); ++i) {
        if (&page.Block(i) == check.block) {
            tab->Editor().Select(page.Block(i), false);
            const Rect bounds = check.block->Bounds();
            const QPoint centre = tab->Canvas().ToView(
                {(bounds.Left + bounds.Right) / 2, (bounds.Top + bounds.Bottom) / 2});
            tab->Canvas().Refresh();
            tab->ensureVisible(centre.x(), centre.y(), tab->viewport()->width() / 3,
                               tab->viewport()->height() / 3);
        }
    }
    memo_->appendPlainText(QString::fromStdString(RefusalLine(check, CurrentProject().Pages())));
}

void TFormMain::KeepOnTop(QWidget& window) {
    if (!window.windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
        window.setWindowFlag(Qt::WindowStaysOnTopHint);
    }
}

// The tool windows keep their place and size between showings.
void TFormMain::ShowOscilloscope() {
    KeepOnTop(*osc_);
    osc_->show();
    osc_->raise();
}

bool TFormMain::SimulationRunning() const {
    return run_->Running();
}

void TFormMain::HandleError(const std::string& error) {
    session_->Run().Engine().HandleError(error);
}

// A clean exit: the recovery copy goes and the window's layout is kept for the next start. The
// close stays refused until the query says yes, so a save that fails on the way (its error goes
// to the application's handler) keeps the window and the work.
void TFormMain::closeEvent(QCloseEvent* event) {
    event->ignore();
    const bool mayClose = session_->CloseQuery();
    ShowFileProblems();
    if (!mayClose) {
        return;
    }
    recovery_->Discard();
    SaveLayout();
    event->accept();
}

TatDiagram* TFormMain::ActiveDiagram() const {
    DiagramCanvas* view = ActiveCanvas();
    return view != nullptr ? &view->Page() : nullptr;
}

PageEditor* TFormMain::ActiveEditor() const {
    FunctionPage* tab = PageAt(tabs_->currentIndex());
    return tab != nullptr ? &tab->Editor() : nullptr;
}

DiagramHandlers* TFormMain::ActiveHandlers() const {
    FunctionPage* tab = PageAt(tabs_->currentIndex());
    return tab != nullptr ? &tab->Handlers() : nullptr;
}

void TFormMain::FinishEdits() {
    for (int i = 0; i < tabs_->count(); ++i) {
        if (DiagramCanvas* canvas = ViewAt(i)) {
            canvas->FinishEdit();
        }
    }
}

std::function<void()> TFormMain::AfterEdits(std::function<void()> command) {
    return [this, command = std::move(command)] {
        FinishEdits();
        command();
    };
}

// A release on a diagram: the memo shows the hint of a single selected block, the context menu
// follows the selection and the right button opens it.
void TFormMain::CanvasReleased(const ReleaseResult& result, QPoint globalPosition) {
    QStringList lines;
    for (const std::string& line : result.memo) {
        lines << QString::fromStdString(line);
    }
    memo_->setPlainText(lines.join('\n'));
    contextMenu_->Show(result.menu);
    if (result.openMenu) {
        contextMenu_->popup(globalPosition);
    }
}

// A mouse release on the tab strip, while editing: the context menu with every item disabled,
// opened by the right button.
bool TFormMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == tabBar_ && event->type() == QEvent::MouseButtonRelease &&
        session_->May(Command::TabStripRelease)) {
        contextMenu_->Show({});
        const auto* release = static_cast<QMouseEvent*>(event);
        if (release->button() == Qt::RightButton) {
            contextMenu_->popup(release->globalPosition().toPoint());
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

FunctionPage* TFormMain::PageAt(int index) const {
    return static_cast<FunctionPage*>(tabs_->widget(index));
}

DiagramCanvas* TFormMain::ViewAt(int index) const {
    FunctionPage* tab = PageAt(index);
    return tab != nullptr ? &tab->Canvas() : nullptr;
}

DiagramCanvas* TFormMain::ActiveCanvas() const {
    return ViewAt(tabs_->currentIndex());
}

QString TFormMain::StatusMode() const {
    return statusMode_->text();
}

QColor TFormMain::TabColor(int index) const {
    return tabBar_->TabColor(index);
}

// The tabs follow the project's pages, which tells every change of them at once, so a tab's page
// is never confused with a page made later at the same address. A tab whose page is gone retires;
// the others stay as they are (their scroll position, their open edit), since this may run in the
// middle of an event on their way to one of them.
void TFormMain::PagesChanged() {
    const QSignalBlocker blocker(tabs_);
    const std::vector<TatDiagram*> pages = CurrentProject().Pages();
    for (int i = tabs_->count() - 1; i >= 0; --i) {
        FunctionPage* tab = PageAt(i);
        if (std::find(pages.begin(), pages.end(), &tab->Page()) == pages.end()) {
            tab->Retire();
            tabs_->removeTab(i);
        }
    }
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const int index = static_cast<int>(i);
        int shown = index;
        while (shown < tabs_->count() && &PageAt(shown)->Page() != pages[i]) {
            ++shown;
        }
        if (shown == tabs_->count()) {
            AddTab(*pages[i], index);
        } else if (shown != index) {
            QWidget* tab = tabs_->widget(shown);
            tabs_->removeTab(shown);
            tabs_->insertTab(index, tab, QString());
        }
        ShowTabLook(index);
    }
    tabs_->setCurrentIndex(static_cast<int>(CurrentProject().ActivePage()));
    ActiveTabChanged(tabs_->currentIndex());
    symbolSwitch_->setChecked(CurrentProject().SymbolSwitch());
    ShowSwitchPictures();
    ShowSymbolTable();
}

FunctionPage* TFormMain::AddTab(TatDiagram& page, int index) {
    page.OnChangeProperty = [this](TatDiagram& changed) { PropertyChanged(changed); };
    auto* tab = new FunctionPage(
        *session_->EditorOf(page), clipboard_,
        {[this] { return SimulationRunning(); },
         [this](const ReleaseResult& result, QPoint at) { CanvasReleased(result, at); },
         [this] { ShowOscilloscope(); },
         [this](const std::string& text) { prompts_->Message(text); }});
    tab->Editor().OnMessage = [this](const std::string& text) {
        memo_->appendPlainText(QString::fromStdString(text));
    };
    tab->Canvas().SetSymbolSwitch(CurrentProject().SymbolSwitch());
    tabs_->insertTab(index, tab, QString());
    return tab;
}

// The tables a project brings: the symbol grid and the hardware configurator show them again.
void TFormMain::ShowSymbolTable() {
    symbolGrid_->ShowTable();
    hardware_->ShowTable();
}

// Dragging a tab reorders the functions: the page order is the file's and the program's order.
void TFormMain::TabMoved(int from, int to) {
    session_->MovePage(static_cast<std::size_t>(from), static_cast<std::size_t>(to));
}

// A page's tab shows its function's name and the colour of its event.
void TFormMain::PropertyChanged(TatDiagram& page) {
    for (int i = 0; i < tabs_->count(); ++i) {
        if (ViewAt(i) != nullptr && &ViewAt(i)->Page() == &page) {
            ShowTabLook(i);
        }
    }
    if (&page == ActiveDiagram()) {
        statusComment_->setText(QString::fromStdString(page.FCComment()));
    }
}

void TFormMain::ShowTabLook(int index) {
    const TatDiagram& page = ViewAt(index)->Page();
    tabs_->setTabText(index, QString::fromStdString(page.FCName()));
    tabBar_->SetTabColor(index, EventTabColor(page.FCTypes()));
}

void TFormMain::ActiveTabChanged(int index) {
    if (index < 0) {
        statusComment_->clear();
        return;
    }
    session_->SetActivePage(static_cast<std::size_t>(index));
    statusComment_->setText(QString::fromStdString(CurrentProject().Page(index).FCComment()));
}

void TFormMain::UpdateCaption() {
    setWindowTitle(CurrentProject().FileName().empty()
                       ? QString(kStartCaption)
                       : QString::fromStdString(CurrentProject().Caption()));
}

void TFormMain::RepaintActive() {
    if (DiagramCanvas* view = ActiveCanvas()) {
        view->Refresh();
    }
}

void TFormMain::RepaintAll() {
    for (int i = 0; i < tabs_->count(); ++i) {
        if (DiagramCanvas* view = ViewAt(i)) {
            view->SetSymbolSwitch(CurrentProject().SymbolSwitch());
            view->Refresh();
        }
    }
}

} // namespace vexa
