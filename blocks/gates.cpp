#include "gates.h"

#include "block_frame.h"

#include <span>

namespace vexa {

namespace {

constexpr double kPitch = 20.0;
constexpr double kFirstPin = 30.0;

} // namespace

TGate::TGate() {
    Width = 70;
    MinWidth = 70;
    MinHeight = 50;
    Restrictions = crNoResize | crNoRotation;
    SetNum(kMinInputs);
}

// Values below one come only from damaged files and are refused like values above four.
void TGate::SetNum(int value) {
    if (value > kMaxInputs || value < 1) {
        return;
    }
    num_ = value;
    Height = value * kPitch + kPitch;
    RebuildPins();
}

void TGate::RemoveInput() {
    if (num_ > kMinInputs) {
        SetNum(num_ - 1);
    }
}

void TGate::RebuildPins() {
    if (Pins().empty()) {
        TLinkPoint& out = AddPin(PinOrientation::aoRight, 100, 0);
        out.AnchorIndex = 21;
        out.AnchorName = "OUT";
    }
    const auto count = static_cast<std::size_t>(num_ + 1);
    RemovePinsFrom(count);
    while (Pins().size() < count) {
        AddPin(PinOrientation::aoLeft, 0, 0);
    }
    const auto pins = Pins();
    pins[0].OrY = 100.0 / Height * kFirstPin;
    for (int k = 1; k <= num_; ++k) {
        TLinkPoint& pin = pins[static_cast<std::size_t>(k)];
        pin.OrX = 0;
        pin.OrY = 100.0 / Height * ((k - 1) * kPitch + kFirstPin);
        pin.Orientation = PinOrientation::aoLeft;
        pin.AnchorIndex = 11;
        pin.AnchorName = "IN" + std::to_string(k);
        pin.AnchorNameVisible = false;
    }
}

void TGate::Draw(Painter& painter, const PixelRect& rect, int zoom) {
    ApplyRunRestrictions(*this);
    DrawBlockFrame(painter, rect, zoom, RunMode == 1 ? Colors::ButtonFace : Colors::White, Title(),
                   TitleAt(), OrderNumber);
}

namespace {

// Booleans combine logically; a number on an input (the reset's 0 on an unlinked one) turns
// OUT into a number that still reads as the logical result. The inputs are combined as plain
// bits up to the first that is no boolean, and from there on as values. `Empty` is the result
// of no input (true for AND, false for OR).
template <bool Empty, class Values>
void Combine(std::span<TLinkPoint> pins, std::size_t count, Values combine) {
    bool bits = Empty;
    std::size_t k = 1;
    for (; k <= count && pins[k].AnchorValue.IsBoolean(); ++k) {
        bits = Empty ? bits && pins[k].AnchorValue.BooleanValue()
                     : bits || pins[k].AnchorValue.BooleanValue();
    }
    PinValue out = PinValue::Boolean(bits);
    for (; k <= count; ++k) {
        out = combine(pins[k].AnchorValue, out);
    }
    pins[0].AnchorValue = out;
}

} // namespace

void TbAND::Execute() {
    Combine<true>(Pins(), static_cast<std::size_t>(Num()),
                  [](const PinValue& a, const PinValue& b) { return And(a, b); });
}

void TbOR::Execute() {
    Combine<false>(Pins(), static_cast<std::size_t>(Num()),
                   [](const PinValue& a, const PinValue& b) { return Or(a, b); });
}

} // namespace vexa
