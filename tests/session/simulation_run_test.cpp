#include "arithmetic_blocks.h"
#include "block_test_support.h"
#include "diagram_builder.h"
#include "numeric_blocks.h"
#include "osc_pen.h"
#include "simulation_run.h"

#include <gtest/gtest.h>

namespace vexa {
namespace {

class FakeWall : public WallClock {
public:
    double NowMs() const override { return ms; }
    double ms = 1000.0;
};

// A free-cycle page that counts its scans in MW0, run on a wall clock the test moves.
struct WallRun {
    test::BlockBench bench;
    VirtualClock clock;
    FakeWall wall;
    TatDiagram page;
    SimulationRun run{bench.memory, clock, &wall};

    WallRun() {
        bench.environment.clock = &clock;
        page.SetFCName("COUNT");
        page.SetFCTypes(FreeCycle);
        test::DiagramBuilder builder(page, bench.environment);
        auto& add = builder.Add<TiADD>(100, 0);
        builder.Link(builder.Io<TiIN>("MW0", 0, 0), 0, add, 0);
        builder.Link(builder.Io<TiIN>("1", 0, 40), 0, add, 1);
        builder.Link(add, 2, builder.Io<TiOUT>("MW0", 200, 0), 0);
        builder.Link(add, 2, builder.Add<TOscPen>(200, 60), 0);
        run.Engine().SetPages({&page});
    }
    std::int64_t Scans() const { return bench.memory.ReadSigned("MW0").value; }
};

// Play follows the wall clock, Pause freezes the run where the wall clock stood, Step moves one
// instant of the 10 ms grid, Play goes on from there: the free cycle runs at 10, 20, 30 ms...
TEST(SimulationRun, PlayPauseAndStepFollowTheWallClock) {
    using Change = SimulationRun::Change;
    WallRun w;
    std::vector<Change> changes;
    const Subscription state =
        w.run.StateChanged.Subscribe([&](Change change) { changes.push_back(change); });
    ASSERT_TRUE(w.run.Start());
    EXPECT_EQ(w.run.UntilNext(), 10.0);
    w.wall.ms += 35;
    EXPECT_EQ(w.run.Wake(), 5.0) << "the next free cycle is due at 40 ms";
    EXPECT_EQ(w.Scans(), 3);

    w.wall.ms += 22;
    w.run.Pause();
    EXPECT_TRUE(w.run.Paused());
    EXPECT_EQ(w.Scans(), 5);
    w.wall.ms += 1000;
    EXPECT_LT(w.run.Wake(), 0.0) << "a paused run has nothing to wake for";
    EXPECT_EQ(w.Scans(), 5);
    w.run.Step();
    EXPECT_EQ(w.Scans(), 6);
    EXPECT_EQ(w.run.NowMs(), 60.0);

    w.run.Resume();
    w.wall.ms += 20;
    EXPECT_EQ(w.run.NowMs(), 80.0);
    w.run.Wake();
    EXPECT_EQ(w.Scans(), 8);

    w.run.Stop();
    EXPECT_FALSE(w.run.Running());
    EXPECT_LT(w.run.Wake(), 0.0);
    EXPECT_EQ(changes, (std::vector<Change>{Change::Started, Change::Paused, Change::Resumed,
                                            Change::Stopped}));
}

// The pens' record of a run stays after its stop, for an export, until the next start.
TEST(SimulationRun, ThePensRecordLastsUntilTheNextStart) {
    WallRun w;
    ASSERT_TRUE(w.run.Start());
    w.run.AdvanceTo(100);
    w.run.Stop();
    EXPECT_EQ(w.run.Trace().RowCount(), 4u) << "a sample every 25 ms";
    ASSERT_TRUE(w.run.Start());
    EXPECT_EQ(w.run.Trace().RowCount(), 0u);
}

// Stepped from its start, a run leaves what a run moved by the command line leaves.
TEST(SimulationRun, SteppingEqualsAdvancing) {
    WallRun stepped;
    ASSERT_TRUE(stepped.run.Start());
    stepped.run.Pause();
    for (int step = 0; step < 25; ++step) {
        stepped.run.Step();
    }
    WallRun advanced;
    ASSERT_TRUE(advanced.run.Start());
    advanced.run.AdvanceTo(250);
    EXPECT_EQ(stepped.Scans(), 25);
    EXPECT_EQ(advanced.Scans(), stepped.Scans());
}

} // namespace
} // namespace vexa
