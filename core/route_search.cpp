#include "route_search.h"

#include <algorithm>
#include <cmath>
#include <queue>
#include <unordered_map>

namespace vexa {

namespace {

// What a route pays, in grid steps: a step near a block costs more than one clear of them, a
// bend costs as two steps, and a run along another net's run is close to forbidden, since the
// two would read as one wire.
constexpr float kNear = 1.5F;
constexpr float kBend = 2.0F;
constexpr float kAlongOther = 12.0F;
constexpr float kCrossOther = 0.5F;
constexpr float kBendOnOther = 8.0F;
// Branching off the net's route costs a little, so a route that starts at the pin anyway does.
constexpr float kJunction = 0.5F;
// A search gives up (the plain shape is drawn instead) after looking at this many places, and
// this many more for each grid step between the ends: blocks piled on one another can leave
// no way at all, and the search must not walk the whole page to learn it.
constexpr int kVisits = 8000;
constexpr int kVisitsPerStep = 50;

constexpr int kHeadings = 4;

int Index(Heading h) {
    return static_cast<int>(h);
}

Heading Reverse(Heading h) {
    return static_cast<Heading>(Index(h) ^ 1);
}

// The way a run from a to b goes.
Heading HeadingOf(Point a, Point b) {
    if (a.Y == b.Y) {
        return b.X >= a.X ? Heading::East : Heading::West;
    }
    return b.Y >= a.Y ? Heading::South : Heading::North;
}

bool Between(double v, double a, double b) {
    return std::min(a, b) <= v && v <= std::max(a, b);
}

// Per-state costs kept between searches, told apart by a stamp, so a search clears nothing.
struct Scratch {
    std::vector<float> cost;
    std::vector<std::int32_t> from;
    std::vector<std::uint32_t> seen;
    std::vector<std::uint32_t> closed;
    std::uint32_t stamp = 0;

    void Prepare(std::size_t states) {
        if (seen.size() < states) {
            cost.resize(states);
            from.resize(states);
            seen.assign(states, 0);
            closed.assign(states, 0);
            stamp = 0;
        }
        if (++stamp == 0) {
            std::fill(seen.begin(), seen.end(), 0);
            std::fill(closed.begin(), closed.end(), 0);
            stamp = 1;
        }
    }
};

struct Open {
    float f;
    float g;
    std::int32_t state;
    // The heap's top is the cheapest estimate, and among equals the one gone furthest.
    friend bool operator<(const Open& a, const Open& b) {
        return a.f != b.f ? a.f > b.f : a.g < b.g;
    }
};

// Where a route may start: the driving pin's stub, or a point of the net's route so far.
struct Origin {
    int path = -1; // -1: the pin
    std::size_t run = 0;
};

class Search {
public:
    Search(const RouteLattice& lattice, std::uint32_t net, int goal, Heading arrival)
        : lattice_(lattice), net_(net), goal_(goal), arrival_(arrival), goalAt_(lattice.At(goal)) {
        scratch_.Prepare(static_cast<std::size_t>(lattice.Nodes()) * kHeadings);
    }

    void Seed(int node, Heading heading, float cost) {
        Offer(node * kHeadings + Index(heading), -1, cost);
    }

    // The nodes of the cheapest route, from the seed it started at; empty when there is none.
    std::vector<int> Run() {
        float best = std::numeric_limits<float>::infinity();
        std::int32_t bestState = -1;
        int visits = 0;
        const int most =
            kVisits + kVisitsPerStep * static_cast<int>(open_.empty() ? 0.0F : open_.top().f);
        while (!open_.empty() && open_.top().f < best && ++visits < most) {
            const Open top = open_.top();
            open_.pop();
            auto& closed = scratch_.closed[static_cast<std::size_t>(top.state)];
            if (closed == scratch_.stamp) {
                continue;
            }
            closed = scratch_.stamp;
            const int node = top.state / kHeadings;
            const auto heading = static_cast<Heading>(top.state % kHeadings);
            if (node == goal_) {
                const float total = top.g + (heading == arrival_ ? 0.0F : kBend);
                if (total < best) {
                    best = total;
                    bestState = top.state;
                }
                continue;
            }
            Expand(node, heading, top.g, top.state);
        }
        std::vector<int> nodes;
        for (std::int32_t state = bestState; state >= 0;
             state = scratch_.from[static_cast<std::size_t>(state)]) {
            nodes.push_back(state / kHeadings);
        }
        std::reverse(nodes.begin(), nodes.end());
        return nodes;
    }

private:
    int Neighbour(int node, Heading h) const {
        const int column = lattice_.ColumnOf(node);
        const int row = lattice_.RowOf(node);
        switch (h) {
        case Heading::East:
            return column + 1 < lattice_.Columns() ? node + 1 : -1;
        case Heading::West:
            return column > 0 ? node - 1 : -1;
        case Heading::South:
            return row + 1 < lattice_.Rows() ? node + lattice_.Columns() : -1;
        case Heading::North:
            return row > 0 ? node - lattice_.Columns() : -1;
        }
        return -1;
    }

