#include "page_raster.h"

#include "page_drawing.h"

#include <QPaintDevice>

#include <algorithm>

namespace vexa {

namespace {

constexpr int kTile = PageIndex::kCell;
// About 40 MB of tiles; beyond that the tiles away from the paint are let go.
constexpr std::size_t kMostTiles = 160;

int TileOf(int pixel) {
    return pixel >= 0 ? pixel / kTile : -((-pixel + kTile - 1) / kTile);
}

std::uint64_t Key(int column, int row) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(column)) << 32) |
           static_cast<std::uint32_t>(row);
}

QRect TileArea(int column, int row) {
    return {column * kTile, row * kTile, kTile, kTile};
}

bool Meets(const PixelRect& a, const PixelRect& b) {
    return a.left <= b.right && a.right >= b.left && a.top <= b.bottom && a.bottom >= b.top;
}

PixelRect ToPixels(const QRect& r) {
    return {r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}

QRect ToQRect(const PixelRect& r) {
    return QRect(QPoint(r.left, r.top), QPoint(r.right, r.bottom));
}

// Calls `visit(column, row)` for every tile that `area` reaches into.
template <typename Visit> void ForTiles(const QRect& area, Visit visit) {
    for (int column = TileOf(area.left()); column <= TileOf(area.right()); ++column) {
        for (int row = TileOf(area.top()); row <= TileOf(area.bottom()); ++row) {
            visit(column, row);
        }
    }
}

// The screen's painter measuring text through the kept measures and drawing it from the kept
// layouts: the same figures and pixels, without asking the font again at every drawing of a block.
class TilePainter : public QtPainter {
public:
    TilePainter(QPainter& painter, TextMeasure& measure, TextLayouts& layouts)
        : QtPainter(painter), painter_(painter), measure_(measure), layouts_(layouts) {}
    int TextWidth(std::string_view text) override { return measure_.Width(CurrentFont(), text); }
    int TextHeight(std::string_view) override { return measure_.Height(CurrentFont()); }
    void Text(PixelPoint at, std::string_view text) override {
        PrepareText();
        painter_.drawStaticText(QPoint(at.x, at.y),
                                layouts_.Of(CurrentFont(), painter_.font(), text));
    }

private:
    QPainter& painter_;
    TextMeasure& measure_;
    TextLayouts& layouts_;
};

QRect Tiled(const QRect& area) {
    return TileArea(TileOf(area.left()), TileOf(area.top())) |
           TileArea(TileOf(area.right()), TileOf(area.bottom()));
}

} // namespace

PageRaster::PageRaster()
    : scratch_(1, 1, QImage::Format_RGB32), scratchPainter_(&scratch_), measure_(scratchPainter_),
      looks_(measure_) {}

void PageRaster::Clear() {
    tiles_.clear();
}

void PageRaster::StartAfresh() {
    tiles_.clear();
    looks_.Clear();
}

bool PageRaster::Prepare(TatDiagram& page, bool symbolSwitch) {
    std::uint64_t stamp = GeometryStamp(page);
    const bool edited = settleAll_ || page.Revision() != revision_;
    if (edited || stamp != stepsStamp_ || symbolSwitch != stepsSwitch_) {
        StepsBeforeDrawing(page, symbolSwitch);
        // After an edit every block measures its text again, seen or not, as a drawing of the
        // whole page would: the links of a block off screen follow its width too.
        if (edited) {
            FingerprintPainter nowhere(looks_.Measure());
            for (int pass = 0; pass < 3 && !DrawPage(nowhere, page, symbolSwitch); ++pass) {
            }
        }
        settleAll_ = false;
        revision_ = page.Revision();
        stepsSwitch_ = symbolSwitch;
        stepsStamp_ = stamp = GeometryStamp(page);
    }
    if (!places_ || stamp != placesStamp_ || page.RunMode() != placesRunMode_) {
        places_.emplace(page);
        placesStamp_ = stamp;
        placesRunMode_ = page.RunMode();
    }
    if (!index_.Update(page, stamp)) {
        return false;
    }
    StartAfresh();
    return true;
}

