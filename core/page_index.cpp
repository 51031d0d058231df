/*
 * Keeps a grid of pixel cells over a page at its zoom, so a repaint can find the blocks and links
 * that reach into an area. Update rebuilds the whole index only when the page's geometry stamp
 * changes. Blocks are filed by their reach box and links by the box of each run. Query looks in
 * the cells the area covers, tests each candidate exactly, and returns each index once, sorted.
 * Each item's mark is set to the current query number instead of clearing a set per query.
 */
#include "page_index.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace vexa {

namespace {

class Stamp {
public:
    // Xors the whole word in, multiplies by the FNV prime, then folds the high bits down into the
    // low ones.
    void Add(std::uint64_t value) {
        // FNV-1a over the value's bytes, folded a word at a time.
        hash_ = (hash_ ^ value) * 0x100000001B3ULL;
        hash_ ^= hash_ >> 29;
    }
    // Hashes the bit pattern, so 0.0 and -0.0 give different stamps.
    void Add(double value) { Add(std::bit_cast<std::uint64_t>(value)); }
    void Add(Point p) {
        Add(p.X);
        Add(p.Y);
    }
    std::uint64_t Value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xCBF29CE484222325ULL;
};

bool Meets(const PixelRect& a, const PixelRect& b) {
    return a.left <= b.right && a.right >= b.left && a.top <= b.bottom && a.bottom >= b.top;
}

// Floor division: pixel -1 falls in cell -1, not in cell 0 as plain division would give.
int CellOf(int pixel) {
    return pixel >= 0 ? pixel / PageIndex::kCell
                      : -((-pixel + PageIndex::kCell - 1) / PageIndex::kCell);
}

// x fills the high 32 bits and y the low 32 bits. Casting through uint32 keeps negative cells
// distinct.
std::uint64_t CellKey(int x, int y) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) |
           static_cast<std::uint32_t>(y);
}

// Each run's box is widened by the link's reach. A one-point link still gets a box around its
// point.
std::vector<PixelRect> LinkRuns(const TDiagramSideLine& link, int zoom) {
    const std::vector<PixelPoint> points = LinkPixels(link, zoom);
    const int reach = LinkReach(link);
    std::vector<PixelRect> runs;
    const auto run = [&](PixelPoint a, PixelPoint b) {
        runs.push_back({std::min(a.x, b.x) - reach, std::min(a.y, b.y) - reach,
                        std::max(a.x, b.x) + reach, std::max(a.y, b.y) + reach});
    };
    if (points.size() == 1) {
        run(points[0], points[0]);
    }
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        run(points[i], points[i + 1]);
    }
    return runs;
}

} // namespace

// Covers what the index is built from: zoom, counts, and each block's place, size and pin count.
// For links it covers each end's anchor, pin and position, the pen width and the route points.
// Object addresses are included, so replacing a block or link changes the stamp even at the same
// place.
std::uint64_t GeometryStamp(const TatDiagram& page) {
    Stamp stamp;
    stamp.Add(static_cast<std::uint64_t>(page.Zoom));
    stamp.Add(static_cast<std::uint64_t>(page.BlockCount()));
    stamp.Add(static_cast<std::uint64_t>(page.LinkCount()));
    for (std::size_t i = 0; i < page.BlockCount(); ++i) {
        const TCustomDiagramBlock& block = page.Block(i);
        stamp.Add(reinterpret_cast<std::uintptr_t>(&block));
        stamp.Add(block.Left);
        stamp.Add(block.Top);
        stamp.Add(block.Width);
        stamp.Add(block.Height);
        stamp.Add(static_cast<std::uint64_t>(block.Pins().size()));
    }
    for (std::size_t i = 0; i < page.LinkCount(); ++i) {
        const TDiagramSideLine& link = page.Link(i);
        stamp.Add(reinterpret_cast<std::uintptr_t>(&link));
        stamp.Add(static_cast<std::uint64_t>(link.PenWidth));
        for (const LinkSide side : {LinkSide::Source, LinkSide::Target}) {
            const LinkEnd& end = link.End(side);
            stamp.Add(reinterpret_cast<std::uintptr_t>(end.Anchor));
            stamp.Add(static_cast<std::uint64_t>(end.AnchorIndex));
            stamp.Add(end.Position);
        }
        for (const Point& p : link.RoutePoints) {
            stamp.Add(p);
        }
    }
    return stamp.Value();
}

