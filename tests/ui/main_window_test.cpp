/*
 * Drives TFormMain end to end with the example projects beside the catalogue folder. It covers
 * toolbar and menu actions, keyboard shortcuts, project files, the simulation, compiling, crash
 * recovery and the symbol table. Modal dialogs are answered by AnswerNextModal handlers queued
 * before the call that opens them, because each dialog blocks inside that call. AnswerBox records
 * the text of a message box and clicks a chosen button. Tests that save, edit or compile a project
 * first copy the example into a TempFolder.
 */
#include "crash_recovery.h"
#include "diagram_context_menu.h"
#include "function_property_dialog.h"
#include "hardware_grid.h"
#include "hardware_table_model.h"
#include "hardware_window.h"
#include "library_tree_view.h"
#include "main_window.h"
#include "modal_answer.h"
#include "recent_projects.h"
#include "temp_folder.h"
#include "text_file.h"

#include <gtest/gtest.h>

#include "symbol_grid.h"
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidgetItem>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vexa {
namespace {

const std::filesystem::path kCatalog = VEXA_CATALOG_DIR;
const std::filesystem::path kExamples = kCatalog.parent_path() / "examples";

// Answers the next message box with `button`; the text it showed lands in `shown`.
void AnswerBox(QStringList& shown, QMessageBox::StandardButton button = QMessageBox::Ok) {
    test::AnswerNextModal<QMessageBox>([&shown, button](QMessageBox& box) {
        shown << box.text();
        // button() returns the box's own button for that role, and clicking it closes the box with
        // that answer.
        box.button(button)->click();
    });
}

QStringList TabTexts(const TFormMain& window) {
    QStringList texts;
    for (int i = 0; i < window.Tabs().count(); ++i) {
        texts << window.Tabs().tabText(i);
    }
    return texts;
}

void PressKey(QWidget& target, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    // QTest::keyClick sends a press and a release to target, so the key starts from that widget as
    // a typed one would.
    QTest::keyClick(&target, key, modifiers);
}

TEST(MainWindow, StartsEmptyAndEveryEditCommandIsHarmlessWithoutAPage) {
    // Every command is fired with no project open. The test passes as long as none of them crashes
    // or opens a page.
    TFormMain window(kCatalog);
    EXPECT_EQ(window.windowTitle(), "Vexa PLC Designer");
    EXPECT_EQ(window.StatusMode(), "Dev");
    EXPECT_EQ(window.Tabs().count(), 0);
    for (const char* command :
         {"Undo", "Redo", "Cut", "Copy", "Paste", "Delete", "Sellect All", "Bring to Front",
          "Send to Back", "HW config", "DownLoad", "Online", "Compiler", "About"}) {
        QAction* action = window.Action(command);
        ASSERT_NE(action, nullptr) << command;
        action->trigger();
    }
    // These are found by their tooltips through ToolButton, unlike the menu items above, which are
    // found by text.
    for (const char* hint : {"Zoom In", "Zoom Out", "Print", "Clear", "Select All"}) {
        QAction* button = window.ToolButton(hint);
        ASSERT_NE(button, nullptr) << hint;
        button->trigger();
    }
    window.show();
    // Esc sent to the memo with no page open must not create a page.
    PressKey(window.Memo(), Qt::Key_Escape, Qt::NoModifier);
    EXPECT_EQ(window.Tabs().ActiveDiagram(), nullptr);
}

TEST(MainWindow, ToolbarHasTheButtonsInOrder) {
    TFormMain window(kCatalog);
    QStringList hints;
    for (const char* hint : {"New project",
                             "Open project",
                             "New Function",
                             "Add function",
                             "Function property",
                             "Delete function",
                             "Print",
                             "Copy",
                             "Cut",
                             "Paste",
                             "Clear",
                             "Select All",
                             "Send to Back",
                             "Bring to Front",
                             "Undo",
                             "Redo",
                             "Zoom In",
                             "Zoom Out",
                             "Switch symbol or address",
                             "Текст индикатора",
                             "Compile",
                             "Play",
                             "Osc",
                             "Indicator",
                             "Exit",
                             "Hardware configurator"}) {
        hints << hint;
    }
    QStringList shown;
    // Separators are skipped, so only the buttons' tooltips are compared, in toolbar order.
    for (QAction* action : window.findChild<QToolBar*>("ToolBar1")->actions()) {
        if (!action->isSeparator()) {
            shown << action->toolTip();
        }
    }
    EXPECT_EQ(shown, hints);
}

TEST(MainWindow, NewFunctionThroughTheDialogAndZoomLimits) {
    TFormMain window(kCatalog);
    test::AnswerNextModal<TFormPropertyPage>([](TFormPropertyPage& page) {
        page.EditName()->setText("my pumps");
        page.ButtonOK()->click();
    });
    window.ToolButton("New Function")->trigger();
    // The name typed as "my pumps" shows up as the tab text MY_PUMPS.
    ASSERT_EQ(TabTexts(window), QStringList{"MY_PUMPS"});
    ASSERT_NE(window.Tabs().ActiveDiagram(), nullptr);
    // Twenty steps are more than either limit needs, so zoom is expected to stop at 400 going in
    // and at 40 going out.
    for (int i = 0; i < 20; ++i) {
        window.ToolButton("Zoom In")->trigger();
    }
    EXPECT_EQ(window.Tabs().ActiveDiagram()->Zoom, 400);
    for (int i = 0; i < 20; ++i) {
        window.ToolButton("Zoom Out")->trigger();
    }
    EXPECT_EQ(window.Tabs().ActiveDiagram()->Zoom, 40);
}

TEST(MainWindow, SaveAsThenReopenKeepsTheDraggedPageOrder) {
    test::TempFolder folder;
    std::vector<std::string> order;
    {
        // This window is destroyed at the end of the block, before a fresh one opens the saved
        // file.
        TFormMain window(kCatalog);
        ASSERT_TRUE(window.Files().OpenProjectFile(kExamples / "pid_loop" / "pid_loop.prg"));
        ASSERT_EQ(TabTexts(window), (QStringList{"PID", "PLANT"}));
        // Moving tab 0 to index 1 swaps the two pages, and Save As must store that order so the
        // reopened project shows PLANT first.
        window.Tabs().tabBar()->moveTab(0, 1);
        test::AnswerNextModal<QFileDialog>([&](QFileDialog& dialog) {
            dialog.setDirectory(QString::fromStdString(folder.Path().string()));
            dialog.findChild<QLineEdit*>("fileNameEdit")->setText("moved");
            static_cast<QDialog&>(dialog).accept();
        });
        window.Action("Save As...")->trigger();
        EXPECT_EQ(window.windowTitle().toStdString(),
                  "VexaPLC Designer  " + (folder / "moved.prg").string());
    }
    TFormMain reopened(kCatalog);
    ASSERT_TRUE(reopened.Files().OpenProjectFile(folder / "moved.prg"));
    EXPECT_EQ(TabTexts(reopened), (QStringList{"PLANT", "PID"}));
}

TEST(MainWindow, DeleteAsksFirstAndAddRefusesAFunctionAlreadyOpen) {
    TFormMain window(kCatalog);
    ASSERT_TRUE(window.Files().OpenProjectFile(kExamples / "pid_loop" / "pid_loop.prg"));
    window.Tabs().setCurrentIndex(1);
    QStringList shown;
    // The first delete is answered No and must keep both tabs. The second is answered Yes and
    // removes the current page, PLANT.
    AnswerBox(shown, QMessageBox::No);
    window.ToolButton("Delete function")->trigger();
    EXPECT_EQ(window.Tabs().count(), 2);
    AnswerBox(shown, QMessageBox::Yes);
    window.ToolButton("Delete function")->trigger();
    EXPECT_EQ(TabTexts(window), QStringList{"PID"});
    EXPECT_EQ(shown, QStringList(2, "Are you sure remove function from project?"));

    shown.clear();
    test::AnswerNextModal<QFileDialog>([&](QFileDialog& dialog) {
        // The message-box handler is queued only once the file dialog is up, so it answers the box
        // that follows the dialog.
        AnswerBox(shown);
        dialog.setDirectory(QString::fromStdString((kExamples / "pid_loop").string()));
        dialog.findChild<QLineEdit*>("fileNameEdit")->setText("PID.pou");
        static_cast<QDialog&>(dialog).accept();
    });
    window.ToolButton("Add function")->trigger();
    // PID.pou holds the page already open, so adding it is refused and the tabs stay the same.
    EXPECT_EQ(shown, QStringList{"Can not add function. Function already exist (  FCName = "
                                 "'PID')."});
    EXPECT_EQ(TabTexts(window), QStringList{"PID"});
}

TEST(MainWindow, TabTurnsSkyBlueWhenItsEventBecomesTheSecondInterrupt) {
    TFormMain window(kCatalog);
    ASSERT_TRUE(window.Files().OpenProjectFile(kExamples / "traffic_light" / "traffic_light.prg"));
    // With FCTypes 0 the tab is white. Choosing event index 3 in the property dialog sets FCTypes
    // to 3 and turns the tab (166, 202, 240).
    ASSERT_EQ(window.Tabs().ActiveDiagram()->FCTypes(), 0);
    EXPECT_EQ(window.Tabs().TabColor(0), QColor(255, 255, 255));
    test::AnswerNextModal<TFormPropertyPage>([](TFormPropertyPage& page) {
        // The name field is disabled when an existing function is edited.
        EXPECT_FALSE(page.EditName()->isEnabled());
        page.ComboBoxEvent()->setCurrentIndex(3);
        page.ButtonOK()->click();
    });
    window.ToolButton("Function property")->trigger();
    EXPECT_EQ(window.Tabs().ActiveDiagram()->FCTypes(), 3);
    EXPECT_EQ(window.Tabs().TabColor(0), QColor(166, 202, 240));
}

TEST(MainWindow, WindowKeysWorkWhereverTheFocusIsButNotWhileSimulating) {
    TFormMain window(kCatalog);
    ASSERT_TRUE(window.Files().OpenProjectFile(kExamples / "traffic_light" / "traffic_light.prg"));
    window.show();
    QApplication::setActiveWindow(&window);
    // Focus goes to the symbol grid, away from the diagram, to show that Ctrl+D reaches the window
    // anyway.
    window.SymbolGrid().setFocus();
    QStringList shown;
    AnswerBox(shown, QMessageBox::No);
    PressKey(window.SymbolGrid(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(shown, QStringList{"Are you sure remove function from project?"});
    PressKey(window.SymbolGrid(), Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(shown.size(), 1) << "Ctrl+Shift+D is no window key";

    window.Action("Simulate")->trigger();
    ASSERT_TRUE(window.Session().Run().Running());
    EXPECT_EQ(window.StatusMode(), "Run");
    bool asked = false;
    QTimer watch; // a dialog that should not come is closed, and its coming noted
    watch.callOnTimeout([&] {
        if (auto* page = qobject_cast<TFormPropertyPage*>(QApplication::activeModalWidget())) {
            asked = true;
            page->reject();
        }
    });
    // The watch timer polls every 10 ms, so a property page opened by mistake is rejected instead
    // of blocking keyClick for good.
    watch.start(10);
    PressKey(window.SymbolGrid(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_FALSE(asked);
    window.ToolButton("Zoom In")->trigger();
    // Zoom is still allowed while simulating, and one Zoom In step is expected to reach 120.
    EXPECT_EQ(window.Tabs().ActiveDiagram()->Zoom, 120) << "zoom still acts while simulating";
    // Play turns the running simulation off, and the status goes back to Dev.
    window.ToolButton("Play")->trigger();
    EXPECT_FALSE(window.Session().Run().Running());
    EXPECT_EQ(window.StatusMode(), "Dev");
}

TEST(MainWindow, AnErrorEscapingASlotIsShownAndTheWindowLivesOn) {
    TFormMain window(kCatalog);
    ASSERT_TRUE(window.Files().OpenProjectFile(kExamples / "traffic_light" / "traffic_light.prg"));
    struct Case {
        bool simulating;
        const char* message;
    };
    for (const Case c :
         {Case{false, "Application error!"}, Case{true, "Simulation error and will be stop!"}}) {
        if (c.simulating) {
            window.Action("Simulate")->trigger();
            ASSERT_TRUE(window.Session().Run().Running());
        }
        QStringList shown;
        test::AnswerNextModal<QMessageBox>([&](QMessageBox& first) {
            shown << first.text();
            // The second box's answer is queued from inside the first box's handler, so the two
            // answers are used in order.
            AnswerBox(shown);
            first.accept();
        });
        // The single shot throws out of a slot running in the event loop. A box is expected whose
        // text depends on whether the simulation ran, then a second box with the exception text.
        QTimer::singleShot(0, &window, [] { throw std::runtime_error("pump overheated"); });
        // Waits up to 5 seconds for both boxes. The later checks confirm that the simulation
        // stopped and that the window still zooms after each error.
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown.size() == 2; }, 5000));
        EXPECT_EQ(shown, (QStringList{c.message, "pump overheated"}));
        EXPECT_FALSE(window.Session().Run().Running());
        EXPECT_EQ(window.StatusMode(), "Dev");
    }
    window.ToolButton("Zoom In")->trigger();
    EXPECT_EQ(window.Tabs().ActiveDiagram()->Zoom, 120);
}

// The example's input module is taken out of its rack, so no module transfers I2.0: the memo shows
// the warning above the compiler's lines all along, the success line counts it, and the memo
// tells the code and memory the program takes.
TEST(MainWindow, CompileBuildsTheHexAndTheMemoFollowsTheCompiler) {
    // Uses the shell's command -v, so the test is skipped wherever sdcc or packihx is not found on
    // the PATH.
    if (std::system("command -v sdcc >/dev/null && command -v packihx >/dev/null") != 0) {
        GTEST_SKIP() << "the 8051 toolchain is not installed";
    }
    test::TempFolder folder;
    std::filesystem::copy(kExamples / "traffic_light", folder.Path(),
                          std::filesystem::copy_options::recursive);
    // The controller library sits beside the programs.
    TFormMain window(QCoreApplication::applicationDirPath().toStdString());
    ASSERT_TRUE(window.Files().OpenProjectFile(folder / "traffic_light.prg"));
    HardwareGrid& rack = *window.Tools().HardwareConfigurator().Grid();
    for (int row = 0; row < rack.model()->rowCount(); ++row) {
        // Selects the rack row whose table row number is 3, and the Delete key below removes it.
        if (HardwareTableModel::TableRow(row) == 3) {
            rack.setCurrentIndex(rack.model()->index(row, 0));
        }
    }
    QTest::keyClick(&rack, Qt::Key_Delete);
    window.ToolButton("Compile")->trigger();
    // Compile runs in the background: Compiling() is true right after the trigger, and the memo
    // already starts with the warning and "Processing.".
    ASSERT_TRUE(window.Compiling());
    const QString warning = "warning: MAIN/MAIN_bIN1: I2.0 is not on any configured module";
    EXPECT_TRUE(window.Memo().toPlainText().startsWith(warning + "\nProcessing."))
        << window.Memo().toPlainText().toStdString();
    // The compiler gets up to 60 seconds to finish, and the hex file then gets up to 30 seconds to
    // appear.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.Compiling(); }, 60000));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return std::filesystem::exists(folder / "traffic_light.hex"); }, 30000))
        << window.Memo().toPlainText().toStdString();
    const QStringList memo = window.Memo().toPlainText().split('\n');
    EXPECT_EQ(memo.front(), warning);
    EXPECT_TRUE(memo.contains("--File was compiled succesfully with 1 warning!   " +
                              QString::fromStdString((folder / "traffic_light.c").string())))
        << memo.join('\n').toStdString();
    // Exactly one memo line must report code out of 32,000 bytes and memory out of 2,000 bytes,
    // with comma-grouped counts and whole percentages.
    EXPECT_EQ(memo.filter(QRegularExpression("^Code: [0-9,]+ of 32,000 bytes \\([0-9]+ %\\), "
                                             "memory: [0-9,]+ of 2,000 bytes \\([0-9]+ %\\)$"))
                  .size(),
              1)
        << memo.join('\n').toStdString();
    EXPECT_TRUE(memo.back().startsWith("--Create file")) << memo.join('\n').toStdString();
}

// A hardware cell that is no byte number would become the program's own text: Compile says
// which cell, as it tells its other refusals, and neither writes the C nor starts the compiler.
TEST(MainWindow, CompileRefusesADamagedHardwareCell) {
    test::TempFolder folder;
    std::filesystem::copy(kExamples / "tank", folder.Path());
    // The generated tank.c is removed first, so its absence afterwards shows that Compile wrote no
    // C file.
    std::filesystem::remove(folder / "tank.c");
    std::string table = ReadFileBytes(folder / "HW.pdb");
    const std::string length = "Length\r\n\r\n1\r\n";
    ASSERT_NE(table.find(length), std::string::npos);
    // The Length value 1 is replaced by text that reads as C statements, and the expected refusal
    // quotes that exact text with its row.
    table.replace(table.find(length), length.size(),
                  "Length\r\n\r\n1); P1 = 0xFF; while(1); (0\r\n");
    WriteFileAtomic(folder / "HW.pdb", table);
    TFormMain window(kCatalog);
    ASSERT_TRUE(window.Files().OpenProjectFile(folder / "tank.prg"));
    QStringList shown;
    AnswerBox(shown);
    window.ToolButton("Compile")->trigger();
    EXPECT_EQ(shown, QStringList{"HW.pdb row 2, Length '1); P1 = 0xFF; while(1); (0': "
                                 "not a byte count (1 to 255)"});
    EXPECT_FALSE(window.Compiling());
    EXPECT_FALSE(std::filesystem::exists(folder / "tank.c"));
}

TEST(MainWindow, LibraryEntryShowsItsHelpAndStartsTheInsertion) {
    TFormMain window(kCatalog);
    ASSERT_TRUE(window.Files().OpenProjectFile(kExamples / "traffic_light" / "traffic_light.prg"));
    auto& tree = *window.findChild<LibraryTreeView*>("TreeView1");
    // MatchRecursive finds the entry inside its group, and exactly one pTIMER must exist.
    const QList<QTreeWidgetItem*> found = tree.findItems("pTIMER", Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1);
    // The signal is emitted directly, as a click in the tree would send it, so the tree does not
    // need to be shown.
    emit tree.EntryClicked(found.front()->text(0));
    EXPECT_TRUE(window.Memo().toPlainText().startsWith("Timer"))
        << window.Memo().toPlainText().toStdString();
    // Clicking an entry arms block insertion on the active page.
    EXPECT_EQ(window.Tabs().ActiveDiagram()->InsertType(), InsertMode::Block);
    window.show();
    QApplication::setActiveWindow(&window);
    PressKey(window.Memo(), Qt::Key_Escape, Qt::ShiftModifier);
    EXPECT_EQ(window.Tabs().ActiveDiagram()->InsertType(), InsertMode::None)
        << "Esc cancels with any modifier";

    // A group name has no help: the memo is emptied, and nothing is armed.
    emit tree.EntryClicked("Bit logic");
    EXPECT_EQ(window.Memo().toPlainText(), "") << "a group has no help";
    EXPECT_EQ(window.Tabs().ActiveDiagram()->InsertType(), InsertMode::None);
}

// The Edit menu takes the path of the diagram's keys: Copy and Cut with nothing selected leave
// the clipboard as it was, and every command sweeps away a link that lost a pin.
TEST(MainWindow, EditMenuKeepsTheClipboardWithoutASelectionAndSweepsDanglingLinks) {
    TFormMain window(kCatalog);
    ASSERT_TRUE(window.Files().OpenProjectFile(kExamples / "traffic_light" / "traffic_light.prg"));
    TatDiagram& page = *window.Tabs().ActiveDiagram();
    const std::size_t blocks = page.BlockCount();
    // The Edit menu's items by their hints: the Function menu has a Delete of its own.
    for (const char* command : {"Copy", "Cut", "Undo", "Redo", "Paste", "Clear", "Select All",
                                "Bring to Front", "Send to Back"}) {
        QGuiApplication::clipboard()->setText("kept");
        // Each round starts with nothing selected, the clipboard holding "kept" and one link with
        // its target end detached. A page with no link left would stop the test at ASSERT_GT.
        window.Tabs().ActiveEditor()->ClearSelection();
        ASSERT_GT(page.LinkCount(), 0U);
        const std::size_t links = page.LinkCount();
        page.DetachLinkEnd(page.Link(0), LinkSide::Target);
        window.ToolButton(command)->trigger();
        EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "kept") << command;
        // Whatever the command, the detached link is gone afterwards, and no block is removed.
        EXPECT_EQ(page.LinkCount(), links - 1) << command;
        EXPECT_EQ(page.BlockCount(), blocks) << command;
    }
}

TEST(MainWindow, RecentProjectsListWhatWasOpened) {
    TFormMain window(kCatalog);
    const auto pid = kExamples / "pid_loop" / "pid_loop.prg";
    const auto tank = kExamples / "tank" / "tank.prg";
    ASSERT_TRUE(window.Files().OpenProjectFile(pid));
    ASSERT_TRUE(window.Files().OpenProjectFile(tank));
    const auto paths = window.Files().Recent().Paths();
    ASSERT_GE(paths.size(), 2U);
    // The most recently opened project comes first in the recent list.
    EXPECT_EQ(paths[0], tank);
    EXPECT_EQ(paths[1], pid);
}

TEST(MainWindow, UnsavedWorkOfADesignerThatDiedIsOfferedAtTheNextStart) {
    test::TempFolder folder;
    std::filesystem::copy(kExamples / "tank", folder.Path());
    const auto project = folder / "tank.prg";
    {
        // A heap window lets the end of the block destroy it directly, without close() and so
        // without the save question.
        auto crashed = std::make_unique<TFormMain>(kCatalog);
        ASSERT_TRUE(crashed->Files().OpenProjectFile(project));
        crashed->Tabs().ActiveDiagram()->SetFCComment("changed, never saved");
        // Tick writes the recovery copy at once instead of waiting, after which CopyFile must hold
        // a value.
        crashed->Files().Recovery().Tick();
        ASSERT_TRUE(crashed->Files().Recovery().CopyFile().has_value());
        // Gone without the close query, as a crash leaves it.
    }
    TFormMain next(kCatalog);
    QStringList shown;
    AnswerBox(shown, QMessageBox::Yes);
    // OfferRecovery shows one box naming the project and its changed functions. Answering Yes
    // restores the unsaved comment and sets the project's title.
    ASSERT_TRUE(next.Files().OfferRecovery());
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QString::fromStdString(project.string())))
        << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains("(functions TANK)")) << shown[0].toStdString();
    EXPECT_EQ(next.Tabs().ActiveDiagram()->FCComment(), "changed, never saved");
    EXPECT_EQ(next.windowTitle().toStdString(), "VexaPLC Designer  " + project.string());
    // Discard removes the copy, so the third window finds nothing to offer.
    next.Files().Recovery().Discard();

    TFormMain third(kCatalog);
    EXPECT_FALSE(third.Files().OfferRecovery()) << "a clean exit leaves nothing to offer";
}

