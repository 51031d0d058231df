/*
 * Tests that the simulation's timed ticks run the scans, pen sampling and symbol refresh at the
 * right instants and in the right order. The fixture builds a free-cycle page that raises MW0 by
 * one each scan, puts pen 2 on the sum, and connects a symbol table and oscilloscope buffers to
 * the engine. It records every published sample with its instant. Each test starts the driver and
 * advances simulated time, then checks samples, buffer slots and the shown Value cell. Stopping, a
 * faulting refresh and pages edited during a run are covered as well.
 */
#include "arithmetic_blocks.h"
#include "numeric_blocks.h"
#include "osc_pen.h"
#include "oscilloscope_buffers.h"
#include "simulation_ticks.h"
#include "test_project.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace vexa {
namespace {

// A free-cycle page that adds 1 to MW0 in every scan, with pen 2 on the sum; the symbol table
// watches MW0.
class SimulationTicksTest : public ::testing::Test {
protected:
    SimulationTicksTest() {
        test::DiagramBuilder page = project.AddPage("MAIN", FreeCycle);
        auto& count = page.Io<TiIN>("MW0", 0, 0);
        auto& one = page.Io<TiIN>("1", 0, 40);
        auto& add = page.Add<TiADD>(100, 0);
        auto& store = page.Io<TiOUT>("MW0", 200, 0);
        auto& pen = page.Add<TOscPen>(200, 60);
        // Pen number 2 lands in slot 1 of each received sample array but is looked up as 2 in
        // `buffers.At`, so slots are zero-based and pen numbers one-based.
        pen.PenIndex = 2;
        page.Link(count, 0, add, 0);
        page.Link(one, 0, add, 1);
        page.Link(add, 2, store, 0);
        // Output pin 2 of the add feeds both the store and the pen, so each sample carries the sum
        // just written to MW0.
        page.Link(add, 2, pen, 0);

        // Row 0 is the header row, so the first entry is row 1; `value()` reads this row back.
        symbols.SetCell(SymbolColumn::Address, 1, "MW0");
        symbols.SetCell(SymbolColumn::Type, 1, "INT");
        project.engine.SetSymbolTable(&symbols);
        project.engine.SetOscilloscope(&buffers);
        // Each sample notification is appended with its instant, in arrival order, for the tests
        // to inspect afterwards.
        sampled = project.run.Sampled.Subscribe(
            [this](double ms, const OscilloscopeBuffers::PenSamples& received) {
                samples.emplace_back(ms, received);
            });
    }

    SimulationTicks& ticks() { return project.driver.Ticks(); }
    const std::string& value() const { return symbols.Cell(SymbolColumn::Value, 1); }

    test::TestProject project;
    TextGrid symbols = MakeSymbolTable();
    OscilloscopeBuffers buffers;
    std::vector<std::pair<double, OscilloscopeBuffers::PenSamples>> samples;
    Subscription sampled;
};

TEST_F(SimulationTicksTest, SamplesEvery25msShowTheScansOfTheirInstant) {
    ASSERT_TRUE(project.driver.Start());
    project.driver.AdvanceTo(100);
    // Scans run every 10 ms, so at 50 and 100 ms the scan of that instant is already counted.
    const std::pair<double, double> expected[] = {{25, 2}, {50, 5}, {75, 7}, {100, 10}};
    ASSERT_EQ(samples.size(), std::size(expected));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const auto& [ms, received] = samples[i];
        EXPECT_EQ(ms, expected[i].first);
        EXPECT_EQ(received[1], expected[i].second) << "at " << ms << " ms";
        // Only pen 2 is on the page, so each other slot must stay empty.
        for (std::size_t pen : {0u, 2u, 3u, 4u, 5u, 6u, 7u}) {
            EXPECT_EQ(received[pen], std::nullopt) << "pen " << pen + 1;
        }
    }
    // The newest sample sits in the last slot and the first one, 2, three slots earlier, so each
    // sample shifts the buffer by one.
    EXPECT_EQ(buffers.At(2, OscilloscopeBuffers::kSampleCount - 1), 10.0);
    EXPECT_EQ(buffers.At(2, OscilloscopeBuffers::kSampleCount - 4), 2.0);
}

TEST_F(SimulationTicksTest, SymbolValuesRefreshEvery100msAfterTheScans) {
    ASSERT_TRUE(project.driver.Start());
    const std::pair<double, const char*> steps[] = {
        {99, ""}, {100, "10"}, {190, "10"}, {200, "20"}};
    for (const auto& [ms, shown] : steps) {
        project.driver.AdvanceTo(ms);
        EXPECT_EQ(value(), shown) << "at " << ms << " ms";
    }
}

