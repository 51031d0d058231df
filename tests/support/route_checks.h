/*
 * Checks on a laid-out diagram page that return one readable line per problem, with an empty list
 * meaning none. RouteFaults works on link paths in diagram units. Segments must be axis-aligned
 * and must not enter a block. Links grouped by their driving pin form nets that must share no
 * stretch with another net. Where two links of one net part away from the pin, a junction dot must
 * be drawn. LabelFaults draws the page through TextBoxPainter to collect text boxes in pixels and
 * tests them against each other and against link runs, and ShowRunning prepares a page so those
 * checks also see the labels of a running page.
 */
#pragma once

// What a routed page must never show, checked from the routes themselves: each fault as a line.
#include "block_drawing.h"
#include "geometry.h"
#include "junctions.h"
#include "page_drawing.h"
#include "recording_painter.h"
#include "value_labels.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace vexa::test {

// Formats a point as "(x,y)", e.g. "(40,120)".
inline std::string Where(Point p) {
    std::ostringstream text;
    text << "(" << p.X << "," << p.Y << ")";
    return text.str();
}

// Where two routes from one pin part: the end of the stretch they run together.
inline Point Parting(const std::vector<Point>& a, const std::vector<Point>& b) {
    // Both paths are taken to start at the same point; only a's first point is read. Example: a =
    // (0,0),(10,0),(10,5) and b = (0,0),(4,0),(4,8). Both head (1,0), so `at` moves to the nearer
    // vertex (4,0). b's next distance is 0, so j advances. Then a heads (1,0) and b heads (0,1),
    // so (4,0) is returned.
    Point at = a.front();
    std::size_t i = 1;
    std::size_t j = 1;
    while (i < a.size() && j < b.size()) {
        // Manhattan distance, which equals the step's length when the step is axis-aligned.
        const double da = std::abs(a[i].X - at.X) + std::abs(a[i].Y - at.Y);
        const double db = std::abs(b[j].X - at.X) + std::abs(b[j].Y - at.Y);
        const auto direction = [&](Point p, double d) {
            // Dividing by that distance gives a unit vector for axis-aligned steps, so equal
            // headings compare exactly equal.
            return Point{(p.X - at.X) / d, (p.Y - at.Y) / d};
        };
        if (da == 0) {
            ++i;
            continue;
        }
        if (db == 0) {
            ++j;
            continue;
        }
        if (direction(a[i], da) != direction(b[j], db)) {
            return at;
        }
        // Moves to the nearer of the two vertices; that path's distance becomes 0 next round and
        // its index advances.
        at = da <= db ? a[i] : b[j];
    }
    // If one path ends while the two still run together, the last shared point is the parting.
    return at;
}

