#include "arithmetic_blocks.h"
#include "bit_functions.h"
#include "counter.h"
#include "display_blocks.h"
#include "generator.h"
#include "numeric_blocks.h"
#include "scan_engine.h"
#include "test_project.h"
#include "timer.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace vexa {
namespace {

using test::DiagramBuilder;

// A free-cycle page built by `build`, run for `ms` with the panel's display strings `strings`;
// the warnings it gave, in order.
struct TwinRun {
    test::TestProject project;
    std::vector<std::string> warnings;
    Subscription diverged;

    TwinRun(const std::function<void(DiagramBuilder&)>& build, double ms,
            std::vector<std::string> strings = {}) {
        project.bench.display.strings = std::move(strings);
        DiagramBuilder page = project.AddPage("MAIN", FreeCycle);
        build(page);
        diverged = project.run.Diverged.Subscribe([this](const Divergence& divergence) {
            warnings.push_back(DivergenceWarning(divergence));
        });
        EXPECT_TRUE(project.driver.Start());
        project.driver.AdvanceTo(ms);
        EXPECT_TRUE(project.errors.empty());
    }
};

// Two integer constants into a binary block whose output goes on as `Next` builds it.
template <class Block>
Block& Binary(DiagramBuilder& page, const std::string& a, const std::string& b) {
    auto& block = page.Add<Block>(100, 0);
    page.Link(page.Io<TiIN>(a, 0, 0), 0, block, 0);
    page.Link(page.Io<TiIN>(b, 0, 40), 0, block, 1);
    return block;
}

void ToRealMemory(DiagramBuilder& page, TCustomDiagramBlock& from, int pin) {
    auto& convert = page.Add<TINT_TO_FLT>(200, 0);
    page.Link(from, pin, convert, 0);
    page.Link(convert, 1, page.Io<TrOUT>("MD0", 300, 0), 0);
}

TEST(ControllerTwin, WideIntegersAreFlaggedWithTheControllersValue) {
    struct Case {
        const char* name;
        std::function<void(DiagramBuilder&)> build;
        std::vector<std::string> warnings;
    };
    const std::vector<Case> cases = {
        {"product beyond 32 bits",
         [](DiagramBuilder& page) {
             ToRealMemory(page, Binary<TiMULL>(page, "65536", "65536"), 2);
         },
         {"warning: MAIN/MAIN_iMULL1 at t=10: simulation 4294967296, controller 0",
          "warning: MAIN/MAIN_INT_TO_FLT1 at t=10: simulation 4294967296.0, controller 0.0"}},
        {"sum into a real",
         [](DiagramBuilder& page) {
             ToRealMemory(page, Binary<TiADD>(page, "2147483647", "1"), 2);
         },
         {"warning: MAIN/MAIN_iADD1 at t=10: simulation 2147483648.0, controller -2147483648",
          "warning: MAIN/MAIN_INT_TO_FLT1 at t=10: simulation 2147483648.0, controller "
          "-2147483648.0"}},
        {"quotient of -2^31 by -1",
         [](DiagramBuilder& page) {
             ToRealMemory(page, Binary<TiDIV>(page, "-2147483648", "-1"), 2);
         },
         {"warning: MAIN/MAIN_iDIV1 at t=10: simulation 2147483648, controller -2147483648",
          "warning: MAIN/MAIN_INT_TO_FLT1 at t=10: simulation 2147483648.0, controller "
          "-2147483648.0"}},
        // A value that differs only on a pin nothing reads is no divergence.
        {"unlinked product",
         [](DiagramBuilder& page) { Binary<TiMULL>(page, "65536", "65536"); },
         {}},
        {"within 32 bits",
         [](DiagramBuilder& page) {
             ToRealMemory(page, Binary<TiSHL>(page, "1", "31"), 2);
             auto& quotient = Binary<TiDIV>(page, "-7", "2");
             page.Link(quotient, 2, page.Io<TiOUT>("MD4", 300, 40), 0);
         },
         {}},
    };
    for (const Case& c : cases) {
        TwinRun run(c.build, 50);
        EXPECT_EQ(run.warnings, c.warnings) << c.name;
    }
}

// A block whose values stood still is not run again, yet the first change reaching it is
// compared at once: from a pin (the first addition) and from another routine's member (the
// second).
TEST(ControllerTwin, ASteadyBlockIsComparedAgainAtTheFirstChange) {
    test::TestProject project;
    DiagramBuilder page = project.AddPage("MAIN", FreeCycle);
    auto& first = page.Add<TiADD>(100, 0);
    page.Link(page.Io<TiIN>("MD10", 0, 0), 0, first, 0);
    page.Link(page.Io<TiIN>("1", 0, 40), 0, first, 1);
    auto& second = page.Add<TiADD>(100, 100);
    page.Link(first, 2, second, 0);
    page.Link(page.Io<TiIN>("1", 0, 140), 0, second, 1);
    ToRealMemory(page, second, 2);
    std::vector<std::string> warnings;
    const Subscription diverged =
        project.run.Diverged.Subscribe([&warnings](const Divergence& divergence) {
            warnings.push_back(DivergenceWarning(divergence));
        });
    ASSERT_TRUE(project.driver.Start());
    project.bench.memory.WriteInteger("MD10", 5);
    project.driver.AdvanceTo(100);
    EXPECT_TRUE(warnings.empty());
    project.bench.memory.WriteInteger("MD10", 2147483646);
    project.driver.AdvanceTo(200);
    EXPECT_EQ(warnings,
              (std::vector<std::string>{
                  "warning: MAIN/MAIN_iADD2 at t=110: simulation 2147483648.0, controller "
                  "-2147483648",
                  "warning: MAIN/MAIN_INT_TO_FLT1 at t=110: simulation 2147483648.0, controller "
                  "-2147483648.0"}));
}

// Reals: the simulation's doubles count as the controller's floats once stored in single
// precision; a comparison that single precision turns round does not.
TEST(ControllerTwin, RealsDifferOnlyWhereSinglePrecisionKeepsTheDifference) {
    TwinRun run(
        [](DiagramBuilder& page) {
            auto& sum = page.Add<TrADD>(100, 0);
            page.Link(page.Io<TrIN>("0.1", 0, 0), 0, sum, 0);
            page.Link(page.Io<TrIN>("0.2", 0, 40), 0, sum, 1);
            page.Link(sum, 2, page.Io<TrOUT>("MD0", 300, 0), 0);
            auto& equal = page.Add<TrEQ>(200, 40);
            page.Link(sum, 2, equal, 0);
            page.Link(page.Io<TrIN>("0.3", 0, 80), 0, equal, 1);
            page.Link(equal, 2, page.Io<TbOUT>("M4.0", 300, 40), 0);
        },
        30);
    EXPECT_EQ(run.warnings, std::vector<std::string>{
                                "warning: MAIN/MAIN_rEQ1 at t=10: simulation 0, controller 1"});
}

// Blocks with state keep the controller's own state; the first divergence is told once, and the
// block carries the mark until the simulation stops.
TEST(ControllerTwin, StatefulBlocksKeepTheirOwnStateAndAreToldOnce) {
    TpGEN* generator = nullptr;
    TwinRun run(
        [&](DiagramBuilder& page) {
            generator = &page.Add<TpGEN>(100, 0);
            page.Link(page.Io<TiIN>("1", 0, 0), 0, *generator, TpGEN::kWave);
            page.Link(page.Io<TiIN>("10", 0, 40), 0, *generator, TpGEN::kSteps);
            page.Link(*generator, TpGEN::kOut, page.Io<TrOUT>("MD0", 300, 0), 0);
        },
        2000);
    ASSERT_EQ(run.warnings.size(), 1u);
    EXPECT_EQ(run.warnings[0].rfind("warning: MAIN/MAIN_pGEN1 at t=", 0), 0u) << run.warnings[0];
    EXPECT_EQ(generator->ControllerDifference.rfind("simulation ", 0), 0u);
    run.project.engine.StopSimulation();
    EXPECT_TRUE(generator->ControllerDifference.empty());
}

// Single-precision rounding carried along is told once, at the stop, measured against the
// signal's magnitude (a sine near its zero crossing); a sine whose float phase makes its period
// shorter on the controller warns.
TEST(ControllerTwin, RoundingIsANoteAtTheStopAndMoreIsAWarning) {
    std::vector<Divergence> notes;
    TwinRun run(
        [](DiagramBuilder& page) {
            for (const char* steps : {"20", "10"}) {
                auto& generator = page.Add<TpGEN>(100, 0);
                page.Link(page.Io<TiIN>("0", 0, 0), 0, generator, TpGEN::kWave);
                page.Link(page.Io<TiIN>(steps, 0, 40), 0, generator, TpGEN::kSteps);
                page.Link(generator, TpGEN::kOut, page.Io<TrOUT>("MD0", 300, 0), 0);
            }
        },
        5000);
    ASSERT_EQ(run.warnings.size(), 1u);
    EXPECT_EQ(run.warnings[0].rfind("warning: MAIN/MAIN_pGEN2 at t=", 0), 0u) << run.warnings[0];
    const Subscription noted = run.project.run.Noted.Subscribe(
        [&notes](const Divergence& note) { notes.push_back(note); });
    run.project.engine.StopSimulation();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].block, "MAIN_pGEN1");
    EXPECT_GT(notes[0].relative, 0);
    EXPECT_LE(notes[0].relative, kRoundingLimit);
    EXPECT_EQ(RoundingNote(notes[0]).rfind("note: MAIN/MAIN_pGEN1 at t=", 0), 0u);
    EXPECT_TRUE(run.project.pages[0]->Block(0).ControllerDifference.empty());
}

