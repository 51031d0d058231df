/*
 * Builds a computing block from its catalogue entry, toggles its EN and ENO pins, draws its frame
 * and enforces the enable rule. The constructor reads section FunName for pin codes, FunName_NAME
 * for pin labels and FunName_Help for the hint. ENChanged appends or strips the last two pins and
 * shifts the rest by 20 units, which is why Enabled takes EN and ENO from the end of the pin list.
 */
#include "function_block.h"

#include "block_drawing.h"
#include "block_frame.h"
#include "fault.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vexa {

namespace {

constexpr double kFirstPinOffset = 30.0;
constexpr double kENShift = 20.0;

std::string PinKey(int n) {
    return "VAR" + std::to_string(n);
}

} // namespace

TFunction::TFunction(std::string funName, const BlockEnvironment& environment)
    : funName_(std::move(funName)), environment_(environment) {
    // Without a catalogue, as in a check run, every read gives its default, so the block gets no
    // pins and a height of 20.
    static const Catalog kEmpty;
    const Catalog& catalog = environment_.catalog != nullptr ? *environment_.catalog : kEmpty;

    MinWidth = 70;
    MinHeight = 50;
    Restrictions = crNoResize | crNoRotation;

    // The height counts every key up to the first negative one; the pins stop at the first key
    // that is not positive.
    int inputs = 0;
    int outputs = 0;
    for (int n = 0;; ++n) {
        const int code = catalog.ReadInteger(funName_, PinKey(n), -1);
        if (code < 0) {
            break;
        }
        inputs += PinCode::Direction(code) == PinCode::Input ? 1 : 0;
        outputs += PinCode::Direction(code) == PinCode::Output ? 1 : 0;
    }
    Width = kWidth;
    // Example: three inputs and one output give 3 * 20 + 20 = 80.
    Height = std::max(inputs, outputs) * kPinPitch + kPinPitch;

    int placedInputs = 0;
    int placedOutputs = 0;
    const std::string nameSection = funName_ + "_NAME";
    for (int n = 0;; ++n) {
        const int code = catalog.ReadInteger(funName_, PinKey(n), -1);
        if (code <= 0) {
            break;
        }
        const bool input = PinCode::Direction(code) == PinCode::Input;
        int& placed = input ? placedInputs : placedOutputs;
        TLinkPoint& pin =
            AddPin(input ? PinOrientation::aoLeft : PinOrientation::aoRight, input ? 0.0 : 100.0,
                   100.0 / Height * (placed * kPinPitch + kFirstPinOffset));
        ++placed;
        pin.AnchorIndex = code;
        pin.AnchorName = catalog.ReadString(nameSection, PinKey(n), "-");
        pin.AnchorNameVisible = true;
        pin.AnchorValue = PinValue::ResetZero();
    }
    Hint = catalog.ReadString(funName_ + "_Help", "VAR0", "");
    OnENChange = [this](TDiagramControl&) { ENChanged(); };
}

void TFunction::ENChanged() {
    const double oldHeight = Height;
    if (EN()) {
        const double newHeight = oldHeight + kENShift;
        // Both new pins start 10 units from the top, so the shift puts them at 30.
        const double start = 100.0 / oldHeight * (kFirstPinOffset - kENShift);
        TLinkPoint& en = AddPin(PinOrientation::aoLeft, 0.0, start);
        en.AnchorIndex = 11;
        en.AnchorName = "EN";
        en.AnchorNameVisible = true;
        TLinkPoint& eno = AddPin(PinOrientation::aoRight, 100.0, start);
        eno.AnchorIndex = 21;
        eno.AnchorName = "ENO";
        eno.AnchorNameVisible = true;
        for (TLinkPoint& pin : Pins()) {
            pin.OrY = (pin.OrY * oldHeight / 100.0 + kENShift) * 100.0 / newHeight;
        }
        Height = newHeight;
    } else {
        const double newHeight = oldHeight - kENShift;
        // EN and ENO were appended last, so the last two pins are the ones removed.
        RemovePinsFrom(Pins().size() >= 2 ? Pins().size() - 2 : 0);
        for (TLinkPoint& pin : Pins()) {
            pin.OrY = (pin.OrY * oldHeight / 100.0 - kENShift) * 100.0 / newHeight;
        }
        Height = newHeight;
    }
}

void TFunction::Draw(Painter& painter, const PixelRect& rect, int zoom) {
    ApplyRunRestrictions(*this);
    Color fill = Colors::White;
    if (RunMode == 1) {
        // A disabled block (EN on, ENO false) shows darker.
        const bool disabled = EN() && !Pins().empty() && !Pins().back().AnchorValue.IsTrue();
        fill = disabled ? Colors::Gray : Colors::ButtonFace;
    }
    // The frame is the middle 80 % of the block. A title too long for the usual frame widens the
    // block, measured unzoomed as the address blocks measure their texts, and starts where it
    // ends inside the frame.
    painter.SetFont(BlockFont(100, true));
    const int title = painter.TextWidth(funName_);
    // A title 80 wide needs ceil(86 / 0.8) = 108; any title up to 66 wide keeps the width of 90.
    Width = std::max(kWidth, std::ceil((title + 2 * kTitlePadding) / 0.8));
    const double latest = 90.0 - 100.0 * (title + kTitlePadding) / Width;
    // For iADD: 55 - 4 * 4 = 39, unless the title would then run past 90 % of the width.
    const double titleAt = std::min(55.0 - 4.0 * static_cast<double>(funName_.size()), latest);
    PixelRect frame = rect;
    frame.right = rect.left + Zoomed(Width, zoom);
    DrawBlockFrame(painter, frame, zoom, fill, funName_, titleAt, OrderNumber);
}

PinValue& TFunction::MissingPin(int pin) {
    // Typed as a reference only so that both branches of Value's conditional agree; it never
    // returns.
    throw Fault("List index out of bounds (" + std::to_string(pin) + ")");
}

bool TFunction::Enabled() {
    if (!EN()) {
        return true;
    }
    const auto pins = Pins();
    const std::size_t count = pins.size();
    // Reached only with EN on, so the EN and ENO pins exist as the last two.
    pins[count - 1].AnchorValue = pins[count - 2].AnchorValue;
    return pins[count - 2].AnchorValue.IsTrue();
}

} // namespace vexa