inline std::vector<std::string> RouteFaults(const TatDiagram& page) {
    std::vector<std::string> faults;
    // The key is the driving block and its pin index; each value lists the indices of the links
    // that pin feeds.
    std::map<std::pair<const TCustomDiagramBlock*, int>, std::vector<std::size_t>> nets;
    // Built at zoom 100 to match the Zoomed(..., 100) conversion of parting points below.
    const Junctions junctions(page, 100);
    for (std::size_t i = 0; i < page.LinkCount(); ++i) {
        const TDiagramSideLine& link = page.Link(i);
        const std::vector<Point> path = link.Path();
        const std::string name = link.Name.empty() ? "link " + std::to_string(i) : link.Name;
        for (std::size_t k = 0; k + 1 < path.size(); ++k) {
            if (path[k].X != path[k + 1].X && path[k].Y != path[k + 1].Y) {
                faults.push_back(name + " runs aslant from " + Where(path[k]));
            }
            for (std::size_t b = 0; b < page.BlockCount(); ++b) {
                // Every segment is tested against every block, so one link can report the same
                // block once for each segment that enters it.
                if (Enters(path[k], path[k + 1], page.Block(b).Bounds())) {
                    faults.push_back(name + " runs through " + page.Block(b).Name + " from " +
                                     Where(path[k]));
                }
            }
        }
        const LinkEnd& driver = link.End(link.DrivingSide());
        // Links driven from the same output pin form one net, whichever side of the link that pin
        // is on.
        nets[{driver.Anchor, driver.AnchorIndex}].push_back(i);
    }
    // Two nets never share a stretch: they would read as one wire.
    const auto overlap = [](Point a, Point b, Point c, Point d) {
        // Collinear horizontal segments overlap only when their shared X range has positive
        // length. (0,0)-(10,0) and (10,0)-(20,0) touch at one point: 10 > 10 is false.
        // (0,0)-(10,0) and (5,0)-(20,0) overlap: 10 > 5.
        if (a.Y == b.Y && c.Y == d.Y && a.Y == c.Y) {
            return std::min(std::max(a.X, b.X), std::max(c.X, d.X)) >
                   std::max(std::min(a.X, b.X), std::min(c.X, d.X));
        }
        if (a.X == b.X && c.X == d.X && a.X == c.X) {
            return std::min(std::max(a.Y, b.Y), std::max(c.Y, d.Y)) >
                   std::max(std::min(a.Y, b.Y), std::min(c.Y, d.Y));
        }
        // Crossing or perpendicular segments never count as running along each other.
        return false;
    };
    // Pairs each net's link list with paths fetched once. The pointers into `nets` stay valid
    // because the map is not modified after this point.
    std::vector<std::pair<const std::vector<std::size_t>*, std::vector<std::vector<Point>>>> drawn;
    for (const auto& [pin, links] : nets) {
        std::vector<std::vector<Point>> paths;
        for (const std::size_t link : links) {
            paths.push_back(page.Link(link).Path());
        }
        drawn.emplace_back(&links, std::move(paths));
    }
    // Compares every pair of different nets, every link pair between them and every segment pair,
    // giving one fault for each overlapping segment pair.
    for (std::size_t n = 0; n < drawn.size(); ++n) {
        for (std::size_t m = n + 1; m < drawn.size(); ++m) {
            for (std::size_t x = 0; x < drawn[n].second.size(); ++x) {
                for (std::size_t y = 0; y < drawn[m].second.size(); ++y) {
                    const std::vector<Point>& p = drawn[n].second[x];
                    const std::vector<Point>& q = drawn[m].second[y];
                    for (std::size_t i = 0; i + 1 < p.size(); ++i) {
                        for (std::size_t j = 0; j + 1 < q.size(); ++j) {
                            if (overlap(p[i], p[i + 1], q[j], q[j + 1])) {
                                faults.push_back(
                                    page.Link((*drawn[n].first)[x]).Name + " runs along " +
                                    page.Link((*drawn[m].first)[y]).Name + " at " + Where(p[i]));
                            }
                        }
                    }
                }
            }
        }
    }
    for (const auto& [pin, links] : nets) {
        for (std::size_t x = 0; x < links.size(); ++x) {
            for (std::size_t y = x + 1; y < links.size(); ++y) {
                const TDiagramSideLine& a = page.Link(links[x]);
                const TDiagramSideLine& b = page.Link(links[y]);
                std::vector<Point> pa = a.Path();
                std::vector<Point> pb = b.Path();
                // Paths are turned so both start at the driving pin, which Parting requires.
                if (a.DrivingSide() == LinkSide::Target) {
                    std::reverse(pa.begin(), pa.end());
                }
                if (b.DrivingSide() == LinkSide::Target) {
                    std::reverse(pb.begin(), pb.end());
                }
                const Point part = Parting(pa, pb);
                if (part == pa.front()) {
                    continue; // parting at the pin itself: the pin's marker joins them
                }
                // The parting point is converted to pixels and must match exactly one of the
                // junction dots drawn on the first link of the pair.
                const PixelPoint dot{Zoomed(part.X, 100), Zoomed(part.Y, 100)};
                const auto on = junctions.On(links[x]);
                if (std::find(on.begin(), on.end(), dot) == on.end()) {
                    faults.push_back(a.Name + " and " + b.Name + " part at " + Where(part) +
                                     " without a dot");
                }
            }
        }
    }
    return faults;
}

} // namespace vexa::test

