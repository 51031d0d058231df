#pragma once

#include "painter.h"

#include <cmath>
#include <string>

namespace vexa {

// Helpers that the blocks' drawings share. Geometry in a drawing is in pixels: a block draws into
// its rectangle at the page's zoom, and lengths given in canvas units scale with the zoom.

// The block font's size: zoom * 8 / 100 points, rounded.
inline int BlockFontSize(int zoom) {
    return Zoomed(8.0, zoom);
}

// `percent` of a length in pixels, rounded (halves to even).
inline int PercentOf(int length, double percent) {
    return static_cast<int>(std::lrint(length * percent / 100.0));
}

// The execution number drawn above a block.
inline std::string OrderText(int orderNumber) {
    return "[" + std::to_string(orderNumber) + "]";
}

// The block font in the given style and colour at the page's zoom.
inline Font BlockFont(int zoom, bool bold, Color color = Colors::Black) {
    Font font;
    font.size = BlockFontSize(zoom);
    font.bold = bold;
    font.color = color;
    return font;
}

} // namespace vexa