TEST_F(SimulationTicksTest, NothingRunsWhileStopped) {
    ASSERT_TRUE(project.driver.Start());
    project.driver.AdvanceTo(100);
    project.engine.StopSimulation();
    const std::int64_t count = project.Word("MW0");
    for (TickKind kind : {TickKind::FreeCycle, TickKind::PenSampling, TickKind::SymbolRefresh}) {
        // Each tick kind is run by hand after the stop; none may scan, sample or refresh.
        ticks().Run(kind);
    }
    EXPECT_EQ(project.Word("MW0"), count);
    EXPECT_EQ(samples.size(), 4u);
    EXPECT_EQ(value(), "");
    // The stop also cleared what the run showed: the Value cell that read "10" is empty and the
    // newest buffer slot reads 0, while the four notifications already sent stay recorded.
    EXPECT_EQ(buffers.At(2, OscilloscopeBuffers::kSampleCount - 1), 0.0);
}

TEST_F(SimulationTicksTest, AFaultingRefreshStopsTheSimulationAfterThatInstantsScans) {
    // A byte number beyond 32 bits makes the refresh throw, so the first refresh, at 100 ms,
    // faults.
    symbols.SetCell(SymbolColumn::Address, 2, "MB99999999999");
    symbols.SetCell(SymbolColumn::Type, 2, "INT");
    ASSERT_TRUE(project.driver.Start());
    // AdvanceTo returns false because the run stops on the fault. The ten scans and the sampling
    // of the 100 ms instant ran before the faulting refresh, hence MW0 is 10 and the last sample
    // is at 100 ms.
    EXPECT_FALSE(project.driver.AdvanceTo(1000));
    EXPECT_EQ(project.errors,
              (std::vector<std::pair<std::string, std::string>>{
                  {kSimulationErrorMessage, "'99999999999' is not a valid integer value"}}));
    EXPECT_EQ(project.Word("MW0"), 10);
    EXPECT_EQ(samples.back().first, 100);
    EXPECT_FALSE(project.engine.SimulationRunning());
}

// The run finds the pens when it compiles a page. A timed page scans seldom, so edits between
// its scans (a pen added, a pen deleted, the page replaced) must reach the samples before it
// runs again, and a deleted pen must never be read.
TEST_F(SimulationTicksTest, SamplesFollowPensOfPagesEditedOrReplacedWhileRunning) {
    // This page scans only once per second, so it never scans within these 75 ms; pen edits must
    // reach the samples without a scan.
    test::DiagramBuilder slow = project.AddPage("SLOW", Every1s);
    ASSERT_TRUE(project.driver.Start());
    project.driver.AdvanceTo(20);
    // Pen 5 is added between the samples at 20 and 25 ms and deleted before 50 ms, so only the 25
    // ms sample carries it.
    auto& added = slow.Add<TOscPen>(0, 0);
    added.PenIndex = 5;
    project.driver.AdvanceTo(25);
    project.pages[1]->DeleteBlock(added);
    project.driver.AdvanceTo(70);

    auto replacement = std::make_unique<TatDiagram>();
    replacement->SetFCTypes(Every1s);
    test::DiagramBuilder(*replacement, project.bench.environment).Add<TOscPen>(0, 0).PenIndex = 6;
    // The engine gets the new page list before the move on the next line replaces the owning
    // pointer and destroys the old page.
    project.engine.SetPages({project.pages[0].get(), replacement.get()});
    project.pages[1] = std::move(replacement);
    project.driver.AdvanceTo(75);

    // Turns a sample into the one-based numbers of the pens that have a value, e.g. slots 1 and 4
    // filled give {2, 5}.
    const auto has = [](const OscilloscopeBuffers::PenSamples& received) {
        std::vector<int> pens;
        for (std::size_t pen = 0; pen < received.size(); ++pen) {
            if (received[pen]) {
                pens.push_back(static_cast<int>(pen) + 1);
            }
        }
        return pens;
    };
    ASSERT_EQ(samples.size(), 3u);
    EXPECT_EQ(has(samples[0].second), (std::vector<int>{2, 5}));
    EXPECT_EQ(has(samples[1].second), (std::vector<int>{2}));
    EXPECT_EQ(has(samples[2].second), (std::vector<int>{2, 6}));
    EXPECT_TRUE(project.errors.empty());
}

} // namespace
} // namespace vexa
