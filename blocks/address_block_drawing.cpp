// How the input and output blocks draw themselves. The family shares one drawing; the rows of
// address_block_look.h and two small overrides say where the classes differ.

#include "address_blocks.h"
#include "block_drawing.h"
#include "block_frame.h"
#include "numeric_blocks.h"

#include <algorithm>

namespace vexa {

namespace {

// The strip kept free for the pin, in canvas units.
constexpr int kPinStrip = 8;

int Characters(std::string_view text) {
    int count = 0;
    for (char c : text) {
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

// The width in canvas units that the shown text asks for. It is measured in the font of zoom 100,
// whose pixels are canvas units: the block is as wide at every zoom, and a saved file does not
// depend on the zoom it was last drawn at.
int WidthFor(const AddressBlockLook& look, Painter& painter, const std::string& shown, Color ink) {
    if (look.widthLetters.empty()) {
        const int wide = 10 * Characters(shown);
        return wide > look.narrowLimit ? wide : look.usualWidth;
    }
    painter.SetFont(BlockFont(100, false, ink));
    const int measured = painter.TextWidth(shown + std::string(look.widthLetters));
    return measured <= look.narrowLimit ? look.usualWidth : measured;
}

// Where the body, its text and its label go inside the block's rectangle.
struct BodyLayout {
    PixelRect body;
    int textLeft = 0;
    int labelLeft = 0;
};

BodyLayout LayOut(AddressBlockBody kind, const PixelRect& rect, int zoom) {
    const int strip = Zoomed(kPinStrip, zoom);
    const int outputLabel = rect.left + PercentOf(rect.Width(), 12);
    switch (kind) {
    case AddressBlockBody::Input:
        return {{rect.left, rect.top, rect.right - strip, rect.bottom},
                rect.left + PercentOf(rect.Width(), 5),
                rect.left};
    case AddressBlockBody::Output:
        return {{rect.left + strip, rect.top, rect.right, rect.bottom},
                rect.left + strip + 5,
                outputLabel};
    case AddressBlockBody::LeadOutput:
        break;
    }
    return {{rect.left + PercentOf(rect.Width(), 20), rect.top, rect.right, rect.bottom},
            rect.left + PercentOf(rect.Width(), 25),
            outputLabel};
}

} // namespace

void TAddressBlock::Draw(Painter& painter, const PixelRect& place, int zoom) {
    ApplyRunRestrictions(*this);
    const Color ink = status_ == AccessStatus::Invalid ? Colors::Red : Colors::Black;
    const Font font = BlockFont(zoom, false, ink);
    painter.SetPen({Colors::Blue, 1});
    painter.SetBrush({RunMode == 1 ? RunningFill() : Colors::White, true});

    RefreshDisplayText();
    if (look_.hintIsComment) {
        Hint = comment_;
    }
    Width = WidthFor(look_, painter, ShownText(), ink);
    painter.SetFont(font);
    PixelRect rect = place;
    rect.right = rect.left + Zoomed(Width, zoom);
    Editor.Place(rect, font);

    const BodyLayout layout = LayOut(look_.body, rect, zoom);
    painter.Rectangle(layout.body);
    if (look_.body == AddressBlockBody::LeadOutput) {
        const int middle = rect.top + PercentOf(rect.Height(), 50);
        painter.Line({rect.left, middle}, {layout.body.left, middle});
    }
    DrawBodyDetails(painter, rect, zoom);

    // The labels above the block keep the bold of the shown text.
    painter.SetFont(BlockFont(zoom, true, ink));
    painter.Text({layout.textLeft, rect.top + PercentOf(rect.Height(), look_.textTopPercent)},
                 ShownText());
    const int labelTop = rect.top - PercentOf(rect.Height(), 80);
    if (RunMode == 0) {
        // On a narrow block the number stands clear of the type label rather than in it.
        const int labelEnd = layout.labelLeft + painter.TextWidth(look_.label) + Zoomed(4, zoom);
        const int numberLeft = std::max(rect.left + PercentOf(rect.Width(), 99), labelEnd);
        painter.Text({numberLeft, labelTop}, OrderText(OrderNumber));
    }
    painter.Text({layout.labelLeft, labelTop}, look_.label);
}

Color TbIN::RunningFill() {
    return Pins()[0].AnchorValue.IsTrue() ? Colors::Lime : Colors::Gray;
}

Color TbOUT::RunningFill() {
    const auto read = Memory().ReadBit(ParsedBit());
    SetStatus(read.status);
    return read.value ? Colors::Lime : Colors::Gray;
}

void TbOUT::DrawBodyDetails(Painter& painter, const PixelRect& rect, int zoom) {
    const int line = rect.right - Zoomed(15, zoom);
    painter.Line({line, rect.top}, {line, rect.bottom});
    static constexpr const char* kSigns[] = {"=", "S", "R"};
    if (ActionType >= Assign && ActionType <= ResetBit) {
        painter.Text({rect.right - Zoomed(10, zoom), rect.top + PercentOf(rect.Height(), 15)},
                     kSigns[ActionType]);
    }
}

Color TNumericBlock::RunningFill() {
    return Colors::ButtonFace;
}

} // namespace vexa
