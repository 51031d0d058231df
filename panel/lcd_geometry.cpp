/*
 * Turns the sizing and style properties of a dot-matrix text line into pixel geometry, drawing
 * nothing itself. ComputeLcdLayout derives the character count, board size and margins, and the
 * LcdLayout it returns places each dot through Dot. LcdRoundDotRows breaks a dot's square into
 * one-pixel-high runs for round cells. ComputeLcdBevelShades derives four colours, which
 * LcdBevelStrokes takes to list the frame's lines in drawing order.
 */
#include "lcd_geometry.h"

#include "lcd_font.h"

#include <algorithm>
#include <cmath>

namespace vexa {

LcdRect LcdLayout::Dot(int row, int column) const {
    // Dots step by cellSize + cellSpace from frame and margin; with frame 2, marginX 1, cell 3 and
    // space 1, column 2 starts at x = 2 + 1 + 2*4 = 11.
    const int pitch = cellSize + cellSpace;
    return {frameSize + marginX + column * pitch, frameSize + marginY + row * pitch, cellSize,
            cellSize};
}

// Margins are computed from the size before it is grown, so a control that is too small keeps
// its dots where they were and the margins may be negative.
LcdLayout ComputeLcdLayout(const LcdLayoutInput& in) {
    LcdLayout layout;
    layout.frameSize = in.frameSize;
    layout.cellSize = in.cellSize;
    layout.cellSpace = in.cellSpace;
    // Five dots and six spaces: cell 3 and space 1 give 3*5 + 1*6 = 21.
    layout.charWidth = in.cellSize * kLcdGlyphColumns + in.cellSpace * (kLcdGlyphColumns + 1);
    if (in.autoSize) {
        // An empty text still gets one character.
        layout.chars = std::max(1, static_cast<int>(in.textLength));
    } else {
        // Integer division rounds down: width 100, frame 2, cell 3 and space 1 give (100 + 3 - 4)
        // / (21 + 3) = 4 characters.
        layout.chars =
            (in.width + in.cellSize - 2 * in.frameSize) / (layout.charWidth + in.cellSize);
    }
    // Continuing that example: 4*6 - 1 = 23 dot columns, a board 23*3 + 22*1 = 91 wide and 4*7 - 1
    // = 27 high.
    layout.dotColumns = layout.chars * kLcdCharColumns - 1;
    layout.boardWidth = layout.dotColumns * in.cellSize + (layout.dotColumns - 1) * in.cellSpace;
    layout.boardHeight = (in.cellSize + in.cellSpace) * kLcdGlyphRows - 1;
    layout.width = in.width;
    layout.height = in.height;
    if (in.autoSize) {
        // AutoSize leaves one pixel between frame and board on each side, which the +2 in width
        // and height pays for.
        layout.marginX = 1;
        layout.marginY = 1;
        layout.width = 2 * in.frameSize + layout.boardWidth + 2;
        layout.height = 2 * in.frameSize + layout.boardHeight + 2;
    } else {
        // Also rounded down: (100 - 4 - 91) / 2 = 2.
        layout.marginX = (in.width - 2 * in.frameSize - layout.boardWidth) / 2;
        layout.marginY = (in.height - 2 * in.frameSize - layout.boardHeight) / 2;
    }
    // These only grow the size; in the example the height becomes at least 2*2 + 4*7 + 1 = 33.
    layout.width = std::max(layout.width, 2 * in.frameSize + layout.charWidth);
    layout.height = std::max(layout.height,
                             2 * in.frameSize + (in.cellSize + in.cellSpace) * kLcdGlyphRows + 1);
    return layout;
}

std::vector<LcdRect> LcdRoundDotRows(const LcdRect& square) {
    std::vector<LcdRect> rows;
    const double rx = square.width / 2.0;
    const double ry = square.height / 2.0;
    // For a 4 by 4 square, row 0 gives half of about 1.32, so pixels 1 to 2; row 1 gives about
    // 1.94, so pixels 0 to 3.
    for (int y = 0; y < square.height; ++y) {
        const double dy = (y + 0.5 - ry) / ry;
        const double reach = 1.0 - dy * dy;
        if (reach < 0.0) {
            continue;
        }
        // Pixel centres x + 0.5 within rx * sqrt(reach) of the middle.
        const double half = rx * std::sqrt(reach);
        const int first = static_cast<int>(std::ceil(rx - half - 0.5));
        const int last = static_cast<int>(std::floor(rx + half - 0.5));
        // A row whose span covers no pixel centre adds no run.
        if (first <= last) {
            rows.push_back({square.x + first, square.y + y, last - first + 1, 1});
        }
    }
    return rows;
}

namespace {

// std::nearbyint in the default rounding mode sends halves to the even neighbour.
int Shade(int component, double divisor, double offset) {
    // For component 128 and the highlight divisor and offset: 128 / 4.637 + 200 is about 227.6,
    // which rounds to 228.
    return std::clamp(static_cast<int>(std::nearbyint(component / divisor + offset)), 0, 255);
}

LcdRgb Shade(LcdRgb base, double divisor, double offset) {
    return {Shade(base.r, divisor, offset), Shade(base.g, divisor, offset),
            Shade(base.b, divisor, offset)};
}

struct Corners {
    int x1, y1, x2, y2;

