// The main window's menus, toolbar and the commands behind them.
#include "compile_command.h"
#include "diagram_canvas.h"
#include "display_strings_window.h"
#include "function_tabs.h"
#include "hardware_window.h"
#include "icons.h"
#include "library_click.h"
#include "main_window.h"
#include "panel_window.h"
#include "run_control.h"
#include "symbol_grid.h"
#include "text_file.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QToolBar>

namespace vexa {

void TFormMain::BuildMenus() {
    BuildFileMenu();

    QMenu* edit = menuBar()->addMenu("Edit");
    edit->addAction("Undo", QKeySequence("Ctrl+Z"), [this] { OnActiveEditor(EditCommand::Undo); });
    edit->addAction("Redo", QKeySequence("Ctrl+Shift+Z"),
                    [this] { OnActiveEditor(EditCommand::Redo); });
    edit->addAction("Cut", [this] { OnActiveEditor(EditCommand::Cut); });
    edit->addAction("Copy", QKeySequence("Ctrl+C"), [this] { OnActiveEditor(EditCommand::Copy); });
    edit->addAction("Paste", QKeySequence("Ctrl+V"),
                    [this] { OnActiveEditor(EditCommand::Paste); });
    edit->addAction("Delete", QKeySequence(Qt::Key_Delete),
                    [this] { OnActiveEditor(EditCommand::Delete); })
        ->setToolTip("Clear");
    edit->addAction("Sellect All", QKeySequence("Ctrl+A"),
                    [this] { OnActiveEditor(EditCommand::SelectAll); })
        ->setToolTip("Select All");
    edit->addAction("Bring to Front", [this] { OnActiveEditor(EditCommand::BringToFront); });
    edit->addAction("Send to Back", [this] { OnActiveEditor(EditCommand::SendToBack); });
    edit->addAction("HW config");

    QMenu* view = menuBar()->addMenu("View");
    symbolSwitch_ = view->addAction("Simbol");
    symbolSwitch_->setToolTip("Switch symbol or address");
    symbolSwitch_->setCheckable(true);
    connect(symbolSwitch_, &QAction::triggered, this, &TFormMain::SwitchSymbols);

    QMenu* online = menuBar()->addMenu("Online");
    simulate_ = online->addAction("Simulate", AfterEdits([this] { run_->Toggle(); }));
    simulate_->setToolTip("Play");
    simulate_->setCheckable(true);
    // Beyond the simulation's toggle: a run can stand still and go on one 10 ms instant at a time.
    // Pause is a switch: its check mark shows at once that the run stands still, and F8 again
    // lets it go on.
    pause_ = online->addAction("Pause", QKeySequence(Qt::Key_F8), [this] {
        run_->Paused() ? run_->Toggle() : run_->Pause();
        pause_->setChecked(run_->Paused());
    });
    pause_->setCheckable(true);
    step_ = online->addAction("Step", QKeySequence(Qt::Key_F10), [this] { run_->Step(); });
    pause_->setEnabled(false);
    step_->setEnabled(false);
    online->addAction("DownLoad");
    online->addAction("Online");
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
    const auto own = [this, bar](const QString& hint, void (TFormMain::*command)()) {
        QAction* action = bar->addAction(hint);
        if (command != nullptr) {
            connect(action, &QAction::triggered, this, command);
        }
        return action;
    };
    shared({"New project", "Open project"});
    shared({"New Function", "Add function", "Function property", "Delete function"});
    own("Print", nullptr);
    bar->addSeparator();
    shared({"Copy", "Cut", "Paste", "Clear", "Select All"});
    shared({"Send to Back", "Bring to Front"});
    shared({"Undo", "Redo"});
    own("Zoom In", &TFormMain::ZoomIn);
    own("Zoom Out", &TFormMain::ZoomOut);
    bar->addSeparator();
    shared({"Switch symbol or address"});
    own("Текст индикатора", &TFormMain::ShowDisplayStrings);
    own("Compile", &TFormMain::Compile);
    shared({"Play"});
    own("Osc", &TFormMain::ShowOscilloscope);
    own("Indicator", &TFormMain::ShowPanel);
    bar->addSeparator();
    shared({"Exit"});
    own("Hardware configurator", &TFormMain::ShowHardwareConfigurator);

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
    ShowSwitchPictures();
}

// The symbol switch and the run button show their state in their pictures.
void TFormMain::ShowSwitchPictures() {
    symbolSwitch_->setIcon(ToolbarIcon(project_->SymbolSwitch() ? ToolbarPicture::SymbolsShown
                                                                : ToolbarPicture::AddressesShown));
    simulate_->setIcon(ToolbarIcon(SimulationRunning() && !run_->Paused() ? ToolbarPicture::Stop
                                                                          : ToolbarPicture::Play));
}

QAction* TFormMain::Action(const QString& text) const {
    for (QAction* action : menuBar()->findChildren<QAction*>()) {
        if (action->text() == text) {
            return action;
        }
    }
    return nullptr;
}

QAction* TFormMain::ToolButton(const QString& hint) const {
    for (QAction* action : findChild<QToolBar*>("ToolBar1")->actions()) {
        if (action->toolTip() == hint) {
            return action;
        }
    }
    return nullptr;
}

void TFormMain::ShowDisplayStrings() {
    KeepOnTop(*displayStrings_);
    displayStrings_->ShowOnTop();
}

void TFormMain::ShowPanel() {
    KeepOnTop(*panel_);
    panel_->ShowOnTop();
}

void TFormMain::ShowHardwareConfigurator() {
    KeepOnTop(*hardware_);
    hardware_->ShowOnTop();
}

// The diagram keys' path; a menu command does not look at the run state, only the diagram's keys
// and releases do.
void TFormMain::OnActiveEditor(EditCommand command) {
    if (DiagramCanvas* canvas = ActiveCanvas()) {
        canvas->FinishEdit();
    }
    if (DiagramHandlers* handlers = ActiveHandlers();
        handlers != nullptr && handlers->Edit(command)) {
        RepaintActive();
    }
}

void TFormMain::ZoomIn() {
    if (TatDiagram* page = ActiveDiagram()) {
        page->ZoomIn();
        RepaintActive();
    }
}

void TFormMain::ZoomOut() {
    if (TatDiagram* page = ActiveDiagram()) {
        page->ZoomOut();
        RepaintActive();
    }
}

void TFormMain::SwitchSymbols(bool on) {
    project_->SetSymbolSwitch(on);
    ShowSwitchPictures();
    RepaintAll();
}

void TFormMain::SimulationStateChanged() {
    const bool running = SimulationRunning();
    statusMode_->setText(running ? "Run" : "Dev");
    statusPaused_->setText(run_->Paused() ? "Pause" : "");
    simulate_->setChecked(running);
    pause_->setEnabled(running);
    pause_->setChecked(run_->Paused());
    step_->setEnabled(run_->Paused());
    if (running) {
        frameTimer_.start();
    } else {
        frameTimer_.stop();
        progress_->setValue(0);
        symbolGrid_->ShowValues(); // emptied at the stop
    }
    ShowSwitchPictures();
    RepaintAll();
}

// What the scans since the last frame changed: the active page with its values and the
// progress bar.
void TFormMain::ShowFrame() {
    progress_->setValue(simulation_.Engine().Progress());
    symbolGrid_->ShowValues();
    if (scanned_) {
        scanned_ = false;
        if (DiagramCanvas* canvas = ActiveCanvas()) {
            canvas->update();
        }
    }
}

// Compile while editing: the build is followed every half second and the memo follows it.
void TFormMain::Compile() {
    FinishEdits();
    if (build_.Start(*project_, bench_.hardware, *prompts_, SimulationRunning()) ==
        CompileOutcome::Started) {
        ShowCompilerMemo();
        compileTimer_.start();
    } else if (!build_.Findings().refusal.passed) {
        ShowRefusedBlock(build_.Findings().refusal);
    } else {
        tabs_->setCurrentIndex(static_cast<int>(project_->ActivePage()));
    }
}

void TFormMain::CompileTick() {
    build_.Tick();
    ShowCompilerMemo();
    if (!build_.Active()) {
        compileTimer_.stop();
    }
}

// A library entry: its help in the memo and, on the active page while editing, the repeated
// insertion of its block. The tree's texts are Unicode; the catalogue's are in the code page.
void TFormMain::LibraryEntryClicked(const QString& text) {
    const LibraryClick click = ClickLibraryEntry(bench_.catalog, Utf8ToCp1251(text.toStdString()),
                                                 ActiveEditor(), SimulationRunning());
    memo_->clear();
    if (!click.help.empty()) {
        memo_->appendPlainText(QString::fromStdString(Cp1251ToUtf8(click.help)));
    }
}

void TFormMain::ShowCompilerMemo() {
    QStringList lines;
    for (const std::string& line : build_.Memo()) {
        lines << QString::fromStdString(line);
    }
    memo_->setPlainText(lines.join('\n'));
}

} // namespace vexa
