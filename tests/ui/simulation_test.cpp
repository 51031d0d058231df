/*
 * UI tests for running a simulation in the designer window: stepping a paused run and matching it
 * against the headless session, toggling and typing values into input blocks during a run,
 * divergence and rounding reports in the memo and on the canvas, memory warnings, forcing values
 * from the symbol grid, the operator panel, and errors at start or during a run. Most tests build
 * pages through the RunTest fixture, which adds a page to the current project and returns a
 * builder for it. They then start the run with the Simulate action, and trigger that same action
 * again to stop it. Message boxes are answered by Collect, which records their texts.
 */
#include "arithmetic_blocks.h"
#include "diagram_builder.h"
#include "diagram_canvas.h"
#include "generator.h"
#include "headless_session.h"
#include "inplace_editor.h"
#include "lcd_line.h"
#include "main_window.h"
#include "modal_answer.h"
#include "numeric_blocks.h"
#include "oscilloscope_window.h"
#include "page_drawing.h"
#include "panel_window.h"
#include "pid.h"
#include "run_control.h"
#include "symbol_grid.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QToolTip>

#include <cmath>

namespace vexa {
namespace {

// The examples folder sits beside the catalogue directory, whose path is compiled in as
// VEXA_CATALOG_DIR.
const std::filesystem::path kExamples =
    std::filesystem::path(VEXA_CATALOG_DIR).parent_path() / "examples";

// Renders the I, Q and M areas as one text line each, with every byte as two upper-case hex digits
// (a byte of 10 shows as 0A), so two memories compare as strings and a mismatch prints readably.
QString Dump(const ProcessImage& memory) {
    QStringList lines;
    const char* letters[] = {"I", "Q", "M"};
    // The loop casts 0, 1 and 2 to Area and labels them I, Q and M in that order, so the labels
    // hold only while Area lists those areas in that order.
    for (int area = 0; area < 3; ++area) {
        QString line = QString(letters[area]) + ":";
        for (std::uint8_t byte : memory.Bytes(static_cast<Area>(area))) {
            line += QString(" %1").arg(byte, 2, 16, QChar('0')).toUpper();
        }
        lines << line;
    }
    return lines.join('\n');
}

// Stepping a paused run goes through the same ticks in the same virtual time as the
// command-line tool: ten steps from the start leave the memory of a 100 ms run.
TEST(Simulation, TenStepsFromTheStartLeaveWhatTheCommandLineLeavesAfter100ms) {
    // The catalogue sits beside the test programs.
    const QString programs = QCoreApplication::applicationDirPath();
    // The window is given the folder of the test programs, beside which the catalogue sits.
    TFormMain window(programs.toStdString());
    const auto project = kExamples / "pid_loop" / "pid_loop.prg";
    ASSERT_TRUE(window.Files().OpenProjectFile(project));
    window.Action("Simulate")->trigger();
    ASSERT_TRUE(window.Session().Run().Running());
    window.Action("Pause")->trigger();
    ASSERT_TRUE(window.Run().Paused());
    // Pausing keeps the run alive, so the status still reads Run and not Dev.
    EXPECT_EQ(window.StatusMode(), "Run");
    EXPECT_TRUE(window.Action("Pause")->isChecked()) << "the switch shows the pause at once";
    // The run followed the wall clock until the pause: on a busy machine that may have been
    // past its first 10 ms. Each step goes on to the next 10 ms instant.
    const double paused = window.Run().NowMs();
    for (int step = 0; step < 10; ++step) {
        window.Action("Step")->trigger();
    }
    // The expected time is the 10 ms instant at or below the pause, plus ten steps: a pause at
    // 13.7 ms gives floor(1.37) = 1, so (1 + 10) * 10 = 110 ms. The 1e-9 keeps a quotient a hair
    // under a whole number from falling to the instant before.
    const double stepped = (std::floor(paused / 10.0 + 1e-9) + 10.0) * 10.0;
    EXPECT_DOUBLE_EQ(window.Run().NowMs(), stepped);

    // The headless session opens the same project and is advanced straight to that virtual time;
    // its memory must then match the stepped window's memory byte for byte.
    HeadlessSession tool(programs.toStdString());
    ASSERT_TRUE(tool.Open(project).opened);
    ASSERT_TRUE(tool.session.Run().Start());
    tool.session.Run().AdvanceTo(stepped);
    EXPECT_EQ(Dump(window.Session().Bench().memory), Dump(tool.session.Bench().memory));

    // Play goes on on wall time, the next Play stops.
    window.Action("Simulate")->trigger();
    EXPECT_FALSE(window.Run().Paused());
    EXPECT_FALSE(window.Action("Pause")->isChecked());
    // Run time passing 150 ms shows that Play resumed on the wall clock after the stepped instant.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.Run().NowMs() > 150.0; }, 5000));
    // The Pause switch stands the run still and lets it go on.
    window.Action("Pause")->trigger();
    EXPECT_TRUE(window.Run().Paused());
    window.Action("Pause")->trigger();
    EXPECT_FALSE(window.Run().Paused());
    EXPECT_FALSE(window.Action("Pause")->isChecked());
    window.Action("Simulate")->trigger();
    EXPECT_FALSE(window.Session().Run().Running());
    EXPECT_EQ(window.StatusMode(), "Dev");
}

// A designer whose pages are built here.
class RunTest : public ::testing::Test {
protected:
    // Adds the page to the current project and tells the project its pages changed before any
    // block is placed; the returned builder works on the page that the project now owns.
    test::DiagramBuilder AddPage(const std::string& name) {
        auto page = std::make_unique<TatDiagram>();
        page->SetFCName(name);
        TatDiagram& added = window.CurrentProject().AddPage(std::move(page));
        window.CurrentProject().OnPagesChanged();
        return test::DiagramBuilder(added, window.Session().Bench().environment);
    }
    // The next message boxes' texts, each answered with OK.
    void Collect(int count) {
        // The handler arms the answer for the following box before accepting this one, so boxes
        // opened one after another are each answered; Collect(2) records two texts in order.
        test::AnswerNextModal<QMessageBox>([this, count](QMessageBox& box) {
            shown << box.text();
            if (count > 1) {
                Collect(count - 1);
            }
            box.accept();
        });
    }

