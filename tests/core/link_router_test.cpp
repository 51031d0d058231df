/*
 * Tests link routing on pages of blocks placed with Place, each link running from output pin kOut
 * to input pin kIn. RouteFaults must come back empty after every routing. Routed draws, names and
 * routes one link at a time, so a later link sees the routes of earlier ones. The other checks
 * cover the bends of a path, where two branches part, the dots that Junctions reports, and what
 * RerouteLinksOf does to shaped and unshaped links after a block moves. The last test draws every
 * link of a random page first and then routes them all in one call.
 */
#include "junctions.h"
#include "link_router.h"
#include "route_checks.h"
#include "two_pin_block.h"

#include <gtest/gtest.h>

#include <random>

namespace vexa {
namespace {

using test::Place;
using test::RouteFaults;

// Pin indices that every link in these tests uses: the source is pin 0 and the target is pin 1.
constexpr int kOut = 0;
constexpr int kIn = 1;

// Returns a reference that lives in the page. Only this one link is routed, through a one-element
// array, so links drawn earlier keep their routes.
TDiagramSideLine& Routed(TatDiagram& page, TCustomDiagramBlock& from, TCustomDiagramBlock& to) {
    TDiagramSideLine& link = page.DrawLink(from, kOut, to, kIn);
    // The name is set after DrawLink, so the count already includes this link: the first link is
    // "link1".
    link.Name = "link" + std::to_string(page.LinkCount());
    TDiagramSideLine* const made[] = {&link};
    RouteLinks(page, made);
    return link;
}

// The blocker at x=100 sits on the row between a at x=0 and b at x=200, so a straight run would
// cross it.
TEST(LinkRouter, GoesRoundABlockInTheWayAndMeetsPinsFromTheirSide) {
    TatDiagram page;
    auto& a = Place(page, 0, 0);
    auto& blocker = Place(page, 100, 0);
    auto& b = Place(page, 200, 0);
    blocker.Name = "blocker";
    const TDiagramSideLine& link = Routed(page, a, b);
    EXPECT_EQ(RouteFaults(page), std::vector<std::string>{});
    const std::vector<Point> path = link.Path();
    // The two pin ends plus at least two bends are needed to step above or below the blocker and
    // back.
    ASSERT_GE(path.size(), 4U) << "it bends round the block";
    EXPECT_EQ(path[1].Y, path[0].Y);
    EXPECT_GT(path[1].X, path[0].X) << "it leaves the output to the right";
    EXPECT_EQ(path[path.size() - 2].Y, path.back().Y);
    EXPECT_LT(path[path.size() - 2].X, path.back().X) << "it enters the input from the left";
}

TEST(LinkRouter, PinsAtOneHeightWithNothingBetweenGetAStraightLink) {
    TatDiagram page;
    auto& a = Place(page, 0, 0);
    auto& b = Place(page, 200, 0);
    // An empty RoutePoints list means the link is drawn straight from pin to pin.
    EXPECT_TRUE(Routed(page, a, b).RoutePoints.empty());
}

// The source sits at y=100, halfway between upper at y=0 and lower at y=200. The second link is
// routed after the first, so it can join the first link's run out of the same pin.
TEST(LinkRouter, BranchesShareTheirFirstRunAndPartAtADot) {
    TatDiagram page;
    auto& source = Place(page, 0, 100);
    auto& upper = Place(page, 200, 0);
    auto& lower = Place(page, 200, 200);
    source.Name = "source";
    const TDiagramSideLine& first = Routed(page, source, upper);
    const TDiagramSideLine& second = Routed(page, source, lower);
    EXPECT_EQ(RouteFaults(page), std::vector<std::string>{});
    // Parting gives the point where the two paths split. If it equalled the pin, the paths would
    // share no run.
    const Point part = test::Parting(first.Path(), second.Path());
    EXPECT_NE(part, first.Path().front()) << "they run out of the pin together";
    const Junctions junctions(page, 100);
    ASSERT_EQ(junctions.On(0).size(), 1U);
    // The dot is compared in whole pixels, so the parting point is cut to int in both coordinates.
    EXPECT_EQ(junctions.On(0)[0], (PixelPoint{static_cast<int>(part.X), static_cast<int>(part.Y)}));
    EXPECT_EQ(junctions.On(1).size(), 1U);
}

// a at (0,0) feeds c at (200,200) and b at (0,200) feeds d at (200,0). The two links must cross,
// but they belong to different nets, so no dot may appear on either.
TEST(LinkRouter, TwoNetsCrossWithoutADotAndNeverRunTogether) {
    // Two links whose plain shapes would share an upright run between the same two columns.
    TatDiagram page;
    auto& a = Place(page, 0, 0);
    auto& b = Place(page, 0, 200);
    auto& c = Place(page, 200, 200);
    auto& d = Place(page, 200, 0);
    Routed(page, a, c);
    Routed(page, b, d);
    EXPECT_EQ(RouteFaults(page), std::vector<std::string>{});
    const Junctions junctions(page, 100);
    EXPECT_TRUE(junctions.On(0).empty());
    EXPECT_TRUE(junctions.On(1).empty());
}

// A link marked Shaped keeps its hand-set route when some other block moves, even one moved near
// the route. Moving one of its own ends reroutes it and clears Shaped.
TEST(LinkRouter, AShapedLinkStaysUntilAnEndMoves) {
    TatDiagram page;
    auto& a = Place(page, 0, 0);
    auto& b = Place(page, 300, 0);
    auto& wanderer = Place(page, 150, 300);
    TDiagramSideLine& link = Routed(page, a, b);
    // The hand-set route climbs to y=-40, above the row of a and b, and comes back down to pin
    // height.
    link.RoutePoints = {{60, 30}, {60, -40}, {260, -40}, {260, 30}};
    link.Shaped = true;
    const auto shaped = link.RoutePoints;
    // This lifts the wanderer from y=300 to y=-60, up beside the raised part of the shaped route.
    wanderer.Top = -60;
    RerouteLinksOf(page, wanderer);
    EXPECT_EQ(link.RoutePoints, shaped) << "a block moved into its way leaves it";
    b.Top = 100;
    RerouteLinksOf(page, b);
    EXPECT_NE(link.RoutePoints, shaped);
    EXPECT_FALSE(link.Shaped);
    EXPECT_EQ(RouteFaults(page), std::vector<std::string>{});
}

// The wanderer is moved from y=300 onto the row at y=0, between a and b. The plain link has to
// move out of its way without breaking any rule.
TEST(LinkRouter, ALinkNotShapedMakesWayForABlockMovedOntoIt) {
    TatDiagram page;
    auto& a = Place(page, 0, 0);
    auto& b = Place(page, 300, 0);
    auto& wanderer = Place(page, 150, 300);
    wanderer.Name = "wanderer";
    Routed(page, a, b);
    wanderer.Top = 0;
    RerouteLinksOf(page, wanderer);
    EXPECT_EQ(RouteFaults(page), std::vector<std::string>{});
}

// Random pages of blocks with room between them, fed by a few outputs each: the routes keep
// every rule, whatever the order links were made in.
TEST(LinkRouter, RandomPagesKeepEveryRule) {
    // The fixed seed makes all 20 rounds the same on every run. jitter gives 0, 10 or 20, which
    // shifts blocks off the 120-pixel grid.
    std::mt19937 random(27);
    const auto jitter = [&random] { return static_cast<double>(random() % 3) * 10.0; };
    for (int round = 0; round < 20; ++round) {
        TatDiagram page;
        std::vector<test::TwoPinBlock*> blocks;
        for (int row = 0; row < 5; ++row) {
            for (int column = 0; column < 5; ++column) {
                // About three cells in four get a block, so pages have gaps and differ in size.
                if (random() % 4 != 0) {
                    auto& block = Place(page, column * 120.0 + jitter(), row * 120.0 + jitter());
                    block.Name = "b" + std::to_string(row) + std::to_string(column);
                    blocks.push_back(&block);
                }
            }
        }
        // Each block gets at most one incoming link, from a random source. A source can feed
        // several blocks, which makes branching nets.
        for (test::TwoPinBlock* to : blocks) {
            test::TwoPinBlock* from = blocks[random() % blocks.size()];
            // A block drawn as its own source is skipped, so no link loops back to the block it
            // starts from.
            if (from != to) {
                page.DrawLink(*from, kOut, *to, kIn).Name = "l" + std::to_string(page.LinkCount());
            }
        }
        // Routing happens only after every link is drawn, so the result must not depend on the
        // order of drawing.
        RouteAllLinks(page);
        // ASSERT stops at the first bad round, and the message names that round.
        ASSERT_EQ(RouteFaults(page), std::vector<std::string>{}) << "round " << round;
    }
}

} // namespace
} // namespace vexa
