/*
 * Works out what a repaint must cover by drawing each block and link onto a painter that only
 * hashes, then comparing the result with the look recorded last time. TextMeasure keeps text
 * widths and heights per font, measured by a real painter, so the hashing painter sizes text as
 * the screen does. Each drawing call mixes a tag, the pen or brush, and its coordinates into a
 * 64-bit hash, and grows a box by the pen width plus a small bleed. PageLooks::Update draws the
 * given items, takes one Drawing per item, and reports the areas of items whose fingerprint
 * changed.
 */
#include "page_looks.h"

#include "link_router.h"
#include "page_drawing.h"
#include "page_places.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string_view>

namespace vexa {

namespace {

// Glyphs and antialiased edges may stand a little out of what was asked for.
constexpr int kBleed = 2;
// Measured texts kept at most; beyond that the cache starts again.
constexpr std::size_t kMostTexts = 20000;

// The smallest rectangle holding both; it grows a drawing's box and joins a block's old and new
// box.
PixelRect Union(const PixelRect& a, const PixelRect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

} // namespace

TextMeasure::Measured& TextMeasure::Of(const Font& font) {
    if (last_ < fonts_.size() && fonts_[last_].font == font) {
        return fonts_[last_];
    }
    // When no font matches, the loop leaves last_ at the old size, which is the index of the entry
    // pushed below, so the next call for that font hits on the first check.
    for (last_ = 0; last_ < fonts_.size(); ++last_) {
        if (fonts_[last_].font == font) {
            return fonts_[last_];
        }
    }
    // The height is measured once per font, with an empty text, and every later Height call reuses
    // it.
    measure_.SetFont(font);
    fonts_.push_back({font, measure_.TextHeight(""), {}});
    return fonts_.back();
}

int TextMeasure::Width(const Font& font, std::string_view text) {
    Measured& measured = Of(font);
    if (const auto known = measured.widths.find(text); known != measured.widths.end()) {
        return known->second;
    }
    // A font's cache is dropped whole rather than trimmed; once it holds 20000 texts it starts
    // empty and refills with what drawings ask for next.
    if (measured.widths.size() >= kMostTexts) {
        measured.widths.clear();
    }
    // The measuring painter keeps whichever font was set last, so the font is set again before
    // each measure.
    measure_.SetFont(font);
    const int width = measure_.TextWidth(text);
    measured.widths.emplace(text, width);
    return width;
}

int TextMeasure::Height(const Font& font) {
    return Of(font).height;
}

FingerprintPainter::Drawing FingerprintPainter::Take() {
    // OR-ing in 1 keeps a taken fingerprint non-zero, so 0 can mark a record never drawn; a
    // drawing that covered nothing gets an all-zero box. Resetting hash_ and empty_ limits each
    // Take to the calls since the previous one.
    const Drawing taken{hash_ | 1U, empty_ ? PixelRect{} : box_};
    hash_ = 0;
    empty_ = true;
    return taken;
}

void FingerprintPainter::Add(std::uint64_t value) {
    // Each value is xored in and multiplied by the 64-bit FNV prime, then the high bits are folded
    // down; the same calls in another order give another hash.
    hash_ = (hash_ ^ value) * 0x100000001B3ULL;
    hash_ ^= hash_ >> 31;
}

// x fills the high 32 bits and y the low; each is cast to unsigned 32 bits first, so a negative y
// does not spread sign bits over x.
void FingerprintPainter::Add(PixelPoint p) {
    Add((static_cast<std::uint64_t>(static_cast<std::uint32_t>(p.x)) << 32) |
        static_cast<std::uint32_t>(p.y));
}

void FingerprintPainter::AddPen() {
    Add((static_cast<std::uint64_t>(CurrentPen().color) << 32) |
        static_cast<std::uint32_t>(CurrentPen().width));
}

void FingerprintPainter::AddBrush() {
    // Shifting the colour left by one frees the low bit for solid, so a hollow brush and a solid
    // brush of one colour hash apart.
    Add((static_cast<std::uint64_t>(CurrentBrush().color) << 1) | (CurrentBrush().solid ? 1 : 0));
}

void FingerprintPainter::Cover(std::span<const PixelPoint> points, int reach) {
    for (const PixelPoint p : points) {
        // A square reaching `reach` pixels out from the point; the +1 keeps the point inside,
        // since right and bottom are exclusive. For example, point (10,10) with reach 3 gives
        // (7,7)-(14,14).
        const PixelRect around{p.x - reach, p.y - reach, p.x + reach + 1, p.y + reach + 1};
        box_ = empty_ ? around : Union(box_, around);
        empty_ = false;
    }
}

void FingerprintPainter::Line(PixelPoint from, PixelPoint to) {
    // Each kind of call starts with its own tag, 1 to 6, so a line and a two-point polyline
    // through the same points hash apart.
    Add(1);
    AddPen();
    Add(from);
    Add(to);
    const PixelPoint ends[] = {from, to};
    Cover(ends, CurrentPen().width + kBleed);
}

void FingerprintPainter::Polyline(std::span<const PixelPoint> points) {
    Add(2);
    AddPen();
    for (const PixelPoint p : points) {
        Add(p);
    }
    Cover(points, CurrentPen().width + kBleed);
}

void FingerprintPainter::Shape(std::uint64_t kind, const PixelRect& rect) {
    Add(kind);
    AddPen();
    AddBrush();
    // Only the two corners are covered; the pen width plus bleed around them carries the box past
    // the outline on every side.
    const PixelPoint corners[] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    Add(corners[0]);
    Add(corners[1]);
    Cover(corners, CurrentPen().width + kBleed);
}

void FingerprintPainter::Rectangle(const PixelRect& rect) {
    Shape(3, rect);
}

void FingerprintPainter::Ellipse(const PixelRect& rect) {
    Shape(4, rect);
}

void FingerprintPainter::Polygon(std::span<const PixelPoint> points) {
    Add(5);
    AddPen();
    AddBrush();
    for (const PixelPoint p : points) {
        Add(p);
    }
    Cover(points, CurrentPen().width + kBleed);
}

void FingerprintPainter::Text(PixelPoint at, std::string_view text) {
    const Font& font = CurrentFont();
    Add(6);
    Add(at);
    Add(std::hash<std::string_view>{}(text));
    Add(std::hash<std::string_view>{}(font.family));
    Add((static_cast<std::uint64_t>(font.color) << 32) |
        (static_cast<std::uint64_t>(font.size) << 1) | (font.bold ? 1 : 0));
    // The text's box runs from its corner by the measured width and the font height, and larger
    // fonts get a wider reach: at 12 points it is 2 + 3 = 5 pixels.
    const PixelPoint corners[] = {
        at, {at.x + measure_.Width(font, text), at.y + measure_.Height(font)}};
    Cover(corners, kBleed + font.size / 4);
}

int FingerprintPainter::TextWidth(std::string_view text) {
    return measure_.Width(CurrentFont(), text);
}

int FingerprintPainter::TextHeight(std::string_view) {
    return measure_.Height(CurrentFont());
}

bool PageLooks::MayReach(std::size_t block, const PixelRect& area) const {
    // An index out of range or a block never drawn has no box to judge by, so it is taken to reach
    // the area.
    if (block >= blocks_.size() || blocks_[block].fingerprint == 0) {
        return true;
    }
    const PixelRect& box = blocks_[block].box;
    return box.left <= area.right && box.right >= area.left && box.top <= area.bottom &&
           box.bottom >= area.top;
}

void PageLooks::Clear() {
    blocks_.clear();
    links_.clear();
}

PageLooks::Changes PageLooks::Update(TatDiagram& page, const PageIndex& index,
                                     const PageItems& items, const PagePlaces* places) {
    // Without given places, they are worked out for the whole page here and live in placed until
    // Update returns.
    std::optional<PagePlaces> placed;
    if (places == nullptr) {
        places = &placed.emplace(page);
    }
    // New records hold fingerprint 0, meaning not drawn yet, so an item's first drawing is
    // recorded without being reported.
    blocks_.resize(page.BlockCount());
    links_.resize(page.LinkCount());
    FingerprintPainter fingerprint(measure_);
    Changes changes;
    for (const std::size_t i : items.links) {
        DrawLink(fingerprint, page.Link(i), page.Zoom, places->junctions.On(i));
        const Drawing look = fingerprint.Take();
        // A changed link is reported by the runs the index filed for it.
        if (links_[i].fingerprint != 0 && links_[i].fingerprint != look.fingerprint) {
            const std::vector<PixelRect>& runs = index.LinkArea(i);
            changes.areas.insert(changes.areas.end(), runs.begin(), runs.end());
        }
        links_[i] = look;
    }
    std::vector<const TCustomDiagramBlock*> fitted;
    for (const std::size_t i : items.blocks) {
        // DrawBlock sits left of the &&, so it runs for every block even after settled has turned
        // false.
        changes.settled = DrawBlock(fingerprint, page, page.Block(i), &places->values, &fitted) &&
                          changes.settled;
        const Drawing look = fingerprint.Take();
        if (blocks_[i].fingerprint != 0 && blocks_[i].fingerprint != look.fingerprint) {
            // The old and new boxes are joined, so a repaint clears where the block was and draws
            // where it is now.
            changes.areas.push_back(Union(blocks_[i].box, look.box));
        }
        blocks_[i] = look;
    }
    // The fingerprints above were taken before this call, so whatever it changes shows up at the
    // next Update.
    RerouteAround(page, fitted);
    return changes;
}

} // namespace vexa
