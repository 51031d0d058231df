#pragma once

#include "diagram.h"
#include "text_grid.h"

#include <optional>
#include <string>
#include <vector>

namespace vexa {

// What a build goes ahead with although the controller will not do it: the I and Q addresses of
// the input and output blocks that no module of the hardware table transfers. A module covers
// the bytes from its area's start for its Length; one whose bytes leave the 50-byte image is
// skipped whole by the controller's transfers and covers nothing. An address wider than a byte
// needs every byte covered. M addresses and constants need no module.
//
// The lines: first each module beyond the image, in slot order, then each uncovered address in
// page and block-list order; a table with no module at all gives one line of its own instead.
// The table must be one HardwareTableDamage passes, and the pages' addresses must have passed
// the address check.
std::vector<std::string> HardwareWarnings(const std::vector<TatDiagram*>& pages,
                                          const TextGrid& hardware);

// The line of the module in table row `row` when its I or Q area leaves the image; none when it
// fits or when the row has no area with a length.
std::optional<std::string> ModuleBeyondImage(const TextGrid& hardware, int row);

} // namespace vexa