bool PageRaster::MarkChanges(TatDiagram& page, const QRect& area, QRegion* changed) {
    const PageLooks::Changes changes =
        looks_.Update(page, index_, index_.Query(ToPixels(area)), &*places_);
    if (!changes.settled) {
        // A block fitted its width on the way: its links moved. What was recorded is forgotten,
        // and the looks are recorded again on the settled page.
        index_.Update(page);
        StartAfresh();
        looks_.Update(page, index_, index_.Query(ToPixels(area)), &*places_);
        return true;
    }
    for (const PixelRect& place : changes.areas) {
        const QRect rect = ToQRect(place);
        if (changed != nullptr) {
            *changed += rect;
        }
        ForTiles(rect, [&](int column, int row) {
            if (const auto tile = tiles_.find(Key(column, row)); tile != tiles_.end()) {
                tile->second.stale += rect & TileArea(column, row);
            }
        });
    }
    return false;
}

QRegion PageRaster::Changed(TatDiagram& page, bool symbolSwitch, const QRect& area) {
    QRegion changed;
    if (Prepare(page, symbolSwitch) | MarkChanges(page, area, &changed)) {
        return area;
    }
    return changed & area;
}

void PageRaster::Paint(QPainter& painter, TatDiagram& page, bool symbolSwitch, const QRegion& area,
                       const Background& background) {
    const qreal ratio = painter.device()->devicePixelRatioF();
    if (ratio != pixelRatio_) {
        tiles_.clear();
        pixelRatio_ = ratio;
    }
    Prepare(page, symbolSwitch);
    // A tile drawn now shows every item reaching it as it looks now, so all of them are looked
    // at; over tiles already kept only what this paint shows needs to be.
    for (const QRect& part : area) {
        bool missing = false;
        ForTiles(part, [&](int column, int row) {
            missing = missing || !tiles_.contains(Key(column, row));
        });
        MarkChanges(page, missing ? Tiled(part) : part, nullptr);
    }
    Forget(area.boundingRect());
    for (const QRect& part : area) {
        ForTiles(part, [&](int column, int row) {
            const QRect tileArea = TileArea(column, row);
            Tile& tile = tiles_[Key(column, row)];
            if (tile.image.isNull()) {
                tile.image = QImage(tileArea.size() * ratio, QImage::Format_RGB32);
                tile.image.setDevicePixelRatio(ratio);
                tile.stale = tileArea;
            }
            if (!tile.stale.isEmpty()) {
                Redraw(tile, tileArea, page, background);
            }
            const QRect target = part & tileArea;
            const QRectF source(QPointF(target.topLeft() - tileArea.topLeft()) * ratio,
                                QSizeF(target.size()) * ratio);
            painter.drawImage(QRectF(target), tile.image, source);
        });
    }
}

void PageRaster::Redraw(Tile& tile, const QRect& tileArea, TatDiagram& page,
                        const Background& background) {
    QPainter painter(&tile.image);
    painter.translate(-tileArea.topLeft());
    painter.setClipRegion(tile.stale);
    const QRect stale = tile.stale.boundingRect();
    background(painter, stale);
    // Only what reaches into a stale part: the index's reach is generous, the boxes of what the
    // blocks last drew are not.
    PageItems items = index_.Query(ToPixels(stale));
    const auto reachesNone = [&](const auto& reaches) {
        return std::none_of(tile.stale.begin(), tile.stale.end(),
                            [&](const QRect& part) { return reaches(ToPixels(part)); });
    };
    std::erase_if(items.blocks, [&](std::size_t block) {
        return reachesNone([&](const PixelRect& part) { return looks_.MayReach(block, part); });
    });
    std::erase_if(items.links, [&](std::size_t link) {
        return reachesNone([&](const PixelRect& part) {
            const std::vector<PixelRect>& runs = index_.LinkArea(link);
            return std::any_of(runs.begin(), runs.end(),
                               [&](const PixelRect& run) { return Meets(run, part); });
        });
    });
    TilePainter adapter(painter, looks_.Measure(), layouts_);
    DrawItems(adapter, page, items, &*places_);
    tile.stale = QRegion();
}

void PageRaster::Forget(const QRect& keep) {
    if (tiles_.size() <= kMostTiles) {
        return;
    }
    std::erase_if(tiles_, [&](const auto& entry) {
        const int column = static_cast<int>(static_cast<std::int32_t>(entry.first >> 32));
        const int row = static_cast<int>(static_cast<std::int32_t>(entry.first & 0xFFFFFFFFU));
        return !TileArea(column, row).intersects(keep);
    });
}

} // namespace vexa