    // The window on screen with its simulation running.
    void RunOnScreen() {
        // A fixed size and a shown window give the canvas real pixels for clicks and grabs.
        window.resize(1000, 700);
        window.show();
        window.Action("Simulate")->trigger();
        ASSERT_TRUE(window.Session().Run().Running());
    }
    // Double-clicks the centre of the block's pixel rectangle at the page's zoom, shifted by the
    // canvas origin into widget coordinates.
    void DoubleClick(const TCustomDiagramBlock& block) {
        DiagramCanvas& canvas = *window.Tabs().ActiveCanvas();
        const PixelRect r = BlockPixelRect(block, canvas.Page().Zoom);
        QTest::mouseDClick(&canvas, Qt::LeftButton, {},
                           canvas.Origin() +
                               QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    }

    TFormMain window{QCoreApplication::applicationDirPath().toStdString()};
    QStringList shown;
};

TEST_F(RunTest, DoubleClickTogglesABitInputAndItsLinkTurnsGreen) {
    test::DiagramBuilder page = AddPage("LAMP");
    auto& in = page.Io<TbIN>("I0.0", 20, 20);
    auto& out = page.Io<TbOUT>("Q0.0", 200, 20);
    page.Link(in, 0, out, 0);
    RunOnScreen();
    DoubleClick(in);
    // The wait gives the running scans time to carry the toggled input through to Q0.0.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return window.Session().Bench().memory.ReadBit("Q0.0").value; }, 3000));
    // The page's only link, from the input to the lamp, must turn green with pen width 2 once it
    // carries a true value.
    const TDiagramSideLine& link = window.Tabs().ActiveDiagram()->Link(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return link.PenColor == kLinkGreen; }, 3000));
    EXPECT_EQ(link.PenWidth, 2);
    window.Action("Simulate")->trigger();
}

TEST_F(RunTest, DoubleClickOnANumericInputWritesWhatIsTyped) {
    test::DiagramBuilder page = AddPage("SETPOINT");
    auto& in = page.Io<TiIN>("MW10", 20, 20);
    RunOnScreen();
    DoubleClick(in);
    QLineEdit& editor = window.Tabs().ActiveCanvas()->InPlace();
    ASSERT_TRUE(editor.isVisible());
    EXPECT_EQ(editor.text(), "0") << "the editor opens with the value";
    // Selecting all first makes the typed text replace the shown value instead of adding to it.
    editor.selectAll();
    QTest::keyClicks(&editor, "-42");
    QTest::keyClick(&editor, Qt::Key_Return);
    EXPECT_EQ(window.Session().Bench().memory.ReadSigned("MW10").value, -42);
    window.Action("Simulate")->trigger();
}

// Whether the canvas shows the controller mark's fill colour anywhere above `block`.
bool ShowsControllerMark(DiagramCanvas& canvas, const TCustomDiagramBlock& block) {
    const QImage image = canvas.grab().toImage();
    const PixelRect r = BlockPixelRect(block, canvas.Page().Zoom);
    const QPoint origin = canvas.Origin();
    // Scans a strip 20 pixels tall just above the block, from its left edge to 20 pixels past its
    // right edge.
    for (int y = origin.y() + r.top - 20; y < origin.y() + r.top; ++y) {
        for (int x = origin.x() + r.left; x < origin.x() + r.right + 20; ++x) {
            // Pixels of the grabbed image carry an alpha byte, so the fill colour is compared with
            // full opacity OR'd in.
            if (image.pixel(x, y) == (0xFF000000u | kControllerMarkFill)) {
                return true;
            }
        }
    }
    return false;
}

// A product the controller's 32 bits cannot hold: the memo says so once, the block carries the
// mark while the simulation runs.
TEST_F(RunTest, ControllerDivergenceIsToldInTheMemoAndMarked) {
    test::DiagramBuilder page = AddPage("WIDE");
    auto& product = page.Add<TiMULL>(150, 40);
    // Both factors are 65536, so the true product is 65536 * 65536 = 4294967296, one past the
    // largest value 32 bits hold; the test expects 0 as the controller's result.
    page.Link(page.Io<TiIN>("65536", 20, 40), 0, product, 0);
    page.Link(page.Io<TiIN>("65536", 20, 100), 0, product, 1);
    auto& convert = page.Add<TINT_TO_FLT>(300, 40);
    page.Link(product, 2, convert, 0);
    page.Link(convert, 1, page.Io<TrOUT>("MD0", 450, 40), 0);
    RunOnScreen();
    window.Action("Pause")->trigger();
    // Three scans run, yet the warning must appear only once.
    for (int step = 0; step < 3; ++step) {
        window.Action("Step")->trigger();
    }
    const QString memo = window.Memo().toPlainText();
    EXPECT_EQ(memo.count("warning: WIDE/WIDE_iMULL1 at t="), 1) << memo.toStdString();
    EXPECT_TRUE(memo.contains(": simulation 4294967296, controller 0")) << memo.toStdString();
    EXPECT_TRUE(memo.contains("WIDE/WIDE_INT_TO_FLT1")) << memo.toStdString();
    DiagramCanvas& canvas = *window.Tabs().ActiveCanvas();
    EXPECT_TRUE(ShowsControllerMark(canvas, product));
    const PixelRect r = BlockPixelRect(product, canvas.Page().Zoom);
    const QPoint inside = canvas.Origin() + QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    // A tooltip help event at the block's centre makes the canvas show its tooltip, which must
    // repeat the divergence.
    QHelpEvent help(QEvent::ToolTip, inside, canvas.mapToGlobal(inside));
    QApplication::sendEvent(&canvas, &help);
    EXPECT_EQ(QToolTip::text(), "On the controller: simulation 4294967296, controller 0");
    window.Action("Simulate")->trigger(); // Play
    // After Play and then Stop, the mark must be gone from the canvas.
    window.Action("Simulate")->trigger(); // Stop
    EXPECT_FALSE(ShowsControllerMark(canvas, product));
}

// A sine's single-precision rounding: no mark and no warning while running; at the stop the memo
// notes the largest difference once.
TEST_F(RunTest, RoundingIsNotedInTheMemoAtTheStopWithoutAMark) {
    test::DiagramBuilder page = AddPage("SINE");
    auto& wave = page.Add<TpGEN>(150, 40);
    page.Link(page.Io<TiIN>("20", 20, 40), 0, wave, TpGEN::kSteps);
    page.Link(wave, TpGEN::kOut, page.Io<TrOUT>("MD0", 300, 40), 0);
    RunOnScreen();
    window.Action("Pause")->trigger();
    // Forty steps carry the sine through its rounding, and no warning or mark may appear while it
    // runs.
    for (int step = 0; step < 40; ++step) {
        window.Action("Step")->trigger();
    }
    EXPECT_FALSE(window.Memo().toPlainText().contains("SINE/"))
        << window.Memo().toPlainText().toStdString();
    EXPECT_FALSE(ShowsControllerMark(*window.Tabs().ActiveCanvas(), wave));
    window.Action("Simulate")->trigger(); // Play
    window.Action("Simulate")->trigger(); // Stop
    // Only after the stop does the memo carry the note, exactly once and with no warning.
    const QString memo = window.Memo().toPlainText();
    EXPECT_EQ(memo.count("note: SINE/SINE_pGEN1 at t="), 1) << memo.toStdString();
    EXPECT_FALSE(memo.contains("warning: SINE/")) << memo.toStdString();
}

// Forty PID blocks need more external memory than the controller has: Play says so in the memo.
TEST_F(RunTest, APlayOfAProgramTooBigForTheControllerWarnsInTheMemo) {
    test::DiagramBuilder page = AddPage("LOOPS");
    for (int loop = 0; loop < 40; ++loop) {
        // Eight blocks go to a row, 150 px apart, with rows 250 px apart: block 9 sits at (170,
        // 270), and the forty fill five rows.
        page.Add<TpPID>(20 + 150 * (loop % 8), 20 + 250 * (loop / 8));
    }
    RunOnScreen();
    const QString memo = window.Memo().toPlainText();
    EXPECT_TRUE(memo.contains(
        QRegularExpression("warning: the program needs about [0-9],[0-9]{3} bytes of the "
                           "controller's 2,000 bytes of memory")))
        << memo.toStdString();
    window.Action("Simulate")->trigger();
}

TEST_F(RunTest, SymbolGridShowsLiveValuesAndForcesThem) {
    test::DiagramBuilder page = AddPage("FORCE");
    auto& bit = page.Io<TbIN>("I0.0", 20, 20);
    auto& lamp = page.Io<TbOUT>("Q0.0", 200, 20);
    auto& number = page.Io<TiIN>("MW10", 20, 120);
    auto& copy = page.Io<TiOUT>("MW12", 200, 120);
    page.Link(bit, 0, lamp, 0);
    page.Link(number, 0, copy, 0);
    SymbolGrid& grid = window.SymbolGrid();
    QAbstractItemModel& model = *grid.model();
    // Writes to the grid's model directly: column 0 takes the address, 3 the type and 5 the modify
    // text, while column 4 is read back as the live value.
    const auto row = [&](int index, const char* address, const char* type, const char* modify) {
        model.setData(model.index(index, 0), address);
        model.setData(model.index(index, 3), type);
        model.setData(model.index(index, 5), modify);
    };
    row(0, "I0.0", "BOOL", "1");
    row(1, "Q0.0", "BOOL", "");
    row(2, "MW10", "INT", "-1234");
    row(3, "MW12", "INT", "");
    window.Action("Simulate")->trigger();
    ASSERT_TRUE(window.Session().Run().Running());
    const auto value = [&](int index) { return model.index(index, 4).data().toString(); };
    // Waiting until the lamp shows False makes sure values are live before the forced write.
    ASSERT_TRUE(QTest::qWaitFor([&] { return value(1) == "False"; }, 3000));
    // Modify All writes I0.0 = 1 and MW10 = -1234, and the run carries them through the links to
    // Q0.0 and MW12.
    grid.ModifyAllAction()->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return value(1) == "True" && value(3) == "-1234"; }, 3000))
        << value(1).toStdString() << " " << value(3).toStdString();
    window.Action("Simulate")->trigger();
    EXPECT_EQ(value(1), "") << "the values go with the stop";
}

