#pragma once

#include "page_index.h"
#include "painter.h"
#include "text.h"

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace vexa {

class PagePlaces;

// Text measured once per font and text by another painter: drawings repeat the same few texts.
class TextMeasure {
public:
    explicit TextMeasure(Painter& measure) : measure_(measure) {}
    int Width(const Font& font, std::string_view text);
    int Height(const Font& font);

private:
    using Widths = TextMap<int>;
    struct Measured {
        Font font;
        int height = 0;
        Widths widths;
    };
    // The font's measures; the last one asked for first, since drawings ask in runs.
    Measured& Of(const Font& font);

    Painter& measure_;
    std::vector<Measured> fonts_;
    std::size_t last_ = 0;
};

// A painter that draws nothing: it folds every call, with the pen, brush and font it used, into a
// fingerprint, and keeps the box around everything drawn. Text is measured as the screen
// measures it, so that a block fits itself to its text exactly as it does there.
class FingerprintPainter : public Painter {
public:
    explicit FingerprintPainter(TextMeasure& measure) : measure_(measure) {}

    struct Drawing {
        std::uint64_t fingerprint = 0; // never 0 for a drawing taken
        PixelRect box;
    };
    // What was drawn since the last Take; the next drawing starts afresh.
    Drawing Take();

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
    // A rectangle or an ellipse, told apart by `kind`.
    void Shape(std::uint64_t kind, const PixelRect& rect);
    // Widens the box by `reach` around the points.
    void Cover(std::span<const PixelPoint> points, int reach);

    TextMeasure& measure_;
    std::uint64_t hash_ = 0;
    PixelRect box_;
    bool empty_ = true;
};

// What each block and link of a page looked like when it was last drawn, as the fingerprint of
// its drawing: after a scan, a selection or any other change, the places whose look changed are
// all that a repaint must cover. Its records go with the index's filing: Clear them together.
class PageLooks {
public:
    struct Changes {
        std::vector<PixelRect> areas;
        // False when a block fitted its width to its text on the way: its links moved, and the
        // page's geometry with them.
        bool settled = true;
    };

    explicit PageLooks(Painter& measure) : measure_(measure) {}

    void Clear();
    // Draws `items` into fingerprints and records them. Returns where those that look otherwise
    // than recorded were and are drawn (a block's box before and after, a link's runs); an item
    // not recorded before is not on screen and is not reported.
    Changes Update(TatDiagram& page, const PageIndex& index, const PageItems& items,
                   const PagePlaces* places = nullptr);
    TextMeasure& Measure() { return measure_; }
    // Whether the block's drawing may reach into `area`: no when its recorded box stays clear.
    bool MayReach(std::size_t block, const PixelRect& area) const;

private:
    using Drawing = FingerprintPainter::Drawing;

    TextMeasure measure_;
    std::vector<Drawing> blocks_;
    std::vector<Drawing> links_;
};

} // namespace vexa
