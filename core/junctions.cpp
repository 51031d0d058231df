/*
 * Finds the junction dots of links. Links are grouped by the block pin that drives them, one net
 * per pin, and each net of two or more links is turned into pixel paths. For each distinct corner
 * of those paths, the directions in which any run leaves it are ORed together. Three or more
 * directions make a junction, which is recorded on every link of the net that passes that corner.
 */
#include "junctions.h"

#include "page_drawing.h"

#include <algorithm>
#include <bit>
#include <map>
#include <utility>

namespace vexa {

namespace {

// One bit per direction, so std::popcount counts the distinct directions.
enum Arm : unsigned { kRight = 1, kLeft = 2, kDown = 4, kUp = 8 };

// The ways a run from a to b leaves p, when p lies on it.
unsigned ArmsAt(PixelPoint p, PixelPoint a, PixelPoint b) {
    // Example: the run a(0,5) to b(10,5) with p(10,5) gives only kLeft; an inner point gives
    // kLeft|kRight. A diagonal run gives 0.
    if (a.y == b.y && p.y == a.y && std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x)) {
        return (std::max(a.x, b.x) > p.x ? kRight : 0U) | (std::min(a.x, b.x) < p.x ? kLeft : 0U);
    }
    if (a.x == b.x && p.x == a.x && std::min(a.y, b.y) <= p.y && p.y <= std::max(a.y, b.y)) {
        return (std::max(a.y, b.y) > p.y ? kDown : 0U) | (std::min(a.y, b.y) < p.y ? kUp : 0U);
    }
    return 0;
}

// A total order, so that equal corners end up adjacent for std::unique.
bool Before(PixelPoint a, PixelPoint b) {
    return a.x != b.x ? a.x < b.x : a.y < b.y;
}

} // namespace

// onLink_ has one entry per page link, so On can index it by link number.
Junctions::Junctions(const TatDiagram& page, int zoom) : onLink_(page.LinkCount()) {
    std::map<std::pair<const TCustomDiagramBlock*, int>, std::vector<std::size_t>> nets;
    for (std::size_t i = 0; i < page.LinkCount(); ++i) {
        const LinkEnd& driver = page.Link(i).End(page.Link(i).DrivingSide());
        if (driver.Anchor != nullptr) {
            nets[{driver.Anchor, driver.AnchorIndex}].push_back(i);
        }
    }
    for (const auto& [pin, links] : nets) {
        // A single-link net is skipped.
        if (links.size() < 2) {
            continue;
        }
        std::vector<std::vector<PixelPoint>> paths;
        std::vector<PixelPoint> corners;
        for (const std::size_t link : links) {
            paths.push_back(LinkPixels(page.Link(link), zoom));
            corners.insert(corners.end(), paths.back().begin(), paths.back().end());
        }
        std::sort(corners.begin(), corners.end(), Before);
        // Each corner is tested once, so no link gets the same junction twice.
        corners.erase(std::unique(corners.begin(), corners.end()), corners.end());
        for (const PixelPoint corner : corners) {
            unsigned arms = 0;
            std::vector<std::size_t> passing;
            for (std::size_t k = 0; k < paths.size(); ++k) {
                unsigned mine = 0;
                for (std::size_t s = 0; s + 1 < paths[k].size(); ++s) {
                    mine |= ArmsAt(corner, paths[k][s], paths[k][s + 1]);
                }
                if (mine != 0) {
                    passing.push_back(links[k]);
                }
                arms |= mine;
            }
            // A bend or a straight pass gives two arms, while a branch gives three or four.
            if (std::popcount(arms) >= 3) {
                for (const std::size_t link : passing) {
                    onLink_[link].push_back(corner);
                }
            }
        }
    }
}

std::span<const PixelPoint> Junctions::On(std::size_t link) const {
    // An out-of-range link number gives an empty span.
    return link < onLink_.size() ? std::span<const PixelPoint>(onLink_[link])
                                 : std::span<const PixelPoint>();
}

} // namespace vexa