TEST(MainWindow, TabStripOpensThePropertiesAndADisabledContextMenu) {
    TFormMain window(kCatalog);
    ASSERT_TRUE(window.Files().OpenProjectFile(kExamples / "pid_loop" / "pid_loop.prg"));
    window.show();
    QTabBar& strip = *window.Tabs().tabBar();
    bool asked = false;
    test::AnswerNextModal<TFormPropertyPage>([&](TFormPropertyPage& page) {
        // The dialog opened by the double-click must show the name of the current tab.
        asked = page.EditName()->text() == window.Tabs().tabText(window.Tabs().currentIndex());
        page.ButtonCancel()->click();
    });
    QTest::mouseDClick(&strip, Qt::LeftButton, {}, strip.tabRect(0).center());
    EXPECT_TRUE(asked);

    // Only a right-button release is sent. It is expected to open the menu, which the test waits
    // up to 2 seconds for.
    QTest::mouseRelease(&strip, Qt::RightButton, {}, strip.tabRect(0).center());
    DiagramContextMenu& menu = window.ContextMenu();
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu.isVisible(); }, 2000));
    for (QAction* item : menu.actions()) {
        // Opened from the tab strip, the menu has every item disabled.
        EXPECT_TRUE(item->isSeparator() || !item->isEnabled()) << item->text().toStdString();
    }
    menu.close();
}

