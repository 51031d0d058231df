// The main window's menus and toolbar, and the editing commands behind them.
#include "file_commands.h"
#include "icons.h"
#include "main_window.h"
#include "page_tabs.h"
#include "run_view.h"
#include "test_commands.h"
#include "tool_windows.h"

#include <QAction>
#include <QMenuBar>
#include <QToolBar>

namespace vexa {

void TFormMain::BuildMenus() {
    // FileCommands builds its own menu first, so it is the leftmost.
    files_->AddMenu(*menuBar());

    QMenu* edit = menuBar()->addMenu("Edit");
    // Every Edit item goes through EditActivePage, so the menu, its shortcuts and the toolbar
    // share one path.
    edit->addAction("Undo", QKeySequence("Ctrl+Z"), [this] { EditActivePage(EditCommand::Undo); });
    edit->addAction("Redo", QKeySequence("Ctrl+Shift+Z"),
                    [this] { EditActivePage(EditCommand::Redo); });
    edit->addAction("Cut", [this] { EditActivePage(EditCommand::Cut); });
    edit->addAction("Copy", QKeySequence("Ctrl+C"), [this] { EditActivePage(EditCommand::Copy); });
    edit->addAction("Paste", QKeySequence("Ctrl+V"),
                    [this] { EditActivePage(EditCommand::Paste); });
    // The toolbar finds menu actions by tooltip, so "Clear" and "Select All" are the hints it
    // uses; the other items keep their text as their tooltip.
    edit->addAction("Delete", QKeySequence(Qt::Key_Delete),
                    [this] { EditActivePage(EditCommand::Delete); })
        ->setToolTip("Clear");
    edit->addAction("Sellect All", QKeySequence("Ctrl+A"),
                    [this] { EditActivePage(EditCommand::SelectAll); })
        ->setToolTip("Select All");
    edit->addAction("Bring to Front", [this] { EditActivePage(EditCommand::BringToFront); });
    edit->addAction("Send to Back", [this] { EditActivePage(EditCommand::SendToBack); });
    // This item has no command connected.
    edit->addAction("HW config");

    QMenu* view = menuBar()->addMenu("View");
    // triggered passes the new checked state straight into SwitchSymbols.
    symbolSwitch_ = view->addAction("Simbol");
    symbolSwitch_->setToolTip("Switch symbol or address");
    symbolSwitch_->setCheckable(true);
    connect(symbolSwitch_, &QAction::triggered, this, &TFormMain::SwitchSymbols);

    // The menu that RunView adds and returns also receives the test commands' items.
    tests_->AddTo(runView_->AddMenu(*menuBar()));
    menuBar()->addMenu("Options")->addAction("Compiler");
    menuBar()->addMenu("Help")->addAction("About");
}

// The toolbar's buttons, by hint, with spacers between the groups. Most are the menu's items
// (their tooltip is the hint); the rest are the toolbar's own. The tool windows' buttons wait
// for their windows.
void TFormMain::BuildToolbar() {
    QToolBar* bar = addToolBar("Toolbar");
    bar->setObjectName("ToolBar1");
    bar->setMovable(false);
    bar->setIconSize(QSize(24, 24));
    // For each hint, the first menu action with that tooltip that is not a submenu is added; a
    // hint without a match is skipped, and a separator closes each group.
    const auto shared = [this, bar](const QStringList& hints) {
        for (const QString& hint : hints) {
            for (QAction* action : menuBar()->findChildren<QAction*>()) {
                if (action->toolTip() == hint && !action->menu()) {
                    bar->addAction(action);
                    break;
                }
            }
        }
        bar->addSeparator();
    };
    // A toolbar-only action whose text, and so its default tooltip, is the hint; with no command
    // the button does nothing, as for Print.
    const auto own = [this, bar](const QString& hint, std::function<void()> command) {
        QAction* action = bar->addAction(hint);
        if (command) {
            connect(action, &QAction::triggered, this, std::move(command));
        }
    };
    shared({"New project", "Open project"});
    shared({"New Function", "Add function", "Function property", "Delete function"});
    own("Print", nullptr);
    bar->addSeparator();
    shared({"Copy", "Cut", "Paste", "Clear", "Select All"});
    shared({"Send to Back", "Bring to Front"});
    shared({"Undo", "Redo"});
    // Builds one closure per direction; with no active diagram a click does nothing.
    const auto zoom = [this](bool in) {
        return [this, in] {
            if (TatDiagram* page = tabs_->ActiveDiagram()) {
                in ? page->ZoomIn() : page->ZoomOut();
                tabs_->RepaintActive();
            }
        };
    };
    own("Zoom In", zoom(true));
    own("Zoom Out", zoom(false));
    bar->addSeparator();
    shared({"Switch symbol or address"});
    own("Текст индикатора", [this] { tools_->ShowDisplayStrings(); });
    own("Compile", [this] { Compile(); });
    shared({"Play"});
    own("Osc", [this] { tools_->ShowOscilloscope(); });
    own("Indicator", [this] { tools_->ShowPanel(); });
    bar->addSeparator();
    shared({"Exit"});
    own("Hardware configurator", [this] { tools_->ShowHardwareConfigurator(); });

    // Icons are set after every button exists; each hint listed here must name a toolbar button,
    // because ToolButton's result is used directly.
    const std::pair<const char*, ToolbarPicture> pictures[] = {
        {"New project", ToolbarPicture::NewProject},
        {"Open project", ToolbarPicture::OpenProject},
        {"New Function", ToolbarPicture::NewFunction},
        {"Add function", ToolbarPicture::AddFunction},
        {"Function property", ToolbarPicture::FunctionProperty},
        {"Delete function", ToolbarPicture::DeleteFunction},
        {"Print", ToolbarPicture::Print},
        {"Copy", ToolbarPicture::Copy},
        {"Cut", ToolbarPicture::Cut},
        {"Paste", ToolbarPicture::Paste},
        {"Clear", ToolbarPicture::Clear},
        {"Select All", ToolbarPicture::SelectAll},
        {"Send to Back", ToolbarPicture::SendToBack},
        {"Bring to Front", ToolbarPicture::BringToFront},
        {"Undo", ToolbarPicture::Undo},
        {"Redo", ToolbarPicture::Redo},
        {"Zoom In", ToolbarPicture::ZoomIn},
        {"Zoom Out", ToolbarPicture::ZoomOut},
        {"Текст индикатора", ToolbarPicture::DisplayText},
        {"Compile", ToolbarPicture::Compile},
        {"Osc", ToolbarPicture::Oscilloscope},
        {"Indicator", ToolbarPicture::Indicator},
        {"Exit", ToolbarPicture::Exit},
        {"Hardware configurator", ToolbarPicture::HardwareConfigurator}};
    for (const auto& [hint, picture] : pictures) {
        ToolButton(QString::fromUtf8(hint))->setIcon(ToolbarIcon(picture));
    }
    // Gives the switch the icon for the current project's state.
    SwitchSymbols(CurrentProject().SymbolSwitch());
}

QAction* TFormMain::Action(const QString& text) const {
    // findChildren searches recursively, so items inside submenus are found too; the first one
    // with a matching text wins.
    for (QAction* action : menuBar()->findChildren<QAction*>()) {
        if (action->text() == text) {
            return action;
        }
    }
    return nullptr;
}

QAction* TFormMain::ToolButton(const QString& hint) const {
    // Finds the toolbar by the object name that BuildToolbar gives it.
    for (QAction* action : findChild<QToolBar*>("ToolBar1")->actions()) {
        if (action->toolTip() == hint) {
            return action;
        }
    }
    return nullptr;
}

// The Edit menu takes the diagram keys' path, with their guards; the running simulation does not
// stop it.
void TFormMain::EditActivePage(EditCommand command) {
    // An edit in progress on the canvas is committed before the command acts on the page.
    if (DiagramCanvas* canvas = tabs_->ActiveCanvas()) {
        canvas->FinishEdit();
    }
    // Repaints only when the handlers report that the command changed something.
    if (DiagramHandlers* handlers = tabs_->ActiveHandlers();
        handlers != nullptr && handlers->Edit(command)) {
        tabs_->RepaintActive();
    }
}

// The switch shows its state in its picture.
void TFormMain::SwitchSymbols(bool on) {
    // The project stores the setting before the repaint, so every page is drawn in the new mode.
    CurrentProject().SetSymbolSwitch(on);
    symbolSwitch_->setIcon(
        ToolbarIcon(on ? ToolbarPicture::SymbolsShown : ToolbarPicture::AddressesShown));
    tabs_->RepaintAll();
}

} // namespace vexa
