#pragma once

#include "diagram.h"

#include <optional>

namespace vexa {

// What lies under a point of the page, in canvas units.

// The topmost block (last in drawing order) whose rectangle holds the point; null when none.
TCustomDiagramBlock* BlockAt(const TatDiagram& page, Point at);

struct PinRef {
    TCustomDiagramBlock* block = nullptr;
    int pin = -1;
    friend bool operator==(const PinRef&, const PinRef&) = default;
};
// The pin within `reach` units of the point horizontally and vertically; the topmost block's
// first such pin.
std::optional<PinRef> PinNear(const TatDiagram& page, Point at, double reach = 5.0);

// The topmost link (last in list order) whose path from end to end passes within `reach` units.
TDiagramSideLine* LinkNear(const TatDiagram& page, Point at, double reach = 3.0);

} // namespace vexa
