/*
 * Builds the designer's main window and wires it to the session that holds the project, run and
 * build. The constructor creates the prompts, session, settings, run control and tool windows in
 * member order, lays out the widgets, then creates the command objects that need those widgets,
 * and only then builds the menus and toolbar from them. Session notices keep the symbol switch and
 * project tables in step, and a timer follows a running build. The destructor unhooks the
 * application callbacks and destroys the views while the session still exists.
 */
#include "main_window.h"

#include "application.h"
#include "diagram_context_menu.h"
#include "file_commands.h"
#include "force_menu.h"
#include "function_page.h"
#include "hardware_window.h"
#include "library_click.h"
#include "library_tree_view.h"
#include "page_tabs.h"
#include "run_view.h"
#include "symbol_grid.h"
#include "test_commands.h"
#include "text_file.h"
#include "tool_windows.h"
#include "window_keys.h"

#include "crash_recovery.h"

#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSettings>
#include <QSplitter>

namespace vexa {

namespace {

// ShowAsLeft reads these keys and SaveLayout writes them; renaming one loses the layout saved by
// earlier runs.
constexpr const char* kGeometryKey = "window/geometry";
constexpr const char* kPanesKey = "window/panes";
constexpr const char* kUpperKey = "window/upper";
constexpr const char* kLowerKey = "window/lower";

} // namespace

// Initializers run in the header's declaration order, so prompts_ and wall_ exist before session_
// takes them, and session_ exists before run_ and tools_ use it; reordering those members breaks
// this.
TFormMain::TFormMain(std::filesystem::path programFolder, QWidget* parent)
    : QMainWindow(parent), prompts_(std::make_unique<QtPrompts>(this)),
      session_(std::make_unique<DesignerSession>(std::move(programFolder), *prompts_, &wall_)),
      settings_(std::make_unique<QSettings>()), run_(new RunControl(session_->Run(), this)),
      tools_(std::make_unique<ToolWindows>(*session_, this)) {
    // An installed copy keeps its example projects beside its catalogue.
    prompts_->AddPlace(session_->Bench().programFolder / "examples");
    // Must come before the command objects below, which take references to tabs_, memo_ and
    // symbolGrid_; the layout's callbacks use tests_ only when called, after it is assigned.
    BuildLayout();
    // Created before BuildMenus, which asks it to add its own menu.
    files_ = new FileCommands(*session_, *prompts_, *tabs_, *memo_, *settings_, *this);
    connect(files_, &FileCommands::ProjectShown, this, &TFormMain::ShowProjectTables);
    // RunView and TestCommands must exist before BuildMenus, which adds the run menu through
    // runView_ and then fills it through tests_.
    runView_ =
        new RunView({*session_, *run_, *tabs_, *symbolGrid_, *tools_, *memo_, *prompts_}, *this);
    tests_ = new TestCommands({*session_, *run_, *memo_}, *this);
    connect(&tools_->HardwareConfigurator(), &TFormHW::ModuleWarning, memo_,
            &QPlainTextEdit::appendPlainText);
    // The toolbar reuses menu actions found by tooltip and calls SwitchSymbols on symbolSwitch_,
    // so it needs the menus first.
    BuildMenus();
    BuildToolbar();
    // After the tabs: the switch shows the project's state once the tabs show its pages.
    pagesChanged_ = session_->PagesChanged.Subscribe([this] {
        // setChecked does not emit triggered, so SwitchSymbols is called directly to update the
        // icon and repaint.
        symbolSwitch_->setChecked(CurrentProject().SymbolSwitch());
        SwitchSymbols(CurrentProject().SymbolSwitch());
        ShowProjectTables();
    });
    // The new and delete function keys go through AfterEdits; the last command cancels a pending
    // block insertion on the active editor, if there is one.
    keys_ = std::make_unique<WindowKeys>(
        *this, WindowKeys::Commands{[this] { return session_->May(Command::WindowKey); },
                                    tabs_->AfterEdits([this] { session_->NewFunction(); }),
                                    tabs_->AfterEdits([this] { session_->DeleteFunction(); }),
                                    [this] {
                                        if (PageEditor* editor = tabs_->ActiveEditor()) {
                                            editor->CancelInsert();
                                        }
                                    }});
    // Compile starts this timer; each tick advances the build and refreshes the memo, and
    // Compiling() is true exactly while it runs.
    compileTimer_.setInterval(BuildJob::kTickMs);
    connect(&compileTimer_, &QTimer::timeout, this, [this] {
        session_->Build().Tick();
        ShowCompilerMemo();
        if (!session_->Build().Active()) {
            compileTimer_.stop();
        }
    });
    // These application-wide hooks capture this, so the destructor clears them before anything
    // else.
    VexaApplication::SetErrorHandler([this](const std::string& error) { HandleError(error); });
    VexaApplication::SetInputSeen([this] { files_->Recovery().Touch(); });
}

// The widgets show the session's tables, pages and buffers, and the views listen to it: they go
// while it is still there.
TFormMain::~TFormMain() {
    // Cleared first so no error or input callback reaches a window that is partly torn down.
    VexaApplication::SetErrorHandler(nullptr);
    VexaApplication::SetInputSeen(nullptr);
    // The run stops before the views that show it are deleted.
    run_->Stop();
    delete tests_;
    delete runView_;
    delete files_;
    // takeCentralWidget hands the splitters, tabs, memo, grid and tree back, so they are destroyed
    // here; otherwise the QMainWindow destructor would destroy them after session_, which they
    // show.
    delete takeCentralWidget();
    tools_.reset();
    delete contextMenu_;
}

void TFormMain::BuildLayout() {
    tree_ = new LibraryTreeView;
    const Workbench& bench = session_->Bench();
    // Reads FBTree.ini against the catalogue; the memo does not exist yet, so a failure is
    // reported further down.
    const bool treeLoaded = tree_->Load(bench.programFolder / "FBTree.ini", bench.catalog);
    connect(tree_, &LibraryTreeView::EntryClicked, this, &TFormMain::LibraryEntryClicked);
    tree_->expandToDepth(0);
    // Created before the tabs, whose block callback opens it.
    forceMenu_ = new ForceMenu(
        session_->Run(), [this](const std::string& text) { prompts_->Message(text); }, this);
    // The tabs ask through these callbacks whether the run is active, and report canvas releases,
    // oscilloscope requests, messages, force-menu requests and written blocks.
    tabs_ = new PageTabs(
        *session_, clipboard_,
        {[this] { return session_->Run().Running(); },
         [this](const ReleaseResult& result, QPoint at) { CanvasReleased(result, at); },
         [this] { tools_->ShowOscilloscope(); },
         [this](const std::string& text) { prompts_->Message(text); },
         [this](TCustomDiagramBlock& block, QPoint at) { forceMenu_->Open(block, at); },
         [this](const TCustomDiagramBlock& block) { tests_->BlockWritten(block); }});
    // Action looks the "Property" item up by its menu text when the tab bar is double-clicked.
    connect(tabs_, &QTabWidget::tabBarDoubleClicked, this,
            [this] { Action("Property")->trigger(); });
    contextMenu_ = new DiagramContextMenu([this] { return tabs_->ActiveHandlers(); },
                                          [this] { tabs_->RepaintActive(); }, this);
    // A release on the tab strip: the context menu with every item disabled.
    connect(tabs_, &PageTabs::StripReleased, this, [this](QPoint at, bool rightButton) {
        // An empty specification disables every item; a left release only updates the menu, and
        // only the right button opens it.
        contextMenu_->Show({});
        if (rightButton) {
            contextMenu_->popup(at);
        }
    });
    // Stretch factor 1 on the tabs gives them any extra width; the 180/800 sizes hold until
    // ShowAsLeft restores a saved state.
    upper_ = new QSplitter(Qt::Horizontal);
    upper_->addWidget(tree_);
    upper_->addWidget(tabs_);
    upper_->setStretchFactor(1, 1);
    upper_->setSizes({180, 800});

    // One read-only output pane shared by compiler output, library help, block hints, tab messages
    // and module warnings.
    memo_ = new QPlainTextEdit;
    memo_->setReadOnly(true);
    memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The tree's load problem is shown now that the memo exists.
    if (!treeLoaded) {
        memo_->appendPlainText(tree_->LoadProblem());
    }
    connect(tabs_, &PageTabs::MemoLine, memo_, &QPlainTextEdit::appendPlainText);
    symbolGrid_ = new vexa::SymbolGrid(session_->Bench().symbols, session_->Run());
    // A bulk change repaints every page, while written values repaint only the active one.
    connect(symbolGrid_, &vexa::SymbolGrid::DiagramsNeedRepaint, tabs_, &PageTabs::RepaintAll);
    connect(symbolGrid_, &vexa::SymbolGrid::ValuesWritten, tabs_, &PageTabs::RepaintActive);
    lower_ = new QSplitter(Qt::Horizontal);
    lower_->addWidget(memo_);
    lower_->addWidget(symbolGrid_);
    lower_->setStretchFactor(1, 1);
    lower_->setSizes({470, 650});

    // Upper row over lower row; only the upper one grows with the window.
    panes_ = new QSplitter(Qt::Vertical);
    panes_->addWidget(upper_);
    panes_->addWidget(lower_);
    panes_->setStretchFactor(0, 1);
    panes_->setSizes({311, 250});
    setCentralWidget(panes_);
}

QString TFormMain::StatusMode() const {
    return runView_->StatusMode();
}

void TFormMain::HandleError(const std::string& error) {
    session_->Run().Engine().HandleError(error);
}

// A clean exit keeps the window's layout for the next start.
void TFormMain::closeEvent(QCloseEvent* event) {
    // Ignored first so a refused CloseQuery keeps the window open; the layout is saved only when
    // the close goes ahead.
    event->ignore();
    if (files_->CloseQuery()) {
        SaveLayout();
        event->accept();
    }
}

void TFormMain::ShowProjectTables() {
    symbolGrid_->ShowTable();
    tools_->HardwareConfigurator().ShowTable();
}

// A release on a diagram: the memo shows the hint of a single selected block, the context menu
// follows the selection and the right button opens it.
void TFormMain::CanvasReleased(const ReleaseResult& result, QPoint globalPosition) {
    QStringList lines;
    for (const std::string& line : result.memo) {
        lines << QString::fromStdString(line);
    }
    // Replaces the memo's whole text, so earlier output goes.
    memo_->setPlainText(lines.join('\n'));
    contextMenu_->Show(result.menu);
    if (result.openMenu) {
        contextMenu_->popup(globalPosition);
    }
}

// Compile while editing: the build is followed every half second and the memo follows it.
void TFormMain::Compile() {
    // Pending edits are committed so the build sees them. When the build does not start, a block
    // that failed the refusal check is shown; otherwise the active page's tab is selected again.
    tabs_->FinishEdits();
    const BuildJob& build = session_->Build();
    if (session_->Compile() == CompileOutcome::Started) {
        ShowCompilerMemo();
        compileTimer_.start();
    } else if (!build.Findings().refusal.passed) {
        tabs_->ShowBlock(build.Findings().refusal);
    } else {
        tabs_->setCurrentIndex(static_cast<int>(CurrentProject().ActivePage()));
    }
}

void TFormMain::ShowCompilerMemo() {
    QStringList lines;
    for (const std::string& line : session_->Build().Memo()) {
        lines << QString::fromStdString(line);
    }
    memo_->setPlainText(lines.join('\n'));
}

// A library entry: its help in the memo and, on the active page while editing, the repeated
// insertion of its block. The tree's texts are Unicode; the catalogue's are in the code page.
void TFormMain::LibraryEntryClicked(const QString& text) {
    // The tree's UTF-8 text is converted to code page 1251 for the catalogue lookup; the last
    // argument is true when the session refuses library insertion.
    const LibraryClick click =
        ClickLibraryEntry(session_->Bench().catalog, Utf8ToCp1251(text.toStdString()),
                          tabs_->ActiveEditor(), !session_->May(Command::LibraryInsert));
    // Cleared even when the entry has no help, so old output never stays next to a new selection.
    memo_->clear();
    if (!click.help.empty()) {
        memo_->appendPlainText(QString::fromStdString(Cp1251ToUtf8(click.help)));
    }
}

void TFormMain::ShowAsLeft() {
    // restoreGeometry returns false on the first start or when the stored bytes do not restore.
    if (!restoreGeometry(settings_->value(kGeometryKey).toByteArray())) {
        // The whole screen also where no window manager maximises.
        setGeometry(screen()->availableGeometry());
        showMaximized();
    } else {
        show();
    }
    // When no state is stored, restoreState fails and the sizes from BuildLayout stay.
    panes_->restoreState(settings_->value(kPanesKey).toByteArray());
    upper_->restoreState(settings_->value(kUpperKey).toByteArray());
    lower_->restoreState(settings_->value(kLowerKey).toByteArray());
}

void TFormMain::SaveLayout() const {
    // Stores the same four keys that ShowAsLeft reads.
    settings_->setValue(kGeometryKey, saveGeometry());
    settings_->setValue(kPanesKey, panes_->saveState());
    settings_->setValue(kUpperKey, upper_->saveState());
    settings_->setValue(kLowerKey, lower_->saveState());
}

} // namespace vexa
