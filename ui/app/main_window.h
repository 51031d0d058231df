#pragma once

#include "designer_session.h"
#include "file_commands.h"
#include "page_tabs.h"
#include "qt_clipboard.h"
#include "qt_prompts.h"
#include "run_control.h"
#include "tool_windows.h"

#include <QMainWindow>
#include <QTimer>

#include <filesystem>
#include <memory>

class QAction;
class QPlainTextEdit;
class QSettings;
class QSplitter;

namespace vexa {

class DiagramContextMenu;
class ForceMenu;
class LibraryTreeView;
class RunView;
class TestCommands;
class SymbolGrid;
class WindowKeys;

// The designer's main window: the library tree, one tab per function, the output memo and the
// symbol grid, the menus, the toolbar and the status bar. The designer's session holds the
// project, its editors, the run and the build; the window's parts forward every command to it
// and show what its notices tell: the tabs (`PageTabs`), the File menu (`FileCommands`), the run
// (`RunView`) and the tool windows (`ToolWindows`).
class TFormMain : public QMainWindow {
    Q_OBJECT

public:
    // `programFolder` holds the catalogue files, the new-page template and the controller
    // library ("runtime") the compiler is given.
    explicit TFormMain(std::filesystem::path programFolder, QWidget* parent = nullptr);
    ~TFormMain() override;

    DesignerSession& Session() const { return *session_; }
    Project& CurrentProject() const { return session_->CurrentProject(); }
    PageTabs& Tabs() const { return *tabs_; }
    FileCommands& Files() const { return *files_; }
    ToolWindows& Tools() const { return *tools_; }
    RunControl& Run() const { return *run_; }
    QPlainTextEdit& Memo() const { return *memo_; }
    vexa::SymbolGrid& SymbolGrid() const { return *symbolGrid_; }
    DiagramContextMenu& ContextMenu() const { return *contextMenu_; }
    ForceMenu& BlockForceMenu() const { return *forceMenu_; }
    TestCommands& Tests() const { return *tests_; }
    QString StatusMode() const;
    // A menu item by its text, or a toolbar button by its hint.
    QAction* Action(const QString& text) const;
    QAction* ToolButton(const QString& hint) const;
    bool Compiling() const { return compileTimer_.isActive(); }

    // Shows the window as it was left: its place and panes, maximised at the first start.
    void ShowAsLeft();
    // Every error no command handled: a running simulation stops, then the two messages.
    void HandleError(const std::string& error);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildLayout();
    void BuildMenus();
    void BuildToolbar();
    void SaveLayout() const;
    // The tables a project brings: the symbol grid and the hardware configurator show them.
    void ShowProjectTables();
    void SwitchSymbols(bool on);
    void CanvasReleased(const ReleaseResult& result, QPoint globalPosition);
    void EditActivePage(EditCommand command);
    void Compile();
    void ShowCompilerMemo();
    void LibraryEntryClicked(const QString& text);

    std::unique_ptr<QtPrompts> prompts_;
    ElapsedWallClock wall_;
    std::unique_ptr<DesignerSession> session_;
    std::unique_ptr<QSettings> settings_;
    QtClipboard clipboard_;
    RunControl* run_ = nullptr;
    std::unique_ptr<ToolWindows> tools_;
    FileCommands* files_ = nullptr;
    RunView* runView_ = nullptr;
    TestCommands* tests_ = nullptr;
    std::unique_ptr<WindowKeys> keys_;
    DiagramContextMenu* contextMenu_ = nullptr;
    ForceMenu* forceMenu_ = nullptr;
    QTimer compileTimer_;

    LibraryTreeView* tree_ = nullptr;
    QSplitter* upper_ = nullptr;
    QSplitter* lower_ = nullptr;
    QSplitter* panes_ = nullptr;
    PageTabs* tabs_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;
    vexa::SymbolGrid* symbolGrid_ = nullptr;
    QAction* symbolSwitch_ = nullptr;
    Subscription pagesChanged_;
};

} // namespace vexa