namespace vexa::test {

// Measures as the recording painter does and keeps the box of every text drawn.
class TextBoxPainter : public RecordingPainter {
public:
    std::vector<PixelRect> boxes;
    // Replaces the recorded text line with a box, so `calls` gets no text lines. The box is 3/2 of
    // the font size high: at size 8, one character gives a 6 by 12 box.
    void Text(PixelPoint at, std::string_view text) override {
        boxes.push_back({at.x, at.y, at.x + TextWidth(text), at.y + CurrentFont().size * 3 / 2});
    }
};

inline bool Overlap(const PixelRect& a, const PixelRect& b) {
    // Edges are exclusive, so rectangles that only share an edge do not overlap.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

inline std::string Where(const PixelRect& r) {
    // Formats a rectangle as "[left,top right,bottom]".
    return "[" + std::to_string(r.left) + "," + std::to_string(r.top) + " " +
           std::to_string(r.right) + "," + std::to_string(r.bottom) + "]";
}

// The labels of a drawn page (every text a block draws outside its rectangle: execution
// numbers, type labels, the values at its pins while running) overlap no label of another
// block and, with `links`, no link.
inline std::vector<std::string> LabelFaults(TatDiagram& page, bool links = true) {
    std::vector<std::string> faults;
    TextBoxPainter painter;
    // DrawPage is called until it returns true, at most three times, before any label is measured.
    for (int pass = 0; pass < 3 && !DrawPage(painter, page, false); ++pass) {
    }
    struct Label {
        std::size_t block;
        PixelRect box;
    };
    std::vector<Label> labels;
    // Built once for the page at the block font size of its zoom, then passed to every DrawBlock
    // call.
    const ValueLabels values(page, BlockFontSize(page.Zoom));
    for (std::size_t b = 0; b < page.BlockCount(); ++b) {
        // Cleared for each block so every box collected next belongs to block b.
        painter.boxes.clear();
        DrawBlock(painter, page, page.Block(b), &values);
        const PixelRect rect = BlockPixelRect(page.Block(b), page.Zoom);
        for (const PixelRect& box : painter.boxes) {
            // A box wholly inside the block's rectangle is not a label; a box even partly outside
            // counts as one.
            const bool inside = box.left >= rect.left && box.right <= rect.right &&
                                box.top >= rect.top && box.bottom <= rect.bottom;
            if (!inside) {
                labels.push_back({b, box});
            }
        }
    }
    for (std::size_t i = 0; i < labels.size(); ++i) {
        for (std::size_t j = i + 1; j < labels.size(); ++j) {
            // Labels of the same block are allowed to overlap each other.
            if (labels[i].block != labels[j].block && Overlap(labels[i].box, labels[j].box)) {
                faults.push_back("a label of " + page.Block(labels[i].block).Name + " " +
                                 Where(labels[i].box) + " overlaps one of " +
                                 page.Block(labels[j].block).Name + " " + Where(labels[j].box));
            }
        }
    }
    for (std::size_t l = 0; links && l < page.LinkCount(); ++l) {
        const std::vector<PixelPoint> points = LinkPixels(page.Link(l), page.Zoom);
        for (std::size_t k = 0; k + 1 < points.size(); ++k) {
            // Each link segment becomes a rectangle one pixel thick, since Overlap excludes the
            // right and bottom edges: (10,20)-(30,20) gives [10,20 31,21].
            const PixelRect run{std::min(points[k].x, points[k + 1].x),
                                std::min(points[k].y, points[k + 1].y),
                                std::max(points[k].x, points[k + 1].x) + 1,
                                std::max(points[k].y, points[k + 1].y) + 1};
            for (const Label& label : labels) {
                if (Overlap(run, label.box)) {
                    faults.push_back(page.Link(l).Name + " runs over a label of " +
                                     page.Block(label.block).Name + " " + Where(label.box));
                }
            }
        }
    }
    return faults;
}

// The page as a run shows it, every pin holding a value five digits wide.
inline void ShowRunning(TatDiagram& page) {
    // Run mode 1 is set before pins are given values, so DrawBlock draws them as value labels.
    page.SetRunMode(1);
    for (std::size_t b = 0; b < page.BlockCount(); ++b) {
        for (TLinkPoint& pin : page.Block(b).Pins()) {
            pin.AnchorValue = PinValue::Integer(12345);
        }
    }
}

} // namespace vexa::test
