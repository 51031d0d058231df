/*
 * Builds a lattice of lines over a page area and records, on each node, whether it lies in or near
 * a block body and which nets' runs use it. Lines merges grid lines and extra lines into sorted
 * column and row lists, and the binary-search helpers map coordinates onto those lists. AddBody
 * sets node flags. AddRoute walks the ordered nodes from NodesOn, claiming each node and each step
 * between nodes for a net, and Mark turns a place claimed by two nets into kShared.
 */
#include "route_lattice.h"

#include <algorithm>
#include <cmath>

namespace vexa {

namespace {

// Example: from 13 to 47 with extra 35 gives 10, 20, 30, 35, 40, 50. An extra line exactly equal
// to a grid line appears only once.
std::vector<double> Lines(double from, double to, std::vector<double> extra) {
    std::vector<double> lines = std::move(extra);
    const double first = std::floor(from / RouteLattice::kGrid) * RouteLattice::kGrid;
    const double last = std::ceil(to / RouteLattice::kGrid) * RouteLattice::kGrid;
    for (double v = first; v <= last; v += RouteLattice::kGrid) {
        lines.push_back(v);
    }
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    return lines;
}

} // namespace

RouteLattice::RouteLattice(const Rect& area, std::vector<double> extraColumns,
                           std::vector<double> extraRows)
    : xs_(Lines(area.Left, area.Right, std::move(extraColumns))),
      ys_(Lines(area.Top, area.Bottom, std::move(extraRows))) {
    // Every node starts unflagged and free of any net.
    const auto nodes = static_cast<std::size_t>(Nodes());
    flags_.assign(nodes, 0);
    right_.assign(nodes, kFree);
    down_.assign(nodes, kFree);
    through_.assign(nodes, kFree);
}

int RouteLattice::FirstFrom(const std::vector<double>& lines, double v) {
    // Returns lines.size() when v lies past every line.
    return static_cast<int>(std::lower_bound(lines.begin(), lines.end(), v) - lines.begin());
}

int RouteLattice::LastUpTo(const std::vector<double>& lines, double v) {
    return static_cast<int>(std::upper_bound(lines.begin(), lines.end(), v) - lines.begin()) - 1;
}

int RouteLattice::IndexOf(const std::vector<double>& lines, double v) {
    const int i = FirstFrom(lines, v);
    // Only an exact match counts, so 30 in the lines above gives -1.
    return i < static_cast<int>(lines.size()) && lines[static_cast<std::size_t>(i)] == v ? i : -1;
}

int RouteLattice::NodeAt(Point p) const {
    const int column = IndexOf(xs_, p.X);
    const int row = IndexOf(ys_, p.Y);
    // A point is a node only when both of its coordinates lie exactly on lines.
    return column < 0 || row < 0 ? -1 : Node(column, row);
}

void RouteLattice::AddBody(const Rect& body, double clearance, double overhead) {
    const auto mark = [&](double left, double top, double right, double bottom, bool strict,
                          std::uint8_t flag) {
        // Strictly inside: a route may run along a body's edge, and just at the clearance.
        const int c0 = FirstFrom(xs_, left);
        const int c1 = LastUpTo(xs_, right);
        const int r0 = FirstFrom(ys_, top);
        const int r1 = LastUpTo(ys_, bottom);
        for (int r = r0; r <= r1; ++r) {
            const double y = ys_[static_cast<std::size_t>(r)];
            if (strict && (y <= top || y >= bottom)) {
                continue;
            }
            for (int c = c0; c <= c1; ++c) {
                const double x = xs_[static_cast<std::size_t>(c)];
                if (strict && (x <= left || x >= right)) {
                    continue;
                }
                flags_[static_cast<std::size_t>(Node(c, r))] |= flag;
            }
        }
    };
    mark(body.Left, body.Top, body.Right, body.Bottom, true, kInside);
    // The near zone widens the body by the clearance on three sides and by the larger of clearance
    // and overhead at the top. As a result, nodes on the body's own edge are Near but not Inside.
    mark(body.Left - clearance, body.Top - std::max(clearance, overhead), body.Right + clearance,
         body.Bottom + clearance, true, kNear);
}

std::vector<RouteLattice::Passed> RouteLattice::NodesOn(const std::vector<Point>& path) const {
    std::vector<Passed> passed;
    // Runs that are neither level nor upright add no nodes.
    for (std::size_t run = 0; run + 1 < path.size(); ++run) {
        const Point a = path[run];
        const Point b = path[run + 1];
        if (a.Y == b.Y) {
            const int row = IndexOf(ys_, a.Y);
            if (row < 0) {
                continue;
            }
            // Only lines within the run are listed. If no line lies between its ends, to < from
            // and the loop adds nothing.
            const int from = FirstFrom(xs_, std::min(a.X, b.X));
            const int to = LastUpTo(xs_, std::max(a.X, b.X));
            const bool forward = b.X >= a.X;
            for (int k = 0; k <= to - from; ++k) {
                // Nodes are listed in travel order, so a corner node appears twice, once at the
                // end of each run.
                passed.push_back({Node(forward ? from + k : to - k, row), run});
            }
        } else if (a.X == b.X) {
            const int column = IndexOf(xs_, a.X);
            if (column < 0) {
                continue;
            }
            const int from = FirstFrom(ys_, std::min(a.Y, b.Y));
            const int to = LastUpTo(ys_, std::max(a.Y, b.Y));
            const bool forward = b.Y >= a.Y;
            for (int k = 0; k <= to - from; ++k) {
                passed.push_back({Node(column, forward ? from + k : to - k), run});
            }
        }
    }
    return passed;
}

void RouteLattice::AddRoute(const std::vector<Point>& path, std::uint32_t net) {
    const std::vector<Passed> passed = NodesOn(path);
    for (std::size_t i = 0; i < passed.size(); ++i) {
        const int node = passed[i].node;
        Mark(through_[static_cast<std::size_t>(node)], net);
        // A pair spanning a run boundary is the same corner node listed twice, so no step is
        // claimed for it.
        if (i + 1 == passed.size() || passed[i + 1].run != passed[i].run) {
            continue;
        }
        const int next = passed[i + 1].node;
        // A step is stored on its lower-index node, to the right within a row and downward within
        // a column. For example, nodes 5 and 6 in one row mark right_[5].
        const int low = std::min(node, next);
        if (RowOf(node) == RowOf(next)) {
            Mark(right_[static_cast<std::size_t>(low)], net);
        } else {
            Mark(down_[static_cast<std::size_t>(low)], net);
        }
    }
}

} // namespace vexa
