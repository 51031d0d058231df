/*
 * Answers what lies under a point of the page. Blocks and links are walked from the end of their
 * lists backwards, so the last-drawn item wins. Blocks are tested by rectangle, pins by a square
 * of half-width reach, and links segment by segment along their paths.
 */
#include "hit_test.h"

#include <algorithm>
#include <cmath>

namespace vexa {

namespace {

// t projects p onto the segment's line and is clamped to [0,1], so points beyond an end measure to
// that end; a zero-length segment measures to a. Example: p(5,5), a(0,0), b(10,0) gives t=0.5 and
// distance 5.
double DistanceToSegment(Point p, Point a, Point b) {
    const double dx = b.X - a.X;
    const double dy = b.Y - a.Y;
    const double length = dx * dx + dy * dy;
    double t = length > 0 ? ((p.X - a.X) * dx + (p.Y - a.Y) * dy) / length : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.X - (a.X + t * dx), p.Y - (a.Y + t * dy));
}

} // namespace

TCustomDiagramBlock* BlockAt(const TatDiagram& page, Point at) {
    // The i-- > 0 form counts down from the last block and returns null on an empty page.
    for (std::size_t i = page.BlockCount(); i-- > 0;) {
        if (page.Block(i).Bounds().Contains(at)) {
            return &page.Block(i);
        }
    }
    return nullptr;
}

std::optional<PinRef> PinNear(const TatDiagram& page, Point at, double reach) {
    for (std::size_t i = page.BlockCount(); i-- > 0;) {
        TCustomDiagramBlock& block = page.Block(i);
        // The block grown by reach on every side, so pins on its edge are still found before the
        // pins are checked.
        const Rect around{block.Left - reach, block.Top - reach, block.Left + block.Width + reach,
                          block.Top + block.Height + reach};
        if (!around.Contains(at)) {
            continue;
        }
        for (std::size_t p = 0; p < block.Pins().size(); ++p) {
            const Point pin = block.PinPosition(static_cast<int>(p));
            // A square test, not a circular one.
            if (std::abs(pin.X - at.X) <= reach && std::abs(pin.Y - at.Y) <= reach) {
                return PinRef{&block, static_cast<int>(p)};
            }
        }
    }
    return std::nullopt;
}

TDiagramSideLine* LinkNear(const TatDiagram& page, Point at, double reach) {
    for (std::size_t i = page.LinkCount(); i-- > 0;) {
        const std::vector<Point> path = page.Link(i).Path();
        for (std::size_t s = 0; s + 1 < path.size(); ++s) {
            if (DistanceToSegment(at, path[s], path[s + 1]) <= reach) {
                return &page.Link(i);
            }
        }
    }
    return nullptr;
}

} // namespace vexa
