/*
 * Holds an oscilloscope pen block: each execution copies its one input pin's value into Value, and
 * the pen number 1 to 8 picks the trace it feeds and the colour it is drawn in. While stopped,
 * DoubleClick opens the in-place editor with the current number, and EndEdit must follow to apply
 * or refuse the text and hide the editor. Draw places the editor over the block each time it
 * paints. PenTraceColor maps a pen number to its colour for the drawing.
 */
#include "osc_pen.h"

#include "block_drawing.h"
#include "block_frame.h"
#include "text.h"

#include <array>
#include <charconv>

namespace vexa {

namespace {

constexpr const char* kPenNumberMessage = "Enter Osciloscope Pen Number 1..8";
constexpr int kFirstPen = 1;
constexpr int kLastPen = 8;

constexpr std::array<std::uint32_t, kLastPen> kTraceColors = {
    0xFF0000, // red
    0x008000, // green
    0xFFFF00, // yellow
    0x0000FF, // blue
    0xFFFFFF, // white
    0x808080, // gray
    0xFF00FF, // fuchsia
    0x008080, // teal
};

// Reads the whole text as a decimal int with an optional sign: '+7' gives 7 and '-2' gives -2. '',
// '+', ' 7', '7a' and numbers past int's range give none, since from_chars skips no blanks and any
// text left over is refused.
std::optional<int> ParseDecimal(const std::string& text) {
    const char* first = text.data();
    const char* last = first + text.size();
    // from_chars takes a minus sign only.
    if (first != last && *first == '+') {
        ++first;
    }
    int number = 0;
    const auto [end, error] = std::from_chars(first, last, number);
    if (error != std::errc{} || end != last || first == last) {
        return std::nullopt;
    }
    return number;
}

} // namespace

TOscPen::TOscPen(const BlockEnvironment&) {
    Width = 25;
    Height = 20;
    MinWidth = 10;
    MinHeight = 10;
    Restrictions = crNoResize | crNoRotation;
    TLinkPoint& in = AddPin(PinOrientation::aoLeft, 50.0, 0.0);
    in.AnchorIndex = PinCode::Input * 10 + PinCode::Any;
    in.AnchorName = "IN";
    in.AnchorNameVisible = false;
}

void TOscPen::Execute() {
    Value = Pins()[kIn].AnchorValue;
}

void TOscPen::DoubleClick() {
    if (RunMode == 0) {
        Editor.Open(std::to_string(PenIndex), false);
    }
}

std::string TOscPen::EndEdit() {
    std::string message;
    // A simulation started while editing leaves the pen number as it was.
    if (RunMode == 0) {
        Editor.text = ToUpperAscii(Editor.text);
        const std::optional<int> number = ParseDecimal(Editor.text);
        if (number && *number >= kFirstPen && *number <= kLastPen) {
            PenIndex = *number;
        } else {
            // Both '9' and 'x' end here: the pen goes back to 1 and the message is returned for
            // the caller to show.
            PenIndex = kFirstPen;
            message = kPenNumberMessage;
        }
    }
    Editor.visible = false;
    return message;
}

void TOscPen::Draw(Painter& painter, const PixelRect& rect, int zoom) {
    ApplyRunRestrictions(*this);
    painter.SetPen({Colors::Blue, 1});
    // Black, whatever the block drawn before left.
    Font font = BlockFont(zoom, false);
    painter.SetFont(font);
    // A pen number outside the traces keeps whatever fill the painter has.
    if (const std::optional<Color> trace = PenTraceColor(PenIndex)) {
        painter.SetBrush({*trace, true});
    }
    Editor.Place(rect, font);

    // Percentages of the block's rectangle measured from its top left: y(30) is 30% of the height
    // down, and a negative value lies above the block.
    const auto x = [&](double percent) { return rect.left + PercentOf(rect.Width(), percent); };
    const auto y = [&](double percent) { return rect.top + PercentOf(rect.Height(), percent); };
    // The frame fills the lower 70% with the brush. The stem runs from the top edge to 20% down at
    // mid-width, and the pen number sits in bold just right of it.
    painter.Rectangle({rect.left, y(30), rect.right, rect.bottom});
    painter.Line({x(50), rect.top}, {x(50), y(20)});
    font.bold = true;
    painter.SetFont(font);
    painter.Text({x(55), y(17)}, std::to_string(PenIndex));
    font.bold = false;
    painter.SetFont(font);
    // The order number goes at 99% across and 80% of the height above the block, back in the
    // regular weight.
    painter.Text({x(99), y(-80)}, OrderText(OrderNumber));
}

std::optional<std::uint32_t> PenTraceColor(int penIndex) {
    if (penIndex < kFirstPen || penIndex > kLastPen) {
        return std::nullopt;
    }
    // Pen 1 takes the first entry and pen 8 the last; pen 3 gives index 2.
    return kTraceColors[static_cast<std::size_t>(penIndex - kFirstPen)];
}

} // namespace vexa
