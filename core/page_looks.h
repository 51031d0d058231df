#pragma once

#include "page_index.h"
#include "painter.h"

#include <cstdint>
#include <vector>

namespace vexa {

// A painter that draws nothing: it folds every call, with the pen, brush and font it used, into a
// fingerprint. Text is measured by another painter, so that a block fits itself to its text
// exactly as it does on screen.
class FingerprintPainter : public Painter {
public:
    explicit FingerprintPainter(Painter& measure) : measure_(measure) {}

    // The fingerprint of the calls since the last Take; the next one starts afresh.
    std::uint64_t Take();

    void Line(PixelPoint from, PixelPoint to) override;
    void Polyline(std::span<const PixelPoint> points) override;
    void Rectangle(const PixelRect& rect) override;
    void Ellipse(const PixelRect& rect) override;
    void Polygon(std::span<const PixelPoint> points) override;
    void Text(PixelPoint at, std::string_view text) override;
    int TextWidth(std::string_view text) override;
    int TextHeight(std::string_view text) override;

private:
    void Add(std::uint64_t value);
    void Add(PixelPoint p);
    void AddPen();
    void AddBrush();

    Painter& measure_;
    std::uint64_t hash_ = 0;
};

// What each block and link of a page looked like when it was last drawn, as the fingerprint of
// its drawing: after a scan, a selection or any other change, the areas whose look changed are
// all that a repaint must cover. Its records go with the index's filing: Clear them together.
class PageLooks {
public:
    struct Changes {
        std::vector<PixelRect> areas;
        // False when a block fitted its width to its text on the way: its links moved, and the
        // page's geometry with them.
        bool settled = true;
    };

    void Clear();
    // Draws `items` into fingerprints and records them. Returns the areas of those that look
    // otherwise than recorded; an item not recorded before is not on screen and is not reported.
    Changes Update(TatDiagram& page, const PageIndex& index, const PageItems& items,
                   Painter& measure);

private:
    // 0 where nothing is recorded.
    std::vector<std::uint64_t> blocks_;
    std::vector<std::uint64_t> links_;
};

} // namespace vexa
