#pragma once

#include "designer_session.h"
#include "diagram_handlers.h"
#include "qt_clipboard.h"
#include "qt_prompts.h"
#include "run_control.h"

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
// symbol grid, the menus, the toolbar and the status bar. The designer's session holds the
// project, its editors, the run and the build; every command forwards to it, and the window shows
// what the session's notices tell.
class TFormMain : public QMainWindow {
    Q_OBJECT

public:
    // `programFolder` holds the catalogue files, the new-page template and the controller
    // library ("runtime") the compiler is given.
    explicit TFormMain(std::filesystem::path programFolder, QWidget* parent = nullptr);
    ~TFormMain() override;

    DesignerSession& Session() const { return *session_; }
    Project& CurrentProject() const { return session_->CurrentProject(); }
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
    const ScanEngine& Engine() const { return session_->Run().Engine(); }
    TFormOsc& Oscilloscope() const { return *osc_; }
    TFormHW& HardwareConfigurator() const { return *hardware_; }
    TFormDisplayStr& DisplayStrings() const { return *displayStrings_; }
    TFormDisplay& Panel() const { return *panel_; }
    // A tool window shown from here stays above the others once it is shown.
    static void KeepOnTop(QWidget& window);
    const ProcessImage& Memory() const { return session_->Bench().memory; }
    // What the blocks of this designer reach: pages built elsewhere are built with it.
    const BlockEnvironment& Environment() const { return session_->Bench().environment; }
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
    void ProjectStored(const std::vector<std::string>& problems);
    void ShowFileProblems();
    // The file problems follow `first`.
    void ShowWithFileProblems(const std::vector<std::string>& first,
                              const std::vector<std::string>& problems);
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
    void OnActiveEditor(const std::function<bool(PageEditor&)>& command);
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

    std::unique_ptr<QtPrompts> prompts_;
    ElapsedWallClock wall_;
    std::unique_ptr<DesignerSession> session_;
    RunControl* run_ = nullptr;
    TFormOsc* osc_ = nullptr;
    TFormHW* hardware_ = nullptr;
    TFormDisplay* panel_ = nullptr;
    TFormDisplayStr* displayStrings_ = nullptr;
    QTimer compileTimer_;
    QtClipboard clipboard_;
    std::unique_ptr<WindowKeys> keys_;
    DiagramContextMenu* contextMenu_ = nullptr;
    std::unique_ptr<QSettings> settings_;
    std::unique_ptr<RecentProjects> recent_;
    CrashRecovery* recovery_ = nullptr;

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
    std::vector<Subscription> subscriptions_;
};

} // namespace vexa