// Timers of every mode and lengths up to a minute, their inputs switched at uneven instants for
// ten minutes: Q and ET agree at every scan. Only a length beyond the controller's range warns.
TEST(ControllerTwin, TimersAgreeAtEveryScan) {
    const int lengths[] = {1, 7, 10, 99, 333, 600};
    TwinRun run(
        [&](DiagramBuilder& page) {
            double y = 0;
            for (int mode = TpTimer::SP; mode <= TpTimer::SF; ++mode) {
                for (const int length : lengths) {
                    auto& timer = page.Add<TpTimer>(100, y);
                    timer.Mode = mode;
                    page.Link(page.Io<TbIN>("M0." + std::to_string(mode), 0, y), 0, timer,
                              TpTimer::kStart);
                    page.Link(page.Io<TiIN>(std::to_string(length), 0, y + 20), 0, timer,
                              TpTimer::kTime);
                    page.Link(timer, TpTimer::kQ, page.Io<TbOUT>("M1.0", 300, y), 0);
                    page.Link(timer, TpTimer::kRemaining, page.Io<TiOUT>("MD4", 300, y + 20), 0);
                    y += 60;
                }
            }
        },
        0);
    std::uint32_t seed = 12345;
    for (double ms = 0; ms < 600000;) {
        seed = seed * 1103515245u + 12345u;
        ms += 10 + (seed >> 8) % 70000;
        run.project.driver.AdvanceTo(ms);
        run.project.bench.memory.WriteBit("M0." + std::to_string((seed >> 4) % 4),
                                          ((seed >> 12) & 1u) != 0);
    }
    EXPECT_TRUE(run.project.errors.empty());
    EXPECT_TRUE(run.warnings.empty()) << run.warnings.front();

    // Beyond the controller's range its timer is shorter, and says so.
    TwinRun beyond(
        [](DiagramBuilder& page) {
            auto& timer = page.Add<TpTimer>(100, 0);
            timer.Mode = TpTimer::SE;
            page.Link(page.Io<TbIN>("1", 0, 0), 0, timer, TpTimer::kStart);
            page.Link(page.Io<TiIN>("30000000", 0, 20), 0, timer, TpTimer::kTime);
            page.Link(timer, TpTimer::kRemaining, page.Io<TiOUT>("MD4", 300, 20), 0);
        },
        20);
    EXPECT_EQ(beyond.warnings,
              std::vector<std::string>{"warning: MAIN/MAIN_pTimer1 at t=10: "
                                       "simulation 30000000, controller 21474836"});
}

