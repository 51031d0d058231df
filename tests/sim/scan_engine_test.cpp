/*
 * Checks the scan engine run in virtual time through the test project. Values flow along links
 * within a scan in block order, and start-up pages run once after memory is cleared. The address
 * check refuses a start or stops a run after an edit, and a fault stops the run with a title and a
 * detail. EN gates numeric outputs. Links show boolean states while running and return to their
 * plain look at stop. Pages tied to timed events scan at their rates, and progress follows the
 * active page.
 */
#include "arithmetic_blocks.h"
#include "block_test_support.h"
#include "diagram_builder.h"
#include "gates.h"
#include "numeric_blocks.h"
#include "scan_engine.h"
#include "test_project.h"
#include "virtual_time.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace vexa {
namespace {

using test::DiagramBuilder;

using Project = test::TestProject;

// Constant 7 through a move into MW0, placed forwards or backwards.
void BuildChain(Project& project, bool forwards) {
    // The source, move and sink sit at x 0, 100, 200, or mirrored when forwards is false; only
    // their placement differs.
    DiagramBuilder page = project.AddPage("MAIN", FreeCycle);
    const double in = forwards ? 0 : 200;
    const double out = forwards ? 200 : 0;
    auto& source = page.Io<TiIN>("7", in, 0);
    auto& move = page.Add<TiMOVE>(100, 0);
    auto& sink = page.Io<TiOUT>("MW0", out, 0);
    page.Link(source, 0, move, 0);
    page.Link(move, 1, sink, 0);
}

TEST(ScanEngine, ValuesMoveRightAfterEachBlockAndFeedbackWaitsAScan) {
    for (bool forwards : {true, false}) {
        Project project;
        BuildChain(project, forwards);
        ASSERT_TRUE(project.driver.Start());
        std::vector<std::int64_t> seen;
        for (int scan = 1; scan <= 3; ++scan) {
            // A free-cycle page scans every 10 ms, so each step runs one more scan.
            project.driver.AdvanceTo(scan * 10);
            seen.push_back(project.Word("MW0"));
        }
        // With the chain placed right to left, the sink and the move run before the block feeding
        // them, so each link carries its value one scan late and 7 reaches MW0 on the third scan.
        EXPECT_EQ(seen, forwards ? std::vector<std::int64_t>({7, 7, 7})
                                 : std::vector<std::int64_t>({0, 0, 7}));
    }
}

TEST(ScanEngine, StartUpFunctionsRunOnceAfterMemoryIsCleared) {
    Project project;
    DiagramBuilder startup = project.AddPage("INIT", StartUp);
    auto& counter = startup.Io<TiIN>("MW2", 0, 0);
    auto& one = startup.Io<TiIN>("1", 0, 40);
    auto& add = startup.Add<TiADD>(100, 0);
    auto& store = startup.Io<TiOUT>("MW2", 200, 0);
    startup.Link(counter, 0, add, 0);
    startup.Link(one, 0, add, 1);
    startup.Link(add, 2, store, 0);

    for (int run = 0; run < 2; ++run) {
        // MW2 is preset to 40 before each start; reading 1 afterwards shows the start cleared
        // memory before the start-up page added 1, and 1000 ms later shows it ran only once.
        project.bench.memory.WriteInteger("MW2", 40);
        ASSERT_TRUE(project.driver.Start());
        // The clock carries on across runs, so the target is taken from the current time.
        project.driver.AdvanceTo(project.clock.Ms() + 1000);
        EXPECT_EQ(project.Word("MW2"), 1);
        project.engine.StopSimulation();
    }
}

// An edit while running (an undo, a paste) that puts in an address the start would refuse stops
// the run before that address is ever executed, with the start's refusal.
// The edit alone, and the edit followed by a new function, which makes every page compile anew.
TEST(ScanEngine, AnEditWhileRunningThatTheStartWouldRefuseStopsTheRun) {
    for (const bool thenNewFunction : {false, true}) {
        SCOPED_TRACE(thenNewFunction ? "then a new function" : "the edit alone");
        Project project;
        project.AddPage("OK", FreeCycle).Io<TbIN>("I0.0", 0, 0);
        DiagramBuilder edited = project.AddPage("EDITED", FreeCycle);
        auto& out = edited.Io<TbOUT>("Q0.0", 0, 100);
        ASSERT_TRUE(project.driver.Start());
        project.driver.AdvanceTo(project.clock.Ms() + 50);
        ASSERT_TRUE(project.engine.SimulationRunning());

        // Q50.0 is an address the start would refuse; the edit marks the page changed so the
        // engine checks it again before its next scan.
        out.StrAddress = "Q50.0";
        project.pages[1]->Changed();
        if (thenNewFunction) {
            project.AddPage("NEW", FreeCycle);
        }
        project.driver.AdvanceTo(project.clock.Ms() + 50);
        EXPECT_FALSE(project.engine.SimulationRunning());
        ASSERT_EQ(project.refusals.size(), 1u);
        EXPECT_EQ(project.refusals[0].first, kBitCheckMessage);
        EXPECT_EQ(project.refusals[0].second, 1u);
        // The refusal names page 1 and makes it the active page, both with and without a new page
        // that recompiles every page.
        EXPECT_EQ(project.engine.ActivePage(), 1u);
    }
}

TEST(ScanEngine, RefusedStartNamesTheBlockKindAndPage) {
    Project project;
    project.AddPage("OK", FreeCycle).Io<TbIN>("I0.0", 0, 0);
    DiagramBuilder bad = project.AddPage("BAD", FreeCycle);
    auto& wrong = bad.Io<TiOUT>("QW48", 0, 0);
    bad.Io<TbOUT>("Q50.0", 0, 100);

    // Page BAD holds two addresses the start would refuse, yet only one refusal is reported, for
    // the integer block.
    EXPECT_FALSE(project.driver.Start());
    ASSERT_EQ(project.refusals.size(), 1u);
    EXPECT_EQ(project.refusals[0].first, kIntegerCheckMessage);
    EXPECT_EQ(project.refusals[0].second, 1u);
    EXPECT_EQ(project.engine.ActivePage(), 1u);
    EXPECT_FALSE(project.engine.SimulationRunning());
    // A refused start leaves the blocks out of run mode.
    EXPECT_EQ(wrong.RunMode, 0);

    // The word blocks take no part in the check.
    wrong.StrAddress = "QW0";
    // Block 1 is the Q50.0 output; with it gone and the word address corrected, the start passes
    // despite the nonsense word block.
    project.pages[1]->DeleteBlock(project.pages[1]->Block(1));
    bad.Io<TwOUT>("nonsense", 0, 100);
    EXPECT_TRUE(project.driver.Start());
    EXPECT_EQ(wrong.RunMode, 1);
}

TEST(ScanEngine, FaultStopsTheSimulationWithBothMessages) {
    Project project;
    DiagramBuilder page = project.AddPage("MAIN", FreeCycle);
    auto& big = page.Io<TrIN>("3e9", 0, 0);
    auto& convert = page.Add<TFLT_TO_INT>(100, 0);
    auto& sink = page.Io<TiOUT>("MD0", 200, 0);
    page.Link(big, 0, convert, 0);
    page.Link(convert, 1, sink, 0);

    ASSERT_TRUE(project.driver.Start());
    // Converting 3e9 raises integer overflow in the first scan, so the advance reports failure.
    EXPECT_FALSE(project.driver.AdvanceTo(100));
    ASSERT_EQ(project.errors.size(), 1u);
    EXPECT_EQ(project.errors[0].first, "Simulation error and will be stop!");
    EXPECT_EQ(project.errors[0].second, "Integer overflow");
    EXPECT_FALSE(project.engine.SimulationRunning());
    // The stop takes the blocks out of run mode, as it does at an ordinary stop.
    EXPECT_EQ(sink.RunMode, 0);
}

TEST(ScanEngine, ErrorDuringTheCheckIsAnApplicationError) {
    Project project;
    // An address the check itself cannot handle gives an application error instead of a refusal.
    project.AddPage("MAIN", FreeCycle).Io<TbIN>("I99999999999.0", 0, 0);
    EXPECT_FALSE(project.driver.Start());
    ASSERT_EQ(project.errors.size(), 1u);
    EXPECT_EQ(project.errors[0].first, "Application error!");
}

TEST(ScanEngine, ENOGatesTheNumericOutputs) {
    Project project;
    DiagramBuilder page = project.AddPage("MAIN", FreeCycle);
    auto& enable = page.Io<TbIN>("I0.0", 0, 0);
    auto& value = page.Io<TiIN>("5", 0, 40);
    auto& add = page.Add<TiADD>(100, 0);
    add.SetEN(true);
    auto& sink = page.Io<TiOUT>("MW4", 200, 0);
    page.Link(value, 0, add, 0);
    page.Link(value, 0, add, 1);
    // Pin 3 of the adder is its EN input; I0.0 starts false, so the adder is disabled.
    page.Link(enable, 0, add, 3);
    page.Link(add, 2, sink, 0);

    ASSERT_TRUE(project.driver.Start());
    // Written after Start, so the start's memory clear does not wipe it.
    project.bench.memory.WriteInteger("MW4", 99);
    project.driver.AdvanceTo(50);
    EXPECT_EQ(project.Word("MW4"), 99); // disabled: memory kept
    EXPECT_FALSE(sink.InputEnabled);
    // The disabled sink's pin shows the kept memory value as a 32-bit signed integer.
    EXPECT_EQ(sink.Pins()[0].AnchorValue, PinValue::Integer(99, IntWidth::S32));

    project.bench.memory.WriteBit("I0.0", true);
    project.driver.AdvanceTo(60);
    // With EN true, the adder gives 5 + 5 = 10 on the next scan.
    EXPECT_EQ(project.Word("MW4"), 10);
}

TEST(ScanEngine, LinksShowBooleanStatesAndTurnBlackAtStop) {
    Project project;
    DiagramBuilder page = project.AddPage("MAIN", FreeCycle);
    auto& bit = page.Io<TbIN>("I0.0", 0, 0);
    auto& gate = page.Add<TbAND>(100, 0);
    auto& number = page.Io<TiIN>("3", 0, 100);
    auto& sink = page.Io<TiOUT>("MW0", 100, 100);
    page.Link(bit, 0, gate, 1);
    page.Link(number, 0, sink, 0);
    TDiagramSideLine& boolean = project.pages[0]->Link(0);
    TDiagramSideLine& integer = project.pages[0]->Link(1);

    ASSERT_TRUE(project.driver.Start());
    project.driver.AdvanceTo(10);
    EXPECT_EQ(boolean.PenColor, kLinkBlack);
    EXPECT_EQ(boolean.PenWidth, 2);
    EXPECT_EQ(integer.PenWidth, 1);
    // While running, links cannot be resized, rotated or selected.
    EXPECT_EQ(boolean.Restrictions, crNoResize | crNoRotation | crNoSelect);
    project.bench.memory.WriteBit("I0.0", true);
    project.driver.AdvanceTo(20);
    EXPECT_EQ(boolean.PenColor, kLinkGreen);
    EXPECT_EQ(boolean.PenWidth, 2);

    // Stopping returns every link to black, width 1, no restrictions, and takes blocks out of run
    // mode.
    project.engine.StopSimulation();
    EXPECT_EQ(boolean.PenColor, kLinkBlack);
    EXPECT_EQ(boolean.PenWidth, 1);
    EXPECT_EQ(boolean.Restrictions, 0u);
    EXPECT_EQ(gate.RunMode, 0);
}

// A scan writes a link's look only when it changed, and a link drawn from an input pin takes
// the look of that pin: a restart must show every link again, whatever it showed before.
TEST(ScanEngine, LinksDrawnEitherWayShowTheirLookAgainAfterARestart) {
    Project project;
    DiagramBuilder page = project.AddPage("MAIN", FreeCycle);
    auto& bit = page.Io<TbIN>("M0.0", 0, 0);
    auto& lamp = page.Io<TbOUT>("Q0.0", 100, 0);
    auto& other = page.Io<TbOUT>("Q0.1", 100, 50);
    page.Link(bit, 0, lamp, 0);
    page.Link(other, 0, bit, 0); // drawn from the input
    const TDiagramSideLine* links[] = {&project.pages[0]->Link(0), &project.pages[0]->Link(1)};

    // Each run starts on a cleared memory, with the look the last one ended with.
    const std::pair<double, bool> steps[] = {{10, false}, {20, true}, {30, false}};
    // The second run starts after a stop that reset every link and after run 0 ended with M0.0
    // false, so a look written only on change must still be shown again.
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(project.run.Start());
        for (const auto& [ms, on] : steps) {
            // M0.0 is written before each advance, since each run starts on cleared memory.
            project.bench.memory.WriteBit("M0.0", on);
            project.run.AdvanceTo(ms);
            for (const TDiagramSideLine* link : links) {
                // Both links follow M0.0, including the one drawn from the output pin into the
                // input.
                EXPECT_EQ(link->PenColor, on ? kLinkGreen : kLinkBlack) << run << " at " << ms;
                EXPECT_EQ(link->PenWidth, 2);
                EXPECT_EQ(link->Restrictions, crNoResize | crNoRotation | crNoSelect);
            }
        }
        project.run.Stop();
    }
}

