#include "link_route.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace vexa {
namespace {

// How far a link keeps off a block: the straight run out of a pin before the first bend, and
// the lane that goes round the blocks.
constexpr double kClearance = 10.0;

bool Within(double v, double a, double b) {
    return std::min(a, b) <= v && v <= std::max(a, b);
}

// Whether m lies on the straight run from a to p, so that a drawing does not need it; a point
// equal to either neighbour does.
bool OnTheWay(Point a, Point m, Point p) {
    return (a.X == m.X && m.X == p.X && Within(m.Y, a.Y, p.Y)) ||
           (a.Y == m.Y && m.Y == p.Y && Within(m.X, a.X, p.X));
}

// Pin, at most four bends, pin; points on a straight run are left out as they come, so every
// route is stored in its shortest form.
class Polyline {
public:
    void Append(Point p) {
        while (count_ >= 2 && OnTheWay(points_[count_ - 2], points_[count_ - 1], p)) {
            --count_;
        }
        points_[count_++] = p;
    }

    bool KeepsOutOf(const Rect& r) const {
        for (std::size_t i = 1; i < count_; ++i) {
            if (Enters(points_[i - 1], points_[i], r)) {
                return false;
            }
        }
        return true;
    }

    // The points between the two pins, mirrored back when the route was worked out mirrored.
    std::vector<Point> Middle(bool mirrored) const {
        std::vector<Point> middle;
        if (count_ > 2) {
            middle.reserve(count_ - 2);
            for (std::size_t i = 1; i + 1 < count_; ++i) {
                middle.push_back(mirrored ? Point{-points_[i].X, points_[i].Y} : points_[i]);
            }
        }
        return middle;
    }

private:
    std::array<Point, 6> points_{};
    std::size_t count_ = 0;
};

// Both ends as seen when the source faces right: a left-facing source is the mirror image,
// which keeps one set of cases for links drawn either way.
struct Ends {
    Point source;
    Point target;
    Rect sourceBlock;
    Rect targetBlock;
    bool targetFacesRight = false;
    double sourceColumn = 0.0; // where the run out of the source may first bend
    double targetColumn = 0.0; // and where the run into the target may last bend

    // Straight out of the source, one upright run at x, straight into the target.
    Polyline Column(double x) const {
        Polyline line;
        line.Append(source);
        line.Append({x, source.Y});
        line.Append({x, target.Y});
        line.Append(target);
        return line;
    }

    // Out to the source's column, along a lane at y, and in from the target's column.
    Polyline Lane(double y) const {
        Polyline line;
        line.Append(source);
        line.Append({sourceColumn, source.Y});
        line.Append({sourceColumn, y});
        line.Append({targetColumn, y});
        line.Append({targetColumn, target.Y});
        line.Append(target);
        return line;
    }
};

Point Mirror(Point p) {
    return {-p.X, p.Y};
}

Rect Mirror(const Rect& r) {
    return {-r.Right, r.Top, -r.Left, r.Bottom};
}

Ends SeenFacingRight(const RouteEnd& source, const RouteEnd& target) {
    const bool mirrored = source.side == PinOrientation::aoLeft;
    Ends ends;
    ends.source = mirrored ? Mirror(source.pin) : source.pin;
    ends.target = mirrored ? Mirror(target.pin) : target.pin;
    ends.sourceBlock = mirrored ? Mirror(source.block) : source.block;
    ends.targetBlock = mirrored ? Mirror(target.block) : target.block;
    ends.targetFacesRight = (target.side == PinOrientation::aoRight) != mirrored;
    ends.sourceColumn = ends.sourceBlock.Right + kClearance;
    ends.targetColumn = ends.targetFacesRight ? ends.targetBlock.Right + kClearance
                                              : ends.targetBlock.Left - kClearance;
    return ends;
}

} // namespace

std::vector<Point> RouteLink(const RouteEnd& source, const RouteEnd& target) {
    const Ends ends = SeenFacingRight(source, target);
    const Rect& s = ends.sourceBlock;
    const Rect& t = ends.targetBlock;

    // The routes worth drawing, the preferred first: at most two of the first four kinds apply,
    // then both ways round.
    std::array<Polyline, 4> routes;
    std::size_t count = 0;
    const bool facing = !ends.targetFacesRight && s.Right < t.Left;
    const bool roomForStubs = t.Left - s.Right >= 2 * kClearance;
    const double between = (s.Right + t.Left) / 2;
    if (facing && roomForStubs) {
        routes[count++] = ends.Column(between);
    }
    if (ends.targetFacesRight && ends.source.Y != ends.target.Y) {
        routes[count++] = ends.Column(std::max(ends.sourceColumn, ends.targetColumn));
    }
    if (s.Bottom < t.Top) {
        routes[count++] = ends.Lane((s.Bottom + t.Top) / 2);
    } else if (t.Bottom < s.Top) {
        routes[count++] = ends.Lane((t.Bottom + s.Top) / 2);
    }
    if (facing && !roomForStubs) {
        // Side by side closer than two stubs: bending halfway between beats a loop round both.
        routes[count++] = ends.Column(between);
    }
    const double above = std::min(s.Top, t.Top) - kClearance;
    const double below = std::max(s.Bottom, t.Bottom) + kClearance;
    // The lanes' horizontal runs are equally long; the upright runs decide.
    const bool aboveIsShorter = ends.source.Y + ends.target.Y <= above + below;
    routes[count++] = ends.Lane(aboveIsShorter ? above : below);
    routes[count++] = ends.Lane(aboveIsShorter ? below : above);

    // Blocks that overlap too much for any of them keep the preferred one.
    const auto end = routes.begin() + static_cast<std::ptrdiff_t>(count);
    const auto clear = std::find_if(routes.begin(), end, [&](const Polyline& route) {
        return route.KeepsOutOf(s) && route.KeepsOutOf(t);
    });
    const Polyline& chosen = clear != end ? *clear : routes.front();
    return chosen.Middle(source.side == PinOrientation::aoLeft);
}

void RouteBetweenBlocks(TDiagramSideLine& link) {
    const LinkEnd& source = link.Source();
    const LinkEnd& target = link.Target();
    const TLinkPoint* from = link.EndPin(LinkSide::Source);
    const TLinkPoint* to = link.EndPin(LinkSide::Target);
    if (from == nullptr || to == nullptr) {
        return;
    }
    link.RoutePoints = RouteLink(
        {source.Anchor->PinPosition(source.AnchorIndex), from->Orientation,
         source.Anchor->Bounds()},
        {target.Anchor->PinPosition(target.AnchorIndex), to->Orientation, target.Anchor->Bounds()});
}

int MovableRunAt(const TDiagramSideLine& link, Point at, double reach) {
    const std::vector<Point>& points = link.RoutePoints;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const Point a = points[i];
        const Point b = points[i + 1];
        const bool near =
            a.Y == b.Y ? std::abs(at.Y - a.Y) <= reach && Within(at.X, a.X, b.X)
                       : a.X == b.X && std::abs(at.X - a.X) <= reach && Within(at.Y, a.Y, b.Y);
        if (near) {
            return static_cast<int>(i) + 1;
        }
    }
    return -1;
}

void MoveRun(TDiagramSideLine& link, int run, double to) {
    Point& a = link.RoutePoints[static_cast<std::size_t>(run - 1)];
    Point& b = link.RoutePoints[static_cast<std::size_t>(run)];
    if (a.Y == b.Y) {
        a.Y = to;
        b.Y = to;
    } else {
        a.X = to;
        b.X = to;
    }
}

} // namespace vexa