// A counter of a bit that flips every scan; the page is edited while it runs. The controller's
// counter keeps counting beside the simulation's, so nothing is told.
TEST(ControllerTwin, AnEditWhileRunningKeepsTheControllersState) {
    std::optional<DiagramBuilder> builder;
    TwinRun run(
        [&](DiagramBuilder& page) {
            builder.emplace(page);
            auto& bit = page.Io<TbIN>("M0.0", 0, 0);
            auto& flip = page.Add<TbNOT>(100, 0);
            page.Link(bit, 0, flip, 0);
            page.Link(flip, 1, page.Io<TbOUT>("M0.0", 200, 0), 0);
            auto& counter = page.Add<TpCOUNT>(300, 0);
            page.Link(bit, 0, counter, TpCOUNT::kUp);
            page.Link(counter, TpCOUNT::kCount, page.Io<TiOUT>("MW2", 400, 0), 0);
        },
        100);
    builder->Add<TiMOVE>(0, 200);
    run.project.driver.AdvanceTo(200);
    EXPECT_EQ(run.project.Word("MW2"), 10);
    EXPECT_TRUE(run.warnings.empty()) << run.warnings.front();

    // A second counter whose count reaches nothing keeps counting on the controller too, so
    // linking it later tells nothing.
    auto& second = builder->Add<TpCOUNT>(300, 100);
    builder->Link(run.project.pages[0]->Block(0), 0, second, TpCOUNT::kUp);
    run.project.driver.AdvanceTo(300);
    builder->Link(second, TpCOUNT::kCount, builder->Io<TiOUT>("MW4", 400, 100), 0);
    run.project.driver.AdvanceTo(400);
    EXPECT_EQ(run.project.Word("MW4"), 10);
    EXPECT_TRUE(run.warnings.empty()) << run.warnings.front();
}

