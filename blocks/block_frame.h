#pragma once

#include "diagram.h"

#include <string_view>

namespace vexa {

// While simulating a block can be neither resized, rotated nor selected, and is deselected; while
// editing it can be selected again.
void ApplyRunRestrictions(TCustomDiagramBlock& block);

// The frame of the computing blocks and gates: a blue box from 10 % to 90 % of the width with a
// title line 20 units below the top, the bold title with its left edge at `titleAt` percent of
// the width, and the execution number above the block. Leaves the regular block font set.
void DrawBlockFrame(Painter& painter, const PixelRect& rect, int zoom, Color fill,
                    std::string_view title, double titleAt, int orderNumber);

} // namespace vexa