    bool Other(std::uint32_t owner) const { return owner != RouteLattice::kFree && owner != net_; }

    void Expand(int node, Heading heading, float g, std::int32_t state) {
        const Point at = lattice_.At(node);
        for (int h = 0; h < kHeadings; ++h) {
            const auto next = static_cast<Heading>(h);
            const int to = Neighbour(node, next);
            if (next == Reverse(heading) || to < 0 || (lattice_.Inside(to) && to != goal_)) {
                continue;
            }
            const Point there = lattice_.At(to);
            const auto steps = static_cast<float>(
                (std::abs(there.X - at.X) + std::abs(there.Y - at.Y)) / RouteLattice::kGrid);
            const int low = std::min(node, to);
            const bool level = next == Heading::East || next == Heading::West;
            float cost = steps * (lattice_.Near(to) ? 1.0F + kNear : 1.0F);
            if (Other(level ? lattice_.RightRun(low) : lattice_.DownRun(low))) {
                cost += steps * kAlongOther;
            }
            if (Other(lattice_.Through(to))) {
                cost += kCrossOther;
            }
            if (next != heading) {
                cost += kBend + (Other(lattice_.Through(node)) ? kBendOnOther : 0.0F);
            }
            Offer(to * kHeadings + h, state, g + cost);
        }
    }

    void Offer(std::int32_t state, std::int32_t from, float g) {
        const auto s = static_cast<std::size_t>(state);
        if (scratch_.seen[s] == scratch_.stamp && scratch_.cost[s] <= g) {
            return;
        }
        scratch_.seen[s] = scratch_.stamp;
        scratch_.cost[s] = g;
        scratch_.from[s] = from;
        const Point at = lattice_.At(state / kHeadings);
        const auto estimate = static_cast<float>(
            (std::abs(goalAt_.X - at.X) + std::abs(goalAt_.Y - at.Y)) / RouteLattice::kGrid);
        open_.push({g + estimate, g, state});
    }

