/*
 * Tests RouteLink, which returns the bend points of an orthogonal link between a source pin and a
 * target pin, each given with its side and its block's rectangle. Named placements pin down exact
 * routes. Two randomized runs on a grid of 5 hold every route to the rules in Broken: only
 * horizontal or vertical segments, no repeated points, and leaving and entering each pin on the
 * side it faces. When the blocks are at least 25 apart, the stubs must also be 10 or longer, no
 * bend may be redundant and no segment may pass through a block.
 */
#include "link_route.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace vexa {

// Lets gtest print Points in failure messages; it sits in namespace vexa so argument-dependent
// lookup finds it.
void PrintTo(const Point& p, std::ostream* os) {
    *os << '(' << p.X << ", " << p.Y << ')';
}

namespace {

constexpr PinOrientation kIn = PinOrientation::aoLeft;
constexpr PinOrientation kOut = PinOrientation::aoRight;

// Holds the expected bend points only; the pins themselves are not part of the route RouteLink
// returns.
struct Placement {
    const char* name;
    RouteEnd source;
    RouteEnd target;
    std::vector<Point> middle;
};

TEST(RouteLink, NamedPlacements) {
    // These routes show stubs of 10 units, as 140 to 150 and 0 to -10, and a Z that bends halfway
    // between the pins, 40 and 100 giving 70. Feedback runs in a lane halfway between the blocks,
    // bottom 40 and top 80 giving 60, or 10 beyond both blocks when their heights overlap.
    const std::vector<Placement> placements = {
        {"aligned pins, straight",
         {{40, 20}, kOut, {0, 0, 40, 40}},
         {{100, 20}, kIn, {100, 0, 140, 40}},
         {}},
        {"lower target, Z bending halfway",
         {{40, 20}, kOut, {0, 0, 40, 40}},
         {{100, 80}, kIn, {100, 60, 140, 100}},
         {{70, 20}, {70, 80}}},
        {"feedback to a block below, lane between them",
         {{140, 20}, kOut, {100, 0, 140, 40}},
         {{0, 100}, kIn, {0, 80, 40, 120}},
         {{150, 20}, {150, 60}, {-10, 60}, {-10, 100}}},
        {"feedback beside, round below",
         {{140, 30}, kOut, {100, 0, 140, 40}},
         {{0, 50}, kIn, {0, 10, 40, 60}},
         {{150, 30}, {150, 70}, {-10, 70}, {-10, 50}}},
        {"feedback beside, round above",
         {{140, 30}, kOut, {100, 20, 140, 60}},
         {{0, 10}, kIn, {0, 0, 40, 40}},
         {{150, 30}, {150, -10}, {-10, -10}, {-10, 10}}},
        {"input to output, mirror of the Z",
         {{100, 80}, kIn, {100, 60, 140, 100}},
         {{40, 20}, kOut, {0, 0, 40, 40}},
         {{70, 80}, {70, 20}}},
        {"input to input, out beyond both stubs",
         {{0, 20}, kIn, {0, 0, 40, 40}},
         {{100, 80}, kIn, {100, 60, 140, 100}},
         {{-10, 20}, {-10, 80}}},
        {"output to output at one height, round the target",
         {{40, 20}, kOut, {0, 0, 40, 40}},
         {{140, 20}, kOut, {100, 0, 140, 40}},
         {{50, 20}, {50, -10}, {150, -10}, {150, 20}}},
        {"side by side closer than two stubs, bend halfway",
         {{40, 10}, kOut, {0, 0, 40, 40}},
         {{50, 30}, kIn, {50, 0, 90, 40}},
         {{45, 10}, {45, 30}}},
        {"overlapping blocks, the longer way round when the shorter runs through one",
         {{40, 10}, kOut, {0, 0, 40, 40}},
         {{-20, 95}, kIn, {-20, 35, 100, 100}},
         {{50, 10}, {50, -10}, {-30, -10}, {-30, 95}}},
        {"input on the top edge, entered along it",
         {{40, 20}, kOut, {0, 0, 40, 40}},
         {{120, 60}, kIn, {100, 60, 140, 100}},
         {{70, 20}, {70, 60}}},
    };
    for (const Placement& p : placements) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(RouteLink(p.source, p.target), p.middle);
    }
}

// Outputs leave rightward and inputs leftward, so this is the sign of the x step that moves away
// from a pin.
double Direction(PinOrientation side) {
    return side == kOut ? 1.0 : -1.0;
}

// Positive when the second span starts after the first ends, negative when they overlap.
double Gap(double lowEnd, double highStart) {
    return highStart - lowEnd;
}

