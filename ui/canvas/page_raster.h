#pragma once

#include "page_index.h"
#include "page_looks.h"
#include "page_places.h"
#include "qt_painter.h"
#include "text_layouts.h"

#include <QImage>
#include <QPainter>
#include <QRegion>

#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>

namespace vexa {

// A page's pixels kept between paints, in square tiles of the page's pixels at its zoom. A paint
// draws again only what was never drawn and where a block or link looks otherwise than when it
// was drawn (a value, a link's colour, a selection, a status); the rest is copied. A change of
// geometry or zoom, or of what lies under the page, starts afresh. Only the tiles a paint needs
// are drawn, so the cost follows what is seen, not the size of the page.
class PageRaster {
public:
    // Draws what lies under the page in an area of page pixels.
    using Background = std::function<void(QPainter& painter, const QRect& area)>;

    PageRaster();

    // Paints `area` (page pixels) with `painter` translated so that page pixel (0, 0) is at its
    // origin.
    void Paint(QPainter& painter, TatDiagram& page, bool symbolSwitch, const QRegion& area,
               const Background& background);
    // The areas (page pixels) reaching into `area` that look otherwise than they were drawn,
    // marked to be drawn again at the next paint.
    QRegion Changed(TatDiagram& page, bool symbolSwitch, const QRect& area);
    // Every pixel is drawn again: what lies under the page changed.
    void Clear();
    // Before the next paint every block measures its text again, seen or not, as after an edit.
    void SettleAll() { settleAll_ = true; }

private:
    struct Tile {
        QImage image;
        QRegion stale;
    };

    // The steps before drawing, then the index brought up to the page's geometry; true when that
    // changed and every tile and look was forgotten.
    bool Prepare(TatDiagram& page, bool symbolSwitch);
    // Records the looks of what reaches into `area` and marks the tiles stale where they changed;
    // true when the page's geometry changed on the way and everything was forgotten.
    bool MarkChanges(TatDiagram& page, const QRect& area, QRegion* changed);
    void StartAfresh();
    void Redraw(Tile& tile, const QRect& tileArea, TatDiagram& page, const Background& background);
    void Forget(const QRect& keep);

    std::unordered_map<std::uint64_t, Tile> tiles_;
    PageIndex index_;
    // Measures text for the fingerprints exactly as the screen's painter does.
    QImage scratch_;
    QPainter scratchPainter_;
    QtPainter measure_;
    PageLooks looks_;
    TextLayouts layouts_;
    qreal pixelRatio_ = 1.0;
    // What the steps before drawing last ran for: they change nothing until one of these changes.
    bool settleAll_ = true;
    std::uint64_t revision_ = 0;
    std::uint64_t stepsStamp_ = 0;
    bool stepsSwitch_ = false;
    // The junctions and the places of the values at the pins, worked out again when the
    // geometry or the run mode changed.
    std::optional<PagePlaces> places_;
    std::uint64_t placesStamp_ = 0;
    int placesRunMode_ = 0;
};

} // namespace vexa
