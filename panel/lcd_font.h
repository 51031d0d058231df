#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vexa {

// One 5 x 7 glyph of the dot-matrix display: seven rows, top row first; in each row bit 4
// (value 16) is the leftmost dot and bit 0 the rightmost.
inline constexpr int kLcdGlyphColumns = 5;
inline constexpr int kLcdGlyphRows = 7;
using LcdGlyph = std::array<std::uint8_t, kLcdGlyphRows>;

// The display's character set, indexed by the byte value of a character in the Windows-1251
// code page, so Cyrillic text shows as it is stored in the project.
extern const std::array<LcdGlyph, 256> kLcdFont;

inline const LcdGlyph& LcdGlyphOf(char byte) {
    return kLcdFont[static_cast<unsigned char>(byte)];
}

// Whether the dot at `row` (0 top) and `column` (0 left, up to 4) of a glyph is lit.
inline bool LcdDotLit(const LcdGlyph& glyph, int row, int column) {
    return ((glyph[static_cast<std::size_t>(row)] >> (kLcdGlyphColumns - 1 - column)) & 1) != 0;
}

} // namespace vexa
