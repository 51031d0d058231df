/*
 * Tests TickScheduler. From its start instant, it keeps five timers (10 ms free cycle, 100 ms, 1
 * s, 25 ms sampling, 100 ms refresh), and RunDue calls back each kind due at a given instant.
 * RunOneSecond jumps straight to each NextDueMs up to 1000 ms and records the kinds run at each
 * instant. The tests check each timer's instants, the order of kinds within one instant, and how
 * late calls are handled.
 */
#include "tick_scheduler.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace vexa {
namespace {

using Kinds = std::vector<TickKind>;
constexpr TickKind kFree = TickKind::FreeCycle;
constexpr TickKind k100ms = TickKind::Every100ms;
constexpr TickKind k1s = TickKind::Every1s;
constexpr TickKind kSample = TickKind::PenSampling;
constexpr TickKind kRefresh = TickKind::SymbolRefresh;

// Runs the scheduler from 0 to 1000 ms, each tick at the instant it falls due.
std::map<double, Kinds> RunOneSecond() {
    TickScheduler scheduler;
    scheduler.Start(0);
    std::map<double, Kinds> ran;
    // The loop relies on each RunDue moving NextDueMs forward; otherwise it would never end.
    while (scheduler.NextDueMs() <= 1000) {
        const double instant = scheduler.NextDueMs();
        scheduler.RunDue(instant, [&](TickKind kind) { ran[instant].push_back(kind); });
    }
    return ran;
}

TEST(TickScheduler, EachTimerTicksOnItsIntervalFromTheStart) {
    const std::map<double, Kinds> ran = RunOneSecond();
    const struct {
        TickKind kind;
        double intervalMs;
    } timers[] = {{kFree, 10}, {k100ms, 100}, {k1s, 1000}, {kSample, 25}, {kRefresh, 100}};
    for (const auto& timer : timers) {
        std::vector<double> instants;
        for (const auto& [instant, kinds] : ran) {
            for (TickKind kind : kinds) {
                if (kind == timer.kind) {
                    instants.push_back(instant);
                }
            }
        }
        std::vector<double> expected;
        // The first tick comes one interval after the start, never at 0; the 25 ms timer gives 25,
        // 50, … 1000, i.e. 40 instants.
        for (double t = timer.intervalMs; t <= 1000; t += timer.intervalMs) {
            expected.push_back(t);
        }
        EXPECT_EQ(instants, expected) << "interval " << timer.intervalMs;
    }
}

TEST(TickScheduler, TicksOfOneInstantRunScansFirstThenSamplingThenRefresh) {
    const std::map<double, Kinds> ran = RunOneSecond();
    // Within one instant the order is the free cycle, 100 ms, 1 s, sampling, then refresh, so
    // samples and symbol values see that instant's scans.
    const std::map<double, Kinds> expected = {
        {10, {kFree}},
        {25, {kSample}},
        {50, {kFree, kSample}},
        {75, {kSample}},
        {100, {kFree, k100ms, kSample, kRefresh}},
        {200, {kFree, k100ms, kSample, kRefresh}},
        {1000, {kFree, k100ms, k1s, kSample, kRefresh}},
    };
    for (const auto& [instant, kinds] : expected) {
        EXPECT_EQ(ran.at(instant), kinds) << "at " << instant << " ms";
    }
}

TEST(TickScheduler, LateTicksRunOnceAndDelayTheNext) {
    TickScheduler scheduler;
    scheduler.Start(0);
    const struct {
        double nowMs;
        Kinds ran;
        double nextDueMs;
    } steps[] = {
        {5, {}, 10},
        // Free cycle missed 10, 20 and 30: one tick, the next 10 ms later. Sampling was late
        // by less than its interval and stays on its instants.
        {35, {kFree, kSample}, 45},
        {45, {kFree}, 50},
        {50, {kSample}, 55},
        {1000, {kFree, k100ms, k1s, kSample, kRefresh}, 1010},
        {1025, {kFree, kSample}, 1035},
    };
    for (const auto& step : steps) {
        Kinds ran;
        scheduler.RunDue(step.nowMs, [&](TickKind kind) { ran.push_back(kind); });
        EXPECT_EQ(ran, step.ran) << "at " << step.nowMs << " ms";
        // NextDueMs is the earliest instant among all timers, e.g. 50 after 45, from sampling.
        EXPECT_EQ(scheduler.NextDueMs(), step.nextDueMs) << "after " << step.nowMs << " ms";
    }
}

} // namespace
} // namespace vexa