TEST(ScanEngine, OneOutputFeedsAnyNumberOfInputs) {
    Project project;
    DiagramBuilder page = project.AddPage("MAIN", FreeCycle);
    auto& source = page.Io<TiIN>("9", 0, 0);
    for (int i = 0; i < 40; ++i) {
        // Forty sinks on one source output; each MB byte must receive 9 in the same scan.
        page.Link(source, 0, page.Io<TiOUT>("MB" + std::to_string(i), 100, i * 30.0), 0);
    }
    ASSERT_TRUE(project.driver.Start());
    project.driver.AdvanceTo(10);
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(project.Word(("MB" + std::to_string(i)).c_str()), 9);
    }
}

TEST(VirtualTime, EventsRunAtTheirRatesInOrder) {
    Project project;
    std::vector<std::string> scans;
    project.AddPage("FREE", FreeCycle);
    project.AddPage("T100", Every100ms);
    project.AddPage("T1S", Every1s);
    project.AddPage("INIT", StartUp);
    const Subscription scanned =
        project.run.Scanned.Subscribe([&](TatDiagram& page) { scans.push_back(page.FCName()); });
    ASSERT_TRUE(project.driver.Start());
    project.driver.AdvanceTo(1000);
    std::map<std::string, int> counts;
    for (const auto& name : scans) {
        ++counts[name];
    }
    EXPECT_EQ(counts["INIT"], 1);
    // In 1000 ms the free cycle scans 100 times at 10 ms, the 100 ms page 10 times, the 1 s page
    // once and the start-up page once.
    EXPECT_EQ(counts["FREE"], 100);
    EXPECT_EQ(counts["T100"], 10);
    EXPECT_EQ(counts["T1S"], 1);
    // At 1000 ms all three fall due: free cycle, then 100 ms, then 1 s.
    const std::vector<std::string> last(scans.end() - 3, scans.end());
    EXPECT_EQ(last, (std::vector<std::string>{"FREE", "T100", "T1S"}));
    EXPECT_EQ(project.clock.Ms(), 1000);
}

TEST(VirtualTime, ProgressAdvancesOnTheActivePageOnly) {
    Project project;
    project.AddPage("FREE", FreeCycle);
    project.AddPage("SLOW", Every1s);
    project.engine.SetActivePage(1);
    ASSERT_TRUE(project.driver.Start());
    project.driver.AdvanceTo(3000);
    // Page 1 is a 1 s page, so three scans up to 3000 ms give 30.
    EXPECT_EQ(project.engine.Progress(), 30);
    project.engine.SetActivePage(0);
    project.driver.AdvanceTo(3000 + 7 * 10);
    // After switching to page 0, seven 10 ms scans bring progress to 100, and the eighth shows 0.
    EXPECT_EQ(project.engine.Progress(), 100);
    project.driver.AdvanceTo(3000 + 8 * 10);
    EXPECT_EQ(project.engine.Progress(), 0);
}

} // namespace
} // namespace vexa
