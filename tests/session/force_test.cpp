#include "address_blocks.h"
#include "block_test_support.h"
#include "diagram_builder.h"
#include "fault.h"
#include "numeric_blocks.h"
#include "simulation_run.h"

#include <gtest/gtest.h>

namespace vexa {
namespace {

// A free-cycle page that copies I0.0 to Q0.0 and MW2 to MW4 at every scan.
struct CopyRun {
    test::BlockBench bench;
    VirtualClock clock;
    TatDiagram page;
    SimulationRun run{bench.memory, clock};
    int forcesTold = 0;
    Subscription told = run.ForcesChanged.Subscribe([this] { ++forcesTold; });

    CopyRun() {
        bench.environment.clock = &clock;
        page.SetFCName("COPY");
        page.SetFCTypes(FreeCycle);
        test::DiagramBuilder builder(page, bench.environment);
        builder.Link(builder.Io<TbIN>("I0.0", 0, 0), 0, builder.Io<TbOUT>("Q0.0", 100, 0), 0);
        builder.Link(builder.Io<TiIN>("MW2", 0, 40), 0, builder.Io<TiOUT>("MW4", 100, 40), 0);
        run.Engine().SetPages({&page});
    }
    Target Named(const std::string& text) { return ParseTarget(text, bench.symbols, bench.memory); }
    bool Bit(const char* address) const { return bench.memory.ReadBit(address).value; }
    double Ms() const { return clock.Ms(); }
};

TEST(Force, AForcedOutputHoldsAgainstTheProgramUntilReleased) {
    CopyRun c;
    EXPECT_FALSE(c.run.Force(c.Named("Q0.0"), "1")) << "nothing is forced without a run";
    ASSERT_TRUE(c.run.Start());
    ASSERT_TRUE(c.run.Force(c.Named("Q0.0"), "1"));
    EXPECT_EQ(c.forcesTold, 1);
    for (int scan = 1; scan <= 1000; ++scan) {
        c.run.AdvanceTo(c.Ms() + SimulationRun::kStepMs);
        ASSERT_TRUE(c.Bit("Q0.0")) << "scan " << scan;
    }
    EXPECT_EQ(c.run.Forced().Count(), 1U);
    EXPECT_TRUE(c.run.Forced().Holds(c.Named("Q0.0")));

    // Let go, the output shows what the program wrote last, and writes at the next scan.
    ASSERT_TRUE(c.run.Release(c.Named("Q0.0")));
    EXPECT_FALSE(c.Bit("Q0.0"));
    c.run.Write(c.Named("I0.0"), "1");
    c.run.AdvanceTo(c.Ms() + SimulationRun::kStepMs);
    EXPECT_TRUE(c.Bit("Q0.0"));
    EXPECT_FALSE(c.run.Release(c.Named("Q0.0")));
}

// A forced input is what the program reads, whatever is written to it from outside; let go, it
// takes what was last written meanwhile.
TEST(Force, AForcedInputIsWhatTheProgramReads) {
    CopyRun c;
    ASSERT_TRUE(c.run.Start());
    c.run.Force(c.Named("I0.0"), "True");
    c.run.HoldKey("I0.0", false);
    c.run.AdvanceTo(c.Ms() + SimulationRun::kStepMs);
    EXPECT_TRUE(c.Bit("Q0.0"));
    c.run.HoldKey("I0.0", true);
    c.run.HoldKey("I0.0", false);
    c.run.Release(c.Named("I0.0"));
    EXPECT_FALSE(c.Bit("I0.0"));
    c.run.AdvanceTo(c.Ms() + SimulationRun::kStepMs);
    EXPECT_FALSE(c.Bit("Q0.0"));
}

TEST(Force, NumbersHoldWholeAndBitsOfThemOverlap) {
    CopyRun c;
    ASSERT_TRUE(c.run.Start());
    c.run.Write(c.Named("MW2"), "7");
    c.run.Force(c.Named("MW4"), "-300");
    c.run.AdvanceTo(c.Ms() + SimulationRun::kStepMs);
    EXPECT_EQ(c.bench.memory.ReadSigned("MW4").value, -300);
    // A bit of the word forced on top wins on its bit; releasing the bit releases the word.
    c.run.Force(c.Named("M4.0"), "1");
    c.run.AdvanceTo(c.Ms() + SimulationRun::kStepMs);
    EXPECT_EQ(c.bench.memory.ReadSigned("MW4").value, -299);
    EXPECT_EQ(c.run.Forced().Count(), 2U);
    EXPECT_TRUE(c.run.Release(c.Named("M4.0")));
    EXPECT_EQ(c.run.Forced().Count(), 0U);
    c.run.AdvanceTo(c.Ms() + SimulationRun::kStepMs);
    EXPECT_EQ(c.bench.memory.ReadSigned("MW4").value, 7);

    // A force on the same place replaces the old one.
    c.run.Force(c.Named("MW4"), "5");
    c.run.Force(c.Named("MW4"), "6");
    EXPECT_EQ(c.run.Forced().Count(), 1U);
    EXPECT_EQ(c.bench.memory.ReadSigned("MW4").value, 6);
}

TEST(Force, BadForcesChangeNothingAndNoneOutlivesTheRun) {
    CopyRun c;
    ASSERT_TRUE(c.run.Start());
    EXPECT_THROW(c.run.Force(c.Named("MW4"), "many"), Fault);
    EXPECT_THROW(c.run.Force(c.Named("5:INT"), "1"), TargetError);
    EXPECT_EQ(c.run.Forced().Count(), 0U);
    EXPECT_EQ(c.forcesTold, 0);

    c.run.Force(c.Named("Q0.0"), "1");
    c.run.Force(c.Named("MW4"), "9");
    c.run.Stop();
    EXPECT_EQ(c.run.Forced().Count(), 0U);
    EXPECT_FALSE(c.bench.memory.Held({Area::Q, 0, 1, 0xFF}));
    ASSERT_TRUE(c.run.Start());
    c.run.AdvanceTo(SimulationRun::kStepMs);
    EXPECT_FALSE(c.Bit("Q0.0"));
    EXPECT_EQ(c.bench.memory.ReadSigned("MW4").value, 0);
}

} // namespace
} // namespace vexa