// Returns false, doing nothing, while the stamp matches the last build. The marks are reset to 0
// and sized to the new item counts.
bool PageIndex::Update(const TatDiagram& page, std::uint64_t stamp) {
    if (filed_ && stamp == stamp_) {
        return false;
    }
    Clear();
    filed_ = true;
    stamp_ = stamp;
    for (std::size_t i = 0; i < page.BlockCount(); ++i) {
        blocks_.push_back(BlockReach(page.Block(i), page.Zoom));
        File(blockCells_, blocks_.back(), static_cast<std::uint32_t>(i));
    }
    for (std::size_t i = 0; i < page.LinkCount(); ++i) {
        links_.push_back(LinkRuns(page.Link(i), page.Zoom));
        for (const PixelRect& run : links_.back()) {
            File(linkCells_, run, static_cast<std::uint32_t>(i));
        }
    }
    blockMarks_.assign(blocks_.size(), 0);
    linkMarks_.assign(links_.size(), 0);
    return true;
}

void PageIndex::Clear() {
    filed_ = false;
    blocks_.clear();
    links_.clear();
    blockCells_.clear();
    linkCells_.clear();
}

// A link's runs are filed one after another, so checking only the last entry is enough. A cell
// crossed by several runs of one link lists it once.
void PageIndex::File(Cells& cells, const PixelRect& area, std::uint32_t item) {
    for (int x = CellOf(area.left); x <= CellOf(area.right); ++x) {
        for (int y = CellOf(area.top); y <= CellOf(area.bottom); ++y) {
            std::vector<std::uint32_t>& cell = cells[CellKey(x, y)];
            if (cell.empty() || cell.back() != item) {
                cell.push_back(item);
            }
        }
    }
}

// Cells only narrow the search. Each candidate is tested against its own boxes, and marking it
// skips it in later cells. Sorting restores list order, since cells are visited by position.
void PageIndex::Collect(const Cells& cells, const PixelRect& area, std::vector<std::size_t>& found,
                        std::vector<std::uint32_t>& marks, bool links) const {
    for (int x = CellOf(area.left); x <= CellOf(area.right); ++x) {
        for (int y = CellOf(area.top); y <= CellOf(area.bottom); ++y) {
            const auto cell = cells.find(CellKey(x, y));
            if (cell == cells.end()) {
                continue;
            }
            for (const std::uint32_t item : cell->second) {
                if (marks[item] == query_) {
                    continue;
                }
                const bool meets =
                    links ? std::any_of(links_[item].begin(), links_[item].end(),
                                        [&](const PixelRect& run) { return Meets(run, area); })
                          : Meets(blocks_[item], area);
                if (meets) {
                    marks[item] = query_;
                    found.push_back(item);
                }
            }
        }
    }
    std::sort(found.begin(), found.end());
}

// A mark of 0 means not yet seen. When the counter wraps to 0, every mark is cleared and counting
// restarts at 1, so marks from old queries cannot match a reused number.
PageItems PageIndex::Query(const PixelRect& area) const {
    PageItems items;
    if (++query_ == 0) {
        std::fill(blockMarks_.begin(), blockMarks_.end(), 0);
        std::fill(linkMarks_.begin(), linkMarks_.end(), 0);
        query_ = 1;
    }
    Collect(linkCells_, area, items.links, linkMarks_, true);
    Collect(blockCells_, area, items.blocks, blockMarks_, false);
    return items;
}

} // namespace vexa
