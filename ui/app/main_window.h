#pragma once

#include "build_job.h"
#include "diagram_handlers.h"
#include "page_editor.h"
#include "project.h"
#include "qt_clipboard.h"
#include "qt_prompts.h"
#include "run_control.h"
#include "simulation_run.h"
#include "virtual_time.h"
#include "workbench.h"

#include <QMainWindow>
#include <QStringList>
#include <QTimer>

#include <filesystem>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QSettings;
class QSplitter;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QTabWidget;

namespace vexa {

class CrashRecovery;
class DiagramContextMenu;
class DiagramHandlers;
class FunctionPage;
class FunctionTabBar;
class LibraryTreeView;
class DiagramCanvas;
class RecentProjects;
class RunControl;
class SymbolGrid;
class TFormDisplay;
class TFormDisplayStr;
class TFormHW;
class TFormOsc;
class WindowKeys;

// The designer's main window: the library tree, one tab per function, the output memo and the
// symbol grid, the menus, the toolbar and the status bar. It owns the project and everything the
// blocks reach; every command forwards to the project, the active page's editor, the scan engine
// or the compiler watcher.
class TFormMain : public QMainWindow {
    Q_OBJECT

public:
    // `programFolder` holds the catalogue files, the new-page template and the controller
    // library ("runtime") the compiler is given.
    explicit TFormMain(std::filesystem::path programFolder, QWidget* parent = nullptr);
    ~TFormMain() override;

    Project& CurrentProject() const { return *project_; }
    QtPrompts& Questions() const { return *prompts_; }
    QTabWidget& Tabs() const { return *tabs_; }
    QPlainTextEdit& Memo() const { return *memo_; }
    vexa::SymbolGrid& SymbolGrid() const { return *symbolGrid_; }
    // The page on the active tab; null when there is none.
    TatDiagram* ActiveDiagram() const;
    PageEditor* ActiveEditor() const;
    DiagramHandlers* ActiveHandlers() const;
    DiagramContextMenu& ContextMenu() const { return *contextMenu_; }
    // The canvas on the active tab; null when there is none.
    DiagramCanvas* ActiveCanvas() const;
    QString StatusMode() const;
    // A menu item by its text, or a toolbar button by its hint.
    QAction* Action(const QString& text) const;
    QAction* ToolButton(const QString& hint) const;
    // The colour the tab of page `index` shows.
    QColor TabColor(int index) const;
    bool SimulationRunning() const;
    RunControl& Run() const { return *run_; }
    const ScanEngine& Engine() const { return simulation_.Engine(); }
    TFormOsc& Oscilloscope() const { return *osc_; }
    TFormHW& HardwareConfigurator() const { return *hardware_; }
    TFormDisplayStr& DisplayStrings() const { return *displayStrings_; }
    TFormDisplay& Panel() const { return *panel_; }
    // A tool window shown from here stays above the others once it is shown.
    static void KeepOnTop(QWidget& window);
    const ProcessImage& Memory() const { return bench_.memory; }
    // What the blocks of this designer reach: pages built elsewhere are built with it.
    const BlockEnvironment& Environment() const { return bench_.environment; }
    bool Compiling() const { return compileTimer_.isActive(); }

    CrashRecovery& Recovery() const { return *recovery_; }
    RecentProjects& Recent() const { return *recent_; }

    // Shows the window as it was left: its place and panes, maximised at the first start.
    void ShowAsLeft();
    // After a designer died with unsaved work: offers to open its copy. True when it was opened.
    bool OfferRecovery();
    // Opens a project as Open does, without the dialog.
    bool OpenProjectFile(const std::filesystem::path& path);
    // Every error no command handled: a running simulation stops, then the two messages.
    void HandleError(const std::string& error);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenus();
    void BuildToolbar();
    void BuildLayout();
    void BuildFileMenu();
    void OpenCommand();
    void SaveCommand(bool saveAs);
    void ProjectStored();
    void ShowOutput();
    void ShowFileProblems();
    void ShowWithFileProblems(const std::vector<std::string>& first);
    // Before another project replaces this one: the close question when there are unsaved
    // changes; false when the user keeps them.
    bool SaveChangesFirst();
    void SaveLayout() const;
    void ExportDiagram();
    void ConnectEngine();
    void PagesChanged();
    void ActiveTabChanged(int index);
    void TabMoved(int from, int to);
    void PropertyChanged(TatDiagram& page);
    void ShowTabLook(int index);
    void ShowRefusedBlock(const AddressCheck& check);
    void UpdateCaption();
    void ZoomIn();
    void ZoomOut();
    void OnActiveEditor(EditCommand command);
    void SwitchSymbols(bool on);
    void SimulationStateChanged();
    void ShowFrame();
    void ShowOscilloscope();
    void ShowDisplayStrings();
    void ShowHardwareConfigurator();
    void ShowPanel();
    void ShowSwitchPictures();
    void ShowSymbolTable();
    void CanvasReleased(const ReleaseResult& result, QPoint globalPosition);
    // An open in-place edit is finished before a command reads or replaces the pages.
    void FinishEdits();
    std::function<void()> AfterEdits(std::function<void()> command);
    void Compile();
    void CompileTick();
    void ShowCompilerMemo();
    void LibraryEntryClicked(const QString& text);
    void RepaintActive();
    void RepaintAll();
    FunctionPage* PageAt(int index) const;
    DiagramCanvas* ViewAt(int index) const;
    FunctionPage* AddTab(TatDiagram& page, int index);

    Workbench<VirtualClock> bench_;
    std::unique_ptr<QtPrompts> prompts_;
    std::unique_ptr<Project> project_;
    ElapsedWallClock wall_;
    SimulationRun simulation_;
    RunControl* run_ = nullptr;
    TFormOsc* osc_ = nullptr;
    TFormHW* hardware_ = nullptr;
    TFormDisplay* panel_ = nullptr;
    TFormDisplayStr* displayStrings_ = nullptr;
    BuildJob build_;
    QTimer compileTimer_;
    QtClipboard clipboard_;
    std::unique_ptr<WindowKeys> keys_;
    DiagramContextMenu* contextMenu_ = nullptr;
    std::unique_ptr<QSettings> settings_;
    std::unique_ptr<RecentProjects> recent_;
    CrashRecovery* recovery_ = nullptr;
    // What the last command could not read, for the output memo.
    std::vector<std::string> fileProblems_;

    LibraryTreeView* tree_ = nullptr;
    QSplitter* upper_ = nullptr;
    QSplitter* lower_ = nullptr;
    QSplitter* panes_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    FunctionTabBar* tabBar_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;
    vexa::SymbolGrid* symbolGrid_ = nullptr;
    QLabel* statusMode_ = nullptr;
    QLabel* statusComment_ = nullptr;
    QLabel* statusPaused_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QAction* simulate_ = nullptr;
    QAction* pause_ = nullptr;
    QAction* step_ = nullptr;
    // Scans mark the screen stale; it is repainted at the screen's rate, not at every scan.
    QTimer frameTimer_;
    bool scanned_ = false;
    QAction* symbolSwitch_ = nullptr;
};

} // namespace vexa