TEST(MainWindow, CloseAsksInRussianAndCancelKeepsTheWindowWithTheSimulationStopped) {
    TFormMain window(kCatalog);
    ASSERT_TRUE(window.Files().OpenProjectFile(kExamples / "traffic_light" / "traffic_light.prg"));
    window.show();
    window.Action("Simulate")->trigger();
    ASSERT_TRUE(window.Session().Run().Running());
    QStringList shown;
    AnswerBox(shown, QMessageBox::Cancel);
    // Cancel makes close() return false and keeps the window, yet the simulation has already been
    // stopped.
    EXPECT_FALSE(window.close());
    EXPECT_EQ(shown, QStringList{"VexaPLC будет закрыт. Сохранить изменения?"});
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.Session().Run().Running());
    // Answering No lets the window close.
    AnswerBox(shown, QMessageBox::No);
    EXPECT_TRUE(window.close());
}

TEST(MainWindow, SymbolGridShowsAndKeepsTheProjectsTable) {
    test::TempFolder folder;
    std::filesystem::copy(kExamples / "traffic_light", folder.Path());
    TFormMain window(kCatalog);
    ASSERT_TRUE(window.Files().OpenProjectFile(folder / "traffic_light.prg"));
    SymbolGrid& grid = window.SymbolGrid();
    // Row 0, column 1 of the example's symbol table holds the symbol Enable.
    const QModelIndex symbol = grid.model()->index(0, 1);
    EXPECT_EQ(symbol.data().toString(), "Enable");
    grid.model()->setData(symbol, "Start");
    // Saving writes the edited symbol to Symbol.pdb in the copied project folder.
    window.Action("Save project")->trigger();
    std::ostringstream saved;
    saved << std::ifstream(folder / "Symbol.pdb").rdbuf();
    EXPECT_NE(saved.str().find("Start"), std::string::npos);

    QStringList shown;
    // New project asks first, and the question is answered No before the table is expected to be
    // empty.
    AnswerBox(shown, QMessageBox::No);
    window.Action("New project")->trigger();
    EXPECT_EQ(grid.model()->index(0, 1).data().toString(), "")
        << "a new project has an empty table";
}

TEST(MainWindow, OpensAProjectWithItsPagesInOrder) {
    TFormMain window(kCatalog);
    const auto project = kExamples / "pid_loop" / "pid_loop.prg";
    ASSERT_TRUE(window.Files().OpenProjectFile(project));
    // The tab count must equal the project's page count, and each tab's text must match its page's
    // FCName, in the same order.
    ASSERT_EQ(window.Tabs().count(), static_cast<int>(window.CurrentProject().PageCount()));
    for (int i = 0; i < window.Tabs().count(); ++i) {
        EXPECT_EQ(window.Tabs().tabText(i).toStdString(),
                  window.CurrentProject().Page(static_cast<std::size_t>(i)).FCName());
    }
    EXPECT_EQ(window.windowTitle().toStdString(), "VexaPLC Designer  " + project.string());
    window.resize(1200, 800);
    window.show();
    QApplication::processEvents();
    // The screenshot is saved to the temp folder only for viewing, and nothing checks it.
    window.grab().save(QString::fromStdString(
        (std::filesystem::temp_directory_path() / "vexa-main-window.png").string()));
}

} // namespace
} // namespace vexa
