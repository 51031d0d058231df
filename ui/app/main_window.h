#pragma once

#include "page_editor.h"
#include "project.h"
#include "qt_prompts.h"
#include "steady_clock.h"
#include "workbench.h"

#include <QMainWindow>

#include <filesystem>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QTabWidget;
class QTableWidget;
class QTreeWidget;

namespace vexa {

class PageView;

// The designer's main window: the library tree, one tab per function, the output memo and the
// symbol grid, the menus and the status bar. It owns the project and everything the blocks
// reach; every command forwards to the project or to the active page's editor.
class TFormMain : public QMainWindow {
    Q_OBJECT

public:
    // `programFolder` holds the catalogue files and the new-page template.
    explicit TFormMain(std::filesystem::path programFolder, QWidget* parent = nullptr);
    ~TFormMain() override;

    Project& CurrentProject() const { return *project_; }
    QtPrompts& Questions() const { return *prompts_; }
    QTabWidget& Tabs() const { return *tabs_; }
    // The page on the active tab; null when there is none.
    TatDiagram* ActiveDiagram() const;
    PageEditor* ActiveEditor() const;
    QString StatusMode() const;
    QAction* Action(const QString& text) const;

    // Opens a project as Open does, without the dialog.
    bool OpenProjectFile(const std::filesystem::path& path);

private:
    void BuildMenus();
    void BuildLayout();
    void PagesChanged();
    void ActiveTabChanged(int index);
    void PropertyChanged(TatDiagram& page);
    void UpdateCaption();
    void Zoom(bool in);
    void RepaintActive();
    PageView* ActiveView() const;

    Workbench<SteadyClock> bench_;
    std::unique_ptr<QtPrompts> prompts_;
    std::unique_ptr<Project> project_;
    // One editor per page, in tab order.
    std::vector<std::unique_ptr<PageEditor>> editors_;

    QTreeWidget* tree_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;
    QTableWidget* symbolGrid_ = nullptr;
    QLabel* statusMode_ = nullptr;
    QLabel* statusComment_ = nullptr;
    QProgressBar* progress_ = nullptr;
};

} // namespace vexa