TEST(ControllerTwin, DisabledBlocksComputeNowhere) {
    TwinRun run(
        [](DiagramBuilder& page) {
            auto& product = Binary<TiMULL>(page, "3", "5");
            product.SetEN(true);
            ToRealMemory(page, product, 2);
        },
        50);
    EXPECT_TRUE(run.warnings.empty());
}

// A put is compared by what it leaves in view on the panel.
TEST(ControllerTwin, PutsCompareTheTextTheyShow) {
    const auto put = [](const std::string& value, const std::string& decimals) {
        return [=](DiagramBuilder& page) {
            auto& block = page.Add<TpDPL_REAL>(100, 0);
            page.Link(page.Io<TiIN>("2", 0, 0), 0, block, 0);
            page.Link(page.Io<TiIN>(decimals, 0, 80), 0, block, 2);
            page.Link(page.Io<TrIN>(value, 0, 120), 0, block, 3);
        };
    };
    EXPECT_TRUE(TwinRun(put("3.25", "2"), 30).warnings.empty());
    EXPECT_EQ(TwinRun(put("3.14159265", "12"), 30).warnings,
              std::vector<std::string>{"warning: MAIN/MAIN_pDPL_REAL1 at t=10: simulation "
                                       "\"3.141592741013\", controller \"3.14159264\""});
}

// A put string shows the string its number names in the panel's list, which the controller holds
// as its program's table. Here the number is the sum of a real and a small fraction, rounded:
// single precision loses the fraction (2.5 + 0.0000001 gives 2 on the controller, 3 in the
// simulation), so the two show different strings; the warning gives them in UTF-8, while both
// sides hold the code page's bytes.
TEST(ControllerTwin, PutStringsCompareTheStringTheyShow) {
    const std::vector<std::string> strings = {"Pump", "Level", "\xcd\xe0\xf1\xee\xf1", "Tank"};
    const auto put = [](const std::string& whole, const std::string& fraction) {
        return [=](DiagramBuilder& page) {
            auto& sum = page.Add<TrADD>(30, 80);
            page.Link(page.Io<TrIN>(whole, 0, 80), 0, sum, 0);
            page.Link(page.Io<TrIN>(fraction, 0, 120), 0, sum, 1);
            auto& convert = page.Add<TFLT_TO_INT>(50, 80);
            page.Link(sum, 2, convert, 0);
            auto& block = page.Add<TpDPL_STR>(100, 0);
            page.Link(page.Io<TiIN>("3", 0, 0), 0, block, TpDPL_STR::kColumn);
            page.Link(convert, 1, block, TpDPL_STR::kNumber);
        };
    };
    EXPECT_TRUE(TwinRun(put("2", "0"), 30, strings).warnings.empty());
    EXPECT_TRUE(TwinRun(put("7", "0"), 30, strings).warnings.empty()); // no such string anywhere
    EXPECT_EQ(TwinRun(put("2.5", "0.0000001"), 30, strings).warnings,
              (std::vector<std::string>{
                  "warning: MAIN/MAIN_FLT_TO_INT1 at t=10: simulation 3, controller 2",
                  "warning: MAIN/MAIN_pDPL_STR1 at t=10: simulation \"Tank\", controller "
                  "\"Насос\""}));
}

// The strings edited while the simulation runs (the strings editor's OK) are the ones both sides
// put from then on.
TEST(ControllerTwin, PutStringsFollowTheStringsEditedWhileRunning) {
    TwinRun run(
        [](DiagramBuilder& page) {
            auto& block = page.Add<TpDPL_STR>(100, 0);
            page.Link(page.Io<TiIN>("1", 0, 0), 0, block, TpDPL_STR::kNumber);
        },
        30, {"Pump"});
    run.project.bench.display.strings = {"Pump", "\xcd\xe0\xf1\xee\xf1"};
    run.project.driver.AdvanceTo(60);
    EXPECT_TRUE(run.warnings.empty()) << run.warnings.front();
}

} // namespace
} // namespace vexa
