#pragma once

#include "geometry.h"

#include <cstdint>
#include <vector>

namespace vexa {

// The lines a route may run along: the snap grid over an area of the page, with the rows and
// columns of pins that lie off it, so a link between two pins at one height runs straight.
// Each crossing of two lines is a node; a node knows whether it lies inside a block body or
// near one, and which links already pass it.
class RouteLattice {
public:
    static constexpr double kGrid = 10.0;
    // No net uses the place; more than one does.
    static constexpr std::uint32_t kFree = 0;
    static constexpr std::uint32_t kShared = UINT32_MAX;

    // `area` is rounded out to the grid; the extra lines may lie anywhere inside it.
    RouteLattice(const Rect& area, std::vector<double> extraColumns, std::vector<double> extraRows);

    int Columns() const { return static_cast<int>(xs_.size()); }
    int Rows() const { return static_cast<int>(ys_.size()); }
    int Nodes() const { return Columns() * Rows(); }
    int Node(int column, int row) const { return row * Columns() + column; }
    int ColumnOf(int node) const { return node % Columns(); }
    int RowOf(int node) const { return node / Columns(); }
    Point At(int node) const { return {xs_[ColumnOf(node)], ys_[RowOf(node)]}; }
    // The node at a place, or -1 when no column and row meet there.
    int NodeAt(Point p) const;

    // A block body: routes never pass inside it, and cost more within `clearance` of it (and
    // within `overhead` above it, where its labels stand).
    void AddBody(const Rect& body, double clearance, double overhead);
    bool Inside(int node) const { return (flags_[node] & kInside) != 0; }
    bool Near(int node) const { return (flags_[node] & kNear) != 0; }

    // Records a route's axis-parallel runs as used by the net `net` (counted from 1). Runs off
    // the lattice (a route drawn elsewhere) are left out of the record.
    void AddRoute(const std::vector<Point>& path, std::uint32_t net);
    // The net of the run from `node` one step right, and one step down; of any run through it.
    std::uint32_t RightRun(int node) const { return right_[node]; }
    std::uint32_t DownRun(int node) const { return down_[node]; }
    std::uint32_t Through(int node) const { return through_[node]; }
    // The lattice nodes a route passes, in order, with the index of the run each lies on.
    struct Passed {
        int node;
        std::size_t run;
    };
    std::vector<Passed> NodesOn(const std::vector<Point>& path) const;

private:
    static constexpr std::uint8_t kInside = 1;
    static constexpr std::uint8_t kNear = 2;

    static void Mark(std::uint32_t& place, std::uint32_t net) {
        place = place == kFree || place == net ? net : kShared;
    }
    // The index of the first line at or after `v`, and of the last at or before it.
    static int FirstFrom(const std::vector<double>& lines, double v);
    static int LastUpTo(const std::vector<double>& lines, double v);
    static int IndexOf(const std::vector<double>& lines, double v);

    std::vector<double> xs_;
    std::vector<double> ys_;
    std::vector<std::uint8_t> flags_;
    std::vector<std::uint32_t> right_;
    std::vector<std::uint32_t> down_;
    std::vector<std::uint32_t> through_;
};

} // namespace vexa
