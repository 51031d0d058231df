#pragma once

#include "designer_session.h"
#include "qt_prompts.h"

#include <QObject>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class QMainWindow;
class QMenuBar;
class QPlainTextEdit;
class QSettings;

namespace vexa {

class CrashRecovery;
class PageTabs;
class RecentProjects;

// The File menu of the main window and what it keeps between runs of the designer: the recent
// projects and the recovery copy of unsaved work. Each command goes to the session; the output
// pane shows what it wrote or could not read, and the caption names the project's file.
class FileCommands : public QObject {
    Q_OBJECT

public:
    FileCommands(DesignerSession& session, QtPrompts& prompts, PageTabs& tabs, QPlainTextEdit& memo,
                 QSettings& settings, QMainWindow& window);
    ~FileCommands() override;

    // The File menu, its Function submenu with the tooltips the toolbar finds them by.
    void AddMenu(QMenuBar& bar);
    // Opens a project as Open does, without the dialog.
    bool OpenProjectFile(const std::filesystem::path& path);
    // After a designer died with unsaved work: offers to open its copy. True when it was opened.
    bool OfferRecovery();
    // The window is closing: the close question; true when it may, and the copy goes then.
    bool CloseQuery();

    CrashRecovery& Recovery() const { return *recovery_; }
    RecentProjects& Recent() const { return *recent_; }

signals:
    // Another project, or the same one saved: its tables show again.
    void ProjectShown();

private:
    void OpenCommand();
    void SaveCommand(bool saveAs);
    // Before another project replaces this one: false when the user keeps the changes.
    bool SaveChangesFirst();
    void ExportDiagram();
    void ProjectStored(const std::vector<std::string>& problems);
    void ShowFileProblems();
    // The file problems follow `first`.
    void ShowLines(const std::vector<std::string>& first, const std::vector<std::string>& problems);
    void UpdateCaption();

    DesignerSession& session_;
    QtPrompts& prompts_;
    PageTabs& tabs_;
    QPlainTextEdit& memo_;
    QMainWindow& window_;
    std::unique_ptr<RecentProjects> recent_;
    CrashRecovery* recovery_;
};

} // namespace vexa