    const RouteLattice& lattice_;
    std::uint32_t net_;
    int goal_;
    Heading arrival_;
    Point goalAt_;
    std::priority_queue<Open> open_;
    static thread_local Scratch scratch_;
};

thread_local Scratch Search::scratch_;

// Whether the lattice runs from a to b (level or upright) pass no block body and no other
// net's run, and a bend at either end meets no other net.
bool ClearRun(const RouteLattice& lattice, Point a, Point b, std::uint32_t net) {
    const auto other = [net](std::uint32_t owner) {
        return owner != RouteLattice::kFree && owner != net;
    };
    const std::vector<RouteLattice::Passed> passed = lattice.NodesOn({a, b});
    if (passed.empty() || lattice.At(passed.front().node) != a ||
        lattice.At(passed.back().node) != b) {
        return false;
    }
    for (std::size_t i = 0; i < passed.size(); ++i) {
        const int node = passed[i].node;
        if (lattice.Inside(node) || lattice.Near(node)) {
            return false;
        }
        if (i + 1 < passed.size()) {
            const int low = std::min(node, passed[i + 1].node);
            if (other(a.Y == b.Y ? lattice.RightRun(low) : lattice.DownRun(low))) {
                return false;
            }
        }
    }
    return !other(lattice.Through(passed.front().node)) &&
           !other(lattice.Through(passed.back().node));
}

// An upright step between two runs that go on the same way moves to the middle of the room it
// has, when the moved runs stay clear: a route between two blocks bends halfway. Points before
// `fixed` (a route shared with the net's others) stay.
void Centre(const RouteLattice& lattice, std::vector<Point>& path, std::size_t fixed,
            const RoutePin& driver, const RoutePin& load, std::uint32_t net) {
    for (std::size_t i = std::max<std::size_t>(fixed, 1); i + 2 < path.size(); ++i) {
        Point& a = path[i];
        Point& b = path[i + 1];
        const Point before = path[i - 1];
        const Point after = path[i + 2];
        if (a.X != b.X || before.Y != a.Y || after.Y != b.Y ||
            (a.X - before.X) * (after.X - b.X) <= 0) {
            continue;
        }
        const double from = i == 1 ? driver.stub.X : before.X;
        const double to = i + 2 == path.size() - 1 ? load.stub.X : after.X;
        const double middle =
            std::round((from + to) / 2 / RouteLattice::kGrid) * RouteLattice::kGrid;
        if (middle == a.X || !Between(middle, from, to)) {
            continue;
        }
        const Point movedA{middle, a.Y};
        const Point movedB{middle, b.Y};
        if (ClearRun(lattice, movedA, movedB, net) &&
            (Between(middle, before.X, a.X) || ClearRun(lattice, a, movedA, net)) &&
            (Between(middle, b.X, after.X) || ClearRun(lattice, b, movedB, net))) {
            a = movedA;
            b = movedB;
        }
    }
}

} // namespace

void Straighten(std::vector<Point>& path) {
    path.erase(std::unique(path.begin(), path.end()), path.end());
    std::vector<Point> straight;
    straight.reserve(path.size());
    for (const Point& p : path) {
        while (straight.size() >= 2) {
            const Point a = straight[straight.size() - 2];
            const Point m = straight.back();
            const bool onTheWay = (a.X == m.X && m.X == p.X && Between(m.Y, a.Y, p.Y)) ||
                                  (a.Y == m.Y && m.Y == p.Y && Between(m.X, a.X, p.X));
            if (!onTheWay) {
                break;
            }
            straight.pop_back();
        }
        straight.push_back(p);
    }
    path = std::move(straight);
}

std::optional<std::vector<Point>> SearchRoute(const RouteLattice& lattice, const RoutePin& driver,
                                              const RoutePin& load, std::uint32_t net,
                                              const std::vector<std::vector<Point>>& tree) {
    const int start = lattice.NodeAt(driver.stub);
    const int goal = lattice.NodeAt(load.stub);
    if (start < 0 || goal < 0) {
        return std::nullopt;
    }
    Search search(lattice, net, goal, Reverse(load.out));
    std::unordered_map<int, Origin> origins;
    for (std::size_t p = 0; p < tree.size(); ++p) {
        for (const RouteLattice::Passed& passed : lattice.NodesOn(tree[p])) {
            if (passed.node == start ||
                !origins.try_emplace(passed.node, Origin{static_cast<int>(p), passed.run}).second) {
                continue;
            }
            // A branch leaves the net's route any way but back along it.
            const Heading back = Reverse(HeadingOf(tree[p][passed.run], tree[p][passed.run + 1]));
            for (int h = 0; h < kHeadings; ++h) {
                if (static_cast<Heading>(h) != back) {
                    search.Seed(passed.node, static_cast<Heading>(h), kJunction);
                }
            }
        }
    }
    origins[start] = Origin{};
    search.Seed(start, driver.out, 0.0F);
    const std::vector<int> nodes = search.Run();
    if (nodes.empty()) {
        return std::nullopt;
    }
    const Origin origin = origins[nodes.front()];
    std::vector<Point> path;
    if (origin.path < 0) {
        path.push_back(driver.pin);
    } else {
        const std::vector<Point>& shared = tree[static_cast<std::size_t>(origin.path)];
        path.assign(shared.begin(), shared.begin() + static_cast<std::ptrdiff_t>(origin.run) + 1);
    }
    const std::size_t fixed = path.size();
    for (const int node : nodes) {
        path.push_back(lattice.At(node));
    }
    path.push_back(load.pin);
    Straighten(path);
    Centre(lattice, path, fixed, driver, load, net);
    Straighten(path);
    return path;
}

} // namespace vexa
