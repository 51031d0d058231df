#pragma once

#include "diagram.h"
#include "page_drawing.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace vexa {

// A fingerprint of where everything on a page is at its zoom: the blocks' rectangles, the links'
// ends and route points, the counts. Made in one pass without allocating, so it is cheap enough
// to take before every paint.
std::uint64_t GeometryStamp(const TatDiagram& page);

// Where a page's links and blocks reach in pixels at its zoom, filed in square cells, so that a
// drawing of part of the page visits only what reaches into it: its cost follows what is seen,
// not the size of the page. A link is filed by its runs, not by the box around it.
class PageIndex {
public:
    static constexpr int kCell = 256;

    // Files the page again when its geometry stamp changed since the last time; true then.
    bool Update(const TatDiagram& page) { return Update(page, GeometryStamp(page)); }
    bool Update(const TatDiagram& page, std::uint64_t stamp);
    void Clear();

    // The links and blocks whose reach meets `area`, each once, in drawing order.
    PageItems Query(const PixelRect& area) const;
    const PixelRect& BlockArea(std::size_t block) const { return blocks_[block]; }
    // A link's runs, each widened by what its drawing stands out of it.
    const std::vector<PixelRect>& LinkArea(std::size_t link) const { return links_[link]; }

private:
    using Cells = std::unordered_map<std::uint64_t, std::vector<std::uint32_t>>;

    void File(Cells& cells, const PixelRect& area, std::uint32_t item);
    void Collect(const Cells& cells, const PixelRect& area, std::vector<std::size_t>& found,
                 std::vector<std::uint32_t>& marks, bool links) const;

    bool filed_ = false;
    std::uint64_t stamp_ = 0;
    std::vector<PixelRect> blocks_;
    std::vector<std::vector<PixelRect>> links_;
    Cells blockCells_;
    Cells linkCells_;
    // A query marks what it found so that an item in several cells is found once.
    mutable std::vector<std::uint32_t> blockMarks_;
    mutable std::vector<std::uint32_t> linkMarks_;
    mutable std::uint32_t query_ = 0;
};

} // namespace vexa
