/*
 * Tests the scenario recorder and runner on the traffic light example. Actions taken while
 * recording are saved as a scenario that passes both in the command-line tool and through the Run
 * tests action, and a failing scenario's memo line leads to its failing line. LightWindow copies
 * the example into a temporary folder so that recorded files land in the copy, opens the project
 * there and shows the window. Its Center method finds an address block on the active page and
 * returns that block's centre in view coordinates for clicks.
 */
#include "address_blocks.h"
#include "diagram_canvas.h"
#include "main_window.h"
#include "modal_answer.h"
#include "page_tabs.h"
#include "scenario_file.h"
#include "symbol_grid.h"
#include "temp_folder.h"
#include "test_commands.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTest>
#include <QTextBlock>

#include <fstream>

namespace vexa {
namespace {

const std::filesystem::path kCatalog = VEXA_CATALOG_DIR;
const std::filesystem::path kExamples = kCatalog.parent_path() / "examples";

// The traffic light copied into a folder of its own, open in the designer.
struct LightWindow {
    test::TempFolder folder;
    TFormMain window{kCatalog};

    LightWindow() {
        std::filesystem::copy(kExamples / "traffic_light", folder.Path(),
                              std::filesystem::copy_options::recursive);
        EXPECT_TRUE(window.Files().OpenProjectFile(folder / "traffic_light.prg"));
        window.resize(1400, 900);
        window.show();
        // Renders the canvas once before any test clicks on it.
        window.Tabs().ActiveCanvas()->grab();
    }
    void Steps(int count) {
        for (int step = 0; step < count; ++step) {
            window.Action("Step")->trigger();
        }
    }
    // Returns the centre of the first address block on the active page with that address,
    // converted by ToView from page to view coordinates, and throws when no block matches.
    QPoint Center(const std::string& address) {
        TatDiagram& page = *window.Tabs().ActiveDiagram();
        for (std::size_t i = 0; i < page.BlockCount(); ++i) {
            auto* io = dynamic_cast<TAddressBlock*>(&page.Block(i));
            if (io != nullptr && io->StrAddress == address) {
                return window.Tabs().ActiveCanvas()->ToView(
                    {io->Left + io->Width / 2, io->Top + io->Height / 2});
            }
        }
        throw std::runtime_error("no block on " + address);
    }
    QStringList Memo() const { return window.Memo().toPlainText().split('\n'); }
};

// What a person did while recording (a double-click, a Modify, a panel key) is played back by the
// runner to the same symbol values.
TEST(TestCommands, ARecordedScenarioPassesWhenRunAgain) {
    LightWindow light;
    TestCommands& tests = light.window.Tests();
    // Recording starts before the pause, so the steps, double-click, Modify and key hold that
    // follow all happen while it records.
    tests.ToggleRecording();
    ASSERT_TRUE(tests.Recording());
    light.window.Action("Pause")->trigger();
    light.Steps(3);
    QTest::mouseDClick(light.window.Tabs().ActiveCanvas(), Qt::LeftButton, {},
                       light.Center("I2.0"));
    ASSERT_TRUE(light.window.Session().Bench().memory.ReadBit("I2.0").value);
    light.Steps(420);
    SymbolGrid& grid = light.window.SymbolGrid();
    grid.model()->setData(grid.model()->index(0, SymbolColumn::Modify), "0");
    grid.setCurrentIndex(grid.model()->index(0, SymbolColumn::Modify));
    grid.ModifySelectedAction()->trigger();
    light.Steps(7);
    light.window.Session().Run().HoldKey("I1.2", true);
    light.Steps(2);
    light.window.Session().Run().HoldKey("I1.2", false);
    light.Steps(30);

    // The answer is armed before ending the recording opens the save dialog; the name recorded
    // puts the scenario in the copy's tests folder.
    test::AnswerNextModal<QFileDialog>([&](QFileDialog& dialog) {
        dialog.findChild<QLineEdit*>("fileNameEdit")->setText("recorded");
        static_cast<QDialog&>(dialog).accept();
    });
    tests.ToggleRecording();
    EXPECT_FALSE(tests.Recording());
    EXPECT_FALSE(light.window.Session().Run().Running());
    const std::filesystem::path file = light.folder / "tests" / "recorded.vxt";
    ASSERT_TRUE(std::filesystem::exists(file));
    const Scenario scenario = ReadScenario(file);
    EXPECT_GE(scenario.statements.size(), 8U) << "three writes, a press, five expects";

    // Played back by the command, beside the test programs.
    QProcess command;
    // The tool runs as a separate process with --strict and must exit with 0 and report five
    // checks.
    command.start(QCoreApplication::applicationDirPath() + "/vexaplc-cli",
                  {"test", QString::fromStdString((light.folder / "traffic_light.prg").string()),
                   QString::fromStdString(file.string()), "--strict"});
    ASSERT_TRUE(command.waitForFinished(30000));
    EXPECT_EQ(command.exitCode(), 0) << command.readAllStandardError().toStdString();
    EXPECT_EQ(command.readAllStandardOutput().toStdString(), "PASS recorded (5 checks)\n");

    // Run tests in the window must report the same pass in the memo.
    light.window.Action("Run tests")->trigger();
    EXPECT_TRUE(light.Memo().contains("PASS recorded (5 checks)"))
        << light.Memo().join('\n').toStdString();
}

// A failure line names its scenario's line; a double-click on it shows that line.
TEST(TestCommands, AFailureLineOpensItsScenarioAtItsLine) {
    LightWindow light;
    std::ofstream(light.folder / "lamps.vxt") << "# the red lamp at the start\n"
                                                 "at 0 set Enable=1\n"
                                                 "at 100 expect Red=0\n";
    light.window.Action("Run tests")->trigger();
    const QStringList memo = light.Memo();
    ASSERT_TRUE(memo.contains("FAIL lamps")) << memo.join('\n').toStdString();
    // The failure detail is indented by two spaces and names the file and the line.
    const qsizetype at = memo.indexOf(QRegularExpression("^  lamps.vxt:3: .*"));
    ASSERT_GE(at, 0) << memo.join('\n').toStdString();
    const auto failure = light.window.Tests().FailureAt(memo[at]);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->second, 3);

    QPlainTextEdit& pane = light.window.Memo();
    // Splitting on newlines gives one entry per memo block, so the list index is also the block
    // number.
    QTextCursor line(pane.document()->findBlockByNumber(static_cast<int>(at)));
    // Moving 20 pixels right of the line's start puts the double-click on that line's text.
    const QPoint where = pane.cursorRect(line).center() + QPoint(20, 0);
    QTest::mouseDClick(pane.viewport(), Qt::LeftButton, {}, where);
    auto* view = light.window.findChild<QDialog*>("ScenarioView");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->findChild<QPlainTextEdit*>()->textCursor().selectedText(),
              "at 100 expect Red=0");
}

} // namespace
} // namespace vexa
