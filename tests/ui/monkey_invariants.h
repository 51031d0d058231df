#pragma once

#include "monkey_steps.h"

#include <optional>

namespace vexa {

class DiagramCanvas;
class TFormMain;

namespace test {

// The canvas of a tab of the window; null when the tab holds none.
DiagramCanvas* CanvasOfTab(const TFormMain& window, int index);

// What must hold after every step of a walk: one tab per page showing that page, unique function
// and element names, run mode on every page and block exactly while simulating, link ends on pins
// of their own page, and the active page, once drawn, settled: no block at a negative place, links
// as a reopened file routes them, an execution order one more pass leaves alone. The first broken,
// if any.
std::optional<Failure> CheckInvariants(TFormMain& window);

} // namespace test
} // namespace vexa