    // One pixel inward on every side, for the second ring of a double bevel.
    Corners Shrunk() const { return {x1 + 1, y1 + 1, x2 - 1, y2 - 1}; }
};

void AddStroke(std::vector<LcdBevelStroke>& strokes, LcdRect rect, LcdRgb color) {
    // Strokes with no width or height, as when the corners of a tiny control cross, are dropped.
    if (rect.width > 0 && rect.height > 0) {
        strokes.push_back({rect, color});
    }
}

// The two polylines leave out their last point: the top-left one runs from (x2, y1) to
// (x1, y1) to (x1, y2) without (x1, y2); the bottom-right one from (x2, y1) to (x2, y2) to
// (x1 - 1, y2) without (x1 - 1, y2).
void AddBevel(std::vector<LcdBevelStroke>& strokes, Corners c, LcdRgb topLeft, LcdRgb bottomRight) {
    // Top-left strokes go first, so the right column, which starts at y1, covers the top row's end
    // at (x2, y1); a 10 by 8 ring gives {0,0,10,1}, {0,0,1,7}, {9,0,1,7} and {0,7,10,1}.
    AddStroke(strokes, {c.x1, c.y1, c.x2 - c.x1 + 1, 1}, topLeft);
    AddStroke(strokes, {c.x1, c.y1, 1, c.y2 - c.y1}, topLeft);
    AddStroke(strokes, {c.x2, c.y1, 1, c.y2 - c.y1}, bottomRight);
    AddStroke(strokes, {c.x1, c.y2, c.x2 - c.x1 + 1, 1}, bottomRight);
}

} // namespace

LcdBevelShades ComputeLcdBevelShades(LcdRgb frameColor, LcdRgb buttonFace,
                                     LcdFrameColorStyle colorStyle, LcdFrameHeight frameHeight) {
    const bool windows = colorStyle == LcdFrameColorStyle::stWindows;
    // stWindows takes its base from buttonFace with a fixed white highlight; stColor derives all
    // four shades from frameColor.
    const LcdRgb base = windows ? buttonFace : frameColor;
    LcdBevelShades shades;
    shades.highlight = windows ? LcdRgb{255, 255, 255} : Shade(base, 4.637, 200.0);
    shades.light = Shade(base, 1.364, 68.0);
    shades.shadow = Shade(base, 1.372093, 0.0);
    shades.dark =
        frameHeight == LcdFrameHeight::Single ? shades.shadow : Shade(base, 2.088495, 0.0);
    return shades;
}

std::vector<LcdBevelStroke> LcdBevelStrokes(int width, int height, int frameSize,
                                            LcdFrameStyle style, LcdFrameHeight frameHeight,
                                            const LcdBevelShades& shades) {
    std::vector<LcdBevelStroke> strokes;
    const bool twoPixels = frameHeight == LcdFrameHeight::Double;
    // The outer ring lies on the control's edges and the inner one frameSize pixels in; width 40
    // and frame 3 put the inner right column at x = 36.
    const Corners outer{0, 0, width - 1, height - 1};
    const Corners inner{frameSize, frameSize, width - frameSize - 1, height - frameSize - 1};
    // Raised draws only the outer ring, Lowered only the inner, Relief both, and None nothing.
    if (style == LcdFrameStyle::Raised || style == LcdFrameStyle::Relief) {
        AddBevel(strokes, outer, shades.highlight, shades.dark);
        if (twoPixels) {
            AddBevel(strokes, outer.Shrunk(), shades.light, shades.shadow);
        }
    }
    if (style == LcdFrameStyle::Lowered || style == LcdFrameStyle::Relief) {
        // The inner ring swaps the sides, shadow at top-left and highlight at bottom-right, so it
        // looks sunk.
        AddBevel(strokes, inner, shades.shadow, shades.highlight);
        if (twoPixels) {
            AddBevel(strokes, inner.Shrunk(), shades.dark, shades.light);
        }
    }
    return strokes;
}

} // namespace vexa
