#include "page_looks.h"

#include <functional>
#include <string_view>

namespace vexa {

std::uint64_t FingerprintPainter::Take() {
    // Never 0, which stands for "nothing recorded".
    const std::uint64_t taken = hash_ | 1U;
    hash_ = 0;
    return taken;
}

void FingerprintPainter::Add(std::uint64_t value) {
    hash_ = (hash_ ^ value) * 0x100000001B3ULL;
    hash_ ^= hash_ >> 31;
}

void FingerprintPainter::Add(PixelPoint p) {
    Add((static_cast<std::uint64_t>(static_cast<std::uint32_t>(p.x)) << 32) |
        static_cast<std::uint32_t>(p.y));
}

void FingerprintPainter::AddPen() {
    Add((static_cast<std::uint64_t>(CurrentPen().color) << 32) |
        static_cast<std::uint32_t>(CurrentPen().width));
}

void FingerprintPainter::AddBrush() {
    Add((static_cast<std::uint64_t>(CurrentBrush().color) << 1) | (CurrentBrush().solid ? 1 : 0));
}

void FingerprintPainter::Line(PixelPoint from, PixelPoint to) {
    Add(1);
    AddPen();
    Add(from);
    Add(to);
}

void FingerprintPainter::Polyline(std::span<const PixelPoint> points) {
    Add(2);
    AddPen();
    for (const PixelPoint p : points) {
        Add(p);
    }
}

void FingerprintPainter::Rectangle(const PixelRect& rect) {
    Add(3);
    AddPen();
    AddBrush();
    Add({rect.left, rect.top});
    Add({rect.right, rect.bottom});
}

void FingerprintPainter::Ellipse(const PixelRect& rect) {
    Add(4);
    AddPen();
    AddBrush();
    Add({rect.left, rect.top});
    Add({rect.right, rect.bottom});
}

void FingerprintPainter::Polygon(std::span<const PixelPoint> points) {
    Add(5);
    AddPen();
    AddBrush();
    for (const PixelPoint p : points) {
        Add(p);
    }
}

void FingerprintPainter::Text(PixelPoint at, std::string_view text) {
    const Font& font = CurrentFont();
    Add(6);
    Add(at);
    Add(std::hash<std::string_view>{}(text));
    Add(std::hash<std::string_view>{}(font.family));
    Add((static_cast<std::uint64_t>(font.color) << 32) |
        (static_cast<std::uint64_t>(font.size) << 1) | (font.bold ? 1 : 0));
}

int FingerprintPainter::TextWidth(std::string_view text) {
    measure_.SetFont(CurrentFont());
    return measure_.TextWidth(text);
}

int FingerprintPainter::TextHeight(std::string_view text) {
    measure_.SetFont(CurrentFont());
    return measure_.TextHeight(text);
}

void PageLooks::Clear() {
    blocks_.clear();
    links_.clear();
}

PageLooks::Changes PageLooks::Update(TatDiagram& page, const PageIndex& index,
                                     const PageItems& items, Painter& measure) {
    blocks_.resize(page.BlockCount());
    links_.resize(page.LinkCount());
    FingerprintPainter fingerprint(measure);
    Changes changes;
    for (const std::size_t i : items.links) {
        DrawLink(fingerprint, page.Link(i), page.Zoom);
        const std::uint64_t look = fingerprint.Take();
        if (links_[i] != 0 && links_[i] != look) {
            const std::vector<PixelRect>& runs = index.LinkArea(i);
            changes.areas.insert(changes.areas.end(), runs.begin(), runs.end());
        }
        links_[i] = look;
    }
    for (const std::size_t i : items.blocks) {
        changes.settled = DrawBlock(fingerprint, page, page.Block(i)) && changes.settled;
        const std::uint64_t look = fingerprint.Take();
        if (blocks_[i] != 0 && blocks_[i] != look) {
            changes.areas.push_back(index.BlockArea(i));
        }
        blocks_[i] = look;
    }
    return changes;
}

} // namespace vexa