// The first rule the route breaks, or "" when it keeps them all. Placements whose blocks may
// overlap are only held to the route's shape.
std::string Broken(const RouteEnd& source, const RouteEnd& target, const std::vector<Point>& middle,
                   bool blocksApart) {
    std::vector<Point> route{source.pin};
    route.insert(route.end(), middle.begin(), middle.end());
    route.push_back(target.pin);
    // Two coincident pins with no bends form a route of zero length, which is accepted.
    if (route.size() == 2 && source.pin == target.pin) {
        return "";
    }
    for (std::size_t i = 1; i < route.size(); ++i) {
        const Point a = route[i - 1];
        const Point b = route[i];
        if (a == b) {
            return "equal consecutive points";
        }
        if (a.X != b.X && a.Y != b.Y) {
            return "slanted segment";
        }
    }
    const Point first = route[1];
    const Point last = route[route.size() - 2];
    // Both are signed stub lengths, positive when the first bend lies beyond the source pin on its
    // side and the last bend lies before the target pin on its side.
    const double out = (first.X - source.pin.X) * Direction(source.side);
    const double in = (target.pin.X - last.X) * -Direction(target.side);
    if (first.Y != source.pin.Y || out <= 0) {
        return "does not leave the source on its side";
    }
    if (last.Y != target.pin.Y || in <= 0) {
        return "does not enter the target from its side";
    }
    // Overlapping placements are held only to the checks above.
    if (!blocksApart) {
        return "";
    }
    if (out < 10 || in < 10) {
        return "stub shorter than 10";
    }
    for (std::size_t i = 2; i < route.size(); ++i) {
        const Point a = route[i - 2];
        const Point m = route[i - 1];
        const Point b = route[i];
        // A middle point on a straight line with its neighbours is a bend that does nothing.
        if ((a.X == m.X && m.X == b.X) || (a.Y == m.Y && m.Y == b.Y)) {
            return "three collinear points";
        }
    }
    // Shrinking each block by eps lets a segment run along or touch an edge, as a pin on a top
    // edge needs, while anything deeper counts as crossing.
    constexpr double eps = 1e-6;
    for (const Rect& block : {source.block, target.block}) {
        for (std::size_t i = 1; i < route.size(); ++i) {
            const Point a = route[i - 1];
            const Point b = route[i];
            if (std::max(a.X, b.X) >= block.Left + eps && std::min(a.X, b.X) <= block.Right - eps &&
                std::max(a.Y, b.Y) >= block.Top + eps && std::min(a.Y, b.Y) <= block.Bottom - eps) {
                return "crosses a block";
            }
        }
    }
    return "";
}

// Blocks and pins on a grid of 5, so that equal heights, corner pins and near misses are common.
struct RandomPlacements {
    // A fixed seed makes every failing placement repeat.
    std::mt19937 random{2024};

    // Returns a multiple of 5 from 0 to 5 * steps, both ends included.
    double Step(int steps) { return 5.0 * static_cast<double>(random() % (steps + 1)); }

    Rect Block() {
        const double left = Step(80);
        const double top = Step(80);
        // Blocks start within 0 to 400 and are 20 to 40 units on each side.
        return {left, top, left + 20 + Step(20), top + 20 + Step(20)};
    }

    // Most pins sit on the edge they face; now and then one sits on the top or bottom edge, as
    // an input drawn on top of its block does.
    RouteEnd End(const Rect& block) {
        const PinOrientation side = random() % 2 == 0 ? kIn : kOut;
        // One pin in eight sits on a grid point along the top or bottom edge, whatever side it
        // faces.
        if (random() % 8 == 0) {
            const double x = block.Left + Step(static_cast<int>(block.Width() / 5));
            return {{x, random() % 2 == 0 ? block.Top : block.Bottom}, side, block};
        }
        const double y = block.Top + Step(static_cast<int>(block.Height() / 5));
        return {{side == kOut ? block.Right : block.Left, y}, side, block};
    }
};

std::string Describe(const RouteEnd& end) {
    std::ostringstream text;
    text << (end.side == kOut ? "out" : "in") << " pin (" << end.pin.X << ", " << end.pin.Y
         << ") block [" << end.block.Left << ", " << end.block.Top << ", " << end.block.Right
         << ", " << end.block.Bottom << "]";
    return text.str();
}

TEST(RouteLink, KeepsTheRulesForBlocksApart) {
    RandomPlacements placements;
    // The round counts only placements that pass the distance check, so 5000 are routed.
    for (int round = 0; round < 5000;) {
        const Rect a = placements.Block();
        const Rect b = placements.Block();
        const double apartX = std::max(Gap(a.Right, b.Left), Gap(b.Right, a.Left));
        const double apartY = std::max(Gap(a.Bottom, b.Top), Gap(b.Bottom, a.Top));
        // Placements closer than 25 on both axes are skipped.
        if (std::max(apartX, apartY) < 25) {
            continue;
        }
        ++round;
        const RouteEnd source = placements.End(a);
        const RouteEnd target = placements.End(b);
        const std::vector<Point> middle = RouteLink(source, target);
        ASSERT_EQ(Broken(source, target, middle, true), "")
            << Describe(source) << " -> " << Describe(target) << ": "
            << testing::PrintToString(middle);
    }
}

TEST(RouteLink, OverlappingBlocksStillGetAnOrthogonalRoute) {
    RandomPlacements placements;
    for (int round = 0; round < 5000; ++round) {
        const Rect a = placements.Block();
        // Offsets from -60 to 60 in steps of 5 move a copy of the block, so the two often overlap
        // or stack exactly.
        const double dx = placements.Step(24) - 60;
        const double dy = placements.Step(24) - 60;
        const Rect b{a.Left + dx, a.Top + dy, a.Right + dx, a.Bottom + dy};
        const RouteEnd source = placements.End(a);
        const RouteEnd target = placements.End(b);
        const std::vector<Point> middle = RouteLink(source, target);
        ASSERT_EQ(Broken(source, target, middle, false), "")
            << Describe(source) << " -> " << Describe(target) << ": "
            << testing::PrintToString(middle);
    }
}

} // namespace
} // namespace vexa
