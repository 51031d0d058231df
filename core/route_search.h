#pragma once

#include "geometry.h"
#include "route_lattice.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace vexa {

// The way a route runs: right, left, down, up.
enum class Heading : std::uint8_t { East, West, South, North };

// A pin as a route sees it: where it is, the way a route leaves it, where the route may first
// bend (on the lattice), and its block.
struct RoutePin {
    Point pin;
    Heading out = Heading::East;
    Point stub;
    Rect block;
};

// The cheapest route on the lattice from the driving pin to the other, as points from pin to
// pin with no point on a straight run: a bend costs, a run near a block costs, a run along
// another net's run costs much, and so does a bend where another net passes. `tree` holds the
// routes of the net so far (each from the driving pin): the route may start from any point of
// them and then follows that route from the pin. Empty when the lattice has no way.
std::optional<std::vector<Point>> SearchRoute(const RouteLattice& lattice, const RoutePin& driver,
                                              const RoutePin& load, std::uint32_t net,
                                              const std::vector<std::vector<Point>>& tree);

// Drops repeated points and points on a straight run.
void Straighten(std::vector<Point>& path);

} // namespace vexa
