#pragma once

#include <cstddef>
#include <vector>

namespace vexa {

enum class LcdFrameStyle { Relief, None, Lowered, Raised };
enum class LcdFrameHeight { Double, Single };
enum class LcdFrameColorStyle { stWindows, stColor };
enum class LcdCellShape { stSquare, stRound };

// A character takes five dot columns and one spacing column, except the last one.
inline constexpr int kLcdCharColumns = 6;

struct LcdRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const LcdRect&) const = default;
};

// What the geometry of a line depends on: its size and sizing properties, and for AutoSize the
// length of its text.
struct LcdLayoutInput {
    int width = 0;
    int height = 0;
    int cellSize = 0;
    int cellSpace = 0;
    int frameSize = 0;
    bool autoSize = false;
    std::size_t textLength = 0;
};

struct LcdLayout {
    int charWidth = 0;
    int chars = 0;
    int dotColumns = 0;
    int boardWidth = 0;
    int boardHeight = 0;
    int marginX = 0;
    int marginY = 0;
    // The size the control must take: with AutoSize exactly the text's, otherwise its own size
    // grown to hold a frame and one character.
    int width = 0;
    int height = 0;

    int frameSize = 0;
    int cellSize = 0;
    int cellSpace = 0;

    // The square of the dot at `row` (0 to 6) and `column` (0 to dotColumns - 1).
    LcdRect Dot(int row, int column) const;
};

LcdLayout ComputeLcdLayout(const LcdLayoutInput& input);

// A round dot is the ellipse inscribed in its square: one run of pixels per row, each pixel
// whose centre lies inside the ellipse, so the dots look the same on every drawing back end.
std::vector<LcdRect> LcdRoundDotRows(const LcdRect& square);

struct LcdRgb {
    int r = 0;
    int g = 0;
    int b = 0;

    bool operator==(const LcdRgb&) const = default;
};

struct LcdBevelShades {
    LcdRgb highlight;
    LcdRgb light;
    LcdRgb shadow;
    LcdRgb dark;
};

// The four bevel colours, from the button-face colour with stWindows or from the frame colour
// with stColor.
LcdBevelShades ComputeLcdBevelShades(LcdRgb frameColor, LcdRgb buttonFace,
                                     LcdFrameColorStyle colorStyle, LcdFrameHeight frameHeight);

// A run of one-pixel line in one colour, upright or across.
struct LcdBevelStroke {
    LcdRect rect;
    LcdRgb color;

    bool operator==(const LcdBevelStroke&) const = default;
};

// The bevels of a control of the given size, in drawing order; later strokes cover earlier ones.
std::vector<LcdBevelStroke> LcdBevelStrokes(int width, int height, int frameSize,
                                            LcdFrameStyle style, LcdFrameHeight frameHeight,
                                            const LcdBevelShades& shades);

} // namespace vexa