// The display blocks of a running example reach the operator panel at their flush.
TEST_F(RunTest, TheTankExampleShowsItsStringAndNumberOnThePanel) {
    ASSERT_TRUE(window.Files().OpenProjectFile(kExamples / "tank" / "tank.prg"));
    window.ToolButton("Indicator")->trigger();
    ASSERT_TRUE(window.Tools().Panel().isVisible());
    window.Action("Simulate")->trigger();
    ASSERT_TRUE(window.Session().Run().Running());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return window.Tools().Panel().Line(0)->Text() == "Pump starts: 1  "; }, 5000))
        << window.Tools().Panel().Line(0)->Text();
    window.Action("Simulate")->trigger();
}

TEST_F(RunTest, AnAddressErrorRefusesTheStartOnItsPage) {
    test::DiagramBuilder good = AddPage("GOOD");
    good.Io<TbIN>("I0.0", 20, 20);
    test::DiagramBuilder bad = AddPage("BAD");
    // Q99.9 gives the second page the address error, while the first page has none.
    bad.Io<TbOUT>("Q99.9", 20, 20);
    // Starting from the first page makes the switch to the offending page visible.
    window.Tabs().setCurrentIndex(0);
    Collect(1);
    window.Action("Simulate")->trigger();
    EXPECT_FALSE(window.Session().Run().Running());
    EXPECT_EQ(shown, QStringList{kBitCheckMessage});
    EXPECT_EQ(window.Tabs().currentIndex(), 1) << "the offending page comes to the front";
}

TEST_F(RunTest, AnOverflowStopsWithBothMessagesAndTheWindowEditsAgain) {
    test::DiagramBuilder page = AddPage("HOT");
    // One input feeds both factors, so the product is 3e38 squared, which is 9e76.
    auto& big = page.Io<TrIN>("3e38", 20, 20);
    auto& times = page.Add<TrMULL>(150, 20);
    auto& out = page.Io<TrOUT>("MD0", 300, 20);
    page.Link(big, 0, times, 0);
    page.Link(big, 0, times, 1);
    page.Link(times, 2, out, 0);
    // Two boxes are expected: the fixed stop message and a second one that is not empty.
    Collect(2);
    window.Action("Simulate")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.size() == 2; }, 5000));
    EXPECT_EQ(shown[0], "Simulation error and will be stop!");
    EXPECT_FALSE(shown[1].isEmpty());
    EXPECT_FALSE(window.Session().Run().Running());
    EXPECT_EQ(window.StatusMode(), "Dev");
}

} // namespace
} // namespace vexa
