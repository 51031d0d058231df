/*
 * Tests the LCD panel geometry and drawing helpers. ComputeLcdLayout turns a size and settings
 * into a character count, dot columns, board size, margins and final size. Dot gives the rectangle
 * of each dot, LcdRoundDotRows splits a round dot into row runs, and ComputeLcdBevelShades and
 * LcdBevelStrokes produce the frame shades and the strokes that paint them. The font lookup is
 * also tested. Helpers paint results onto character grids, so the expectations read as pictures.
 */
#include "lcd_font.h"
#include "lcd_geometry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vexa {
namespace {

// One row of the table: a named input and every field of the layout expected from it.
struct LayoutCase {
    const char* name;
    LcdLayoutInput input;
    int chars;
    int dotColumns;
    int boardWidth;
    int boardHeight;
    int marginX;
    int marginY;
    int width;
    int height;
};

TEST(LcdLayoutTest, CharactersColumnsMarginsAndSize) {
    // In "text longer than the line" a 40-character text leaves a fixed-size layout at 16
    // characters, while auto size follows the text: 1 character when empty, 20 for 20.
    const LayoutCase cases[] = {
        {"panel line", {297, 33, 2, 1, 0, false, 0}, 16, 95, 284, 20, 6, 6, 297, 33},
        {"creation values", {156, 76, 4, 1, 8, false, 0}, 4, 23, 114, 34, 13, 13, 156, 76},
        {"text longer than the line",
         {297, 33, 2, 1, 0, false, 40},
         16,
         95,
         284,
         20,
         6,
         6,
         297,
         33},
        {"auto size, empty text", {156, 76, 4, 1, 8, true, 0}, 1, 5, 24, 34, 1, 1, 42, 52},
        {"auto size, 20 characters", {156, 76, 4, 1, 8, true, 20}, 20, 119, 594, 34, 1, 1, 612, 52},
        // Too small for a frame and one character: the control grows, the margins stay those of
        // the old size.
        {"too small", {30, 20, 4, 1, 8, false, 0}, 0, -1, -6, 34, 10, -15, 42, 52},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case checks every output field, so a change to any part of the layout shows up.
        const LcdLayout layout = ComputeLcdLayout(c.input);
        EXPECT_EQ(layout.chars, c.chars);
        EXPECT_EQ(layout.dotColumns, c.dotColumns);
        EXPECT_EQ(layout.boardWidth, c.boardWidth);
        EXPECT_EQ(layout.boardHeight, c.boardHeight);
        EXPECT_EQ(layout.marginX, c.marginX);
        EXPECT_EQ(layout.marginY, c.marginY);
        EXPECT_EQ(layout.width, c.width);
        EXPECT_EQ(layout.height, c.height);
    }
}

TEST(LcdLayoutTest, DotsStartInsideFrameAndMarginAndStepByCellAndSpace) {
    // Dot(row, column): the first dot sits at 21 on both axes, the margin of 13 plus 8 from the
    // input, and each further cell adds 5, a 4-pixel dot plus 1 of space; Dot(6, 22) is therefore
    // at x 21 + 110, y 21 + 30.
    const LcdLayout layout = ComputeLcdLayout({156, 76, 4, 1, 8, false, 0});
    EXPECT_EQ(layout.Dot(0, 0), (LcdRect{21, 21, 4, 4}));
    EXPECT_EQ(layout.Dot(6, 22), (LcdRect{21 + 22 * 5, 21 + 6 * 5, 4, 4}));
}

// The square sits at (10, 20), so the runs are checked in absolute coordinates before being
// shifted back into the grid; '#' marks covered pixels.
std::vector<std::string> RoundDot(int size) {
    std::vector<std::string> grid(static_cast<std::size_t>(size),
                                  std::string(static_cast<std::size_t>(size), '.'));
    for (const LcdRect& run : LcdRoundDotRows({10, 20, size, size})) {
        for (int x = run.x; x < run.x + run.width; ++x) {
            grid[static_cast<std::size_t>(run.y - 20)][static_cast<std::size_t>(x - 10)] = '#';
        }
    }
    return grid;
}

TEST(LcdLayoutTest, RoundDotsAreTheCircleInscribedInTheirSquare) {
    // A 2-pixel dot is a full square; from 4 pixels the corners are cut away.
    EXPECT_EQ(RoundDot(2), (std::vector<std::string>{"##", "##"}));
    EXPECT_EQ(RoundDot(4), (std::vector<std::string>{".##.", "####", "####", ".##."}));
    EXPECT_EQ(RoundDot(7), (std::vector<std::string>{"..###..", ".#####.", "#######", "#######",
                                                     "#######", ".#####.", "..###.."}));
}

TEST(LcdBevelShadesTest, FromButtonFaceOrFrameColour) {
    const LcdRgb face{240, 240, 240};
    const LcdRgb frame{100, 50, 0};

    // The Windows style builds its shades from the grey button face alone; the colour style
    // derives them from the frame colour.
    const LcdBevelShades windows =
        ComputeLcdBevelShades(frame, face, LcdFrameColorStyle::stWindows, LcdFrameHeight::Double);
    EXPECT_EQ(windows.highlight, (LcdRgb{255, 255, 255}));
    EXPECT_EQ(windows.light, (LcdRgb{244, 244, 244}));
    EXPECT_EQ(windows.shadow, (LcdRgb{175, 175, 175}));
    EXPECT_EQ(windows.dark, (LcdRgb{115, 115, 115}));

    const LcdBevelShades colour =
        ComputeLcdBevelShades(frame, face, LcdFrameColorStyle::stColor, LcdFrameHeight::Double);
    EXPECT_EQ(colour.highlight, (LcdRgb{222, 211, 200}));
    EXPECT_EQ(colour.light, (LcdRgb{141, 105, 68}));
    EXPECT_EQ(colour.shadow, (LcdRgb{73, 36, 0}));
    EXPECT_EQ(colour.dark, (LcdRgb{48, 24, 0}));

    const LcdBevelShades single =
        ComputeLcdBevelShades(frame, face, LcdFrameColorStyle::stColor, LcdFrameHeight::Single);
    // A single-height frame uses the shadow shade where the double frame has dark.
    EXPECT_EQ(single.dark, single.shadow);
}

// The strokes painted in order onto a grid, each shade as a letter; '.' is untouched.
std::vector<std::string> PaintedBevels(int width, int height, int frameSize, LcdFrameStyle style,
                                       LcdFrameHeight frameHeight) {
    // Red components 1 to 4 index " HLSD", so each painted pixel shows its shade's letter; the
    // other channels are zero.
    const LcdBevelShades shades{{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
    std::vector<std::string> grid(static_cast<std::size_t>(height),
                                  std::string(static_cast<std::size_t>(width), '.'));
    // Strokes are painted in the order returned, so a later stroke overwrites an earlier one.
    for (const LcdBevelStroke& stroke :
         LcdBevelStrokes(width, height, frameSize, style, frameHeight, shades)) {
        for (int y = stroke.rect.y; y < stroke.rect.y + stroke.rect.height; ++y) {
            for (int x = stroke.rect.x; x < stroke.rect.x + stroke.rect.width; ++x) {
                grid[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] =
                    " HLSD"[stroke.color.r];
            }
        }
    }
    return grid;
}

TEST(LcdBevelStrokesTest, PolylinesLeaveOutTheirLastPointAndLaterOnesCoverEarlierOnes) {
    // Relief, double: outer highlight/dark, outer shrunk light/shadow, inner shadow/highlight,
    // inner shrunk dark/light.
    EXPECT_EQ(PaintedBevels(8, 7, 2, LcdFrameStyle::Relief, LcdFrameHeight::Double),
              (std::vector<std::string>{"HHHHHHHD", //
                                        "HLLLLLSD", //
                                        "HLSSSHSD", //
                                        "HLSLLHSD", //
                                        "HLHHHHSD", //
                                        "HSSSSSSD", //
                                        "DDDDDDDD"}));
    EXPECT_EQ(PaintedBevels(6, 5, 1, LcdFrameStyle::Lowered, LcdFrameHeight::Single),
              (std::vector<std::string>{"......", //
                                        ".SSSH.", //
                                        ".S..H.", //
                                        ".HHHH.", //
                                        "......"}));
    EXPECT_EQ(PaintedBevels(6, 5, 1, LcdFrameStyle::Raised, LcdFrameHeight::Single),
              (std::vector<std::string>{"HHHHHD", //
                                        "H....D", //
                                        "H....D", //
                                        "H....D", //
                                        "DDDDDD"}));
    // A frame with no style yields no strokes, even with empty shades.
    EXPECT_TRUE(LcdBevelStrokes(6, 5, 1, LcdFrameStyle::None, LcdFrameHeight::Double, {}).empty());
}

TEST(LcdFontTest, GlyphsOfTheCharacterSet) {
    struct GlyphCase {
        unsigned char code;
        LcdGlyph rows;
    };
    // Codes above 127 have glyphs of their own or share another's; tab, DEL and some upper codes
    // come back empty.
    const GlyphCase cases[] = {
        {33, {4, 4, 4, 4, 4, 0, 4}},         // !
        {48, {14, 17, 19, 21, 25, 17, 14}},  // 0
        {65, {14, 17, 17, 31, 17, 17, 17}},  // A
        {192, {14, 17, 17, 31, 17, 17, 17}}, // А shares A
        {198, {21, 21, 21, 14, 21, 21, 21}}, // Ж
        {255, {0, 0, 15, 17, 15, 5, 9}},     // я
        {128, {6, 9, 28, 8, 28, 9, 6}},      // euro
        {168, {10, 0, 31, 16, 28, 16, 31}},  // Ё
        {173, kLcdFont[45]},                 // soft hyphen is the hyphen
        {32, {}},
        {9, {}},
        {127, {}},
        {150, {}},
        {160, {}}, // blank
    };
    for (const GlyphCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.code));
        // LcdGlyphOf takes a char, so codes above 127 are cast and must still find their glyph if
        // char is signed.
        EXPECT_EQ(LcdGlyphOf(static_cast<char>(c.code)), c.rows);
    }
    EXPECT_EQ(kLcdFont[45], (LcdGlyph{0, 0, 0, 14, 0, 0, 0}));
    // LcdDotLit reads single dots of a glyph by row and column.
    EXPECT_TRUE(LcdDotLit(kLcdFont[33], 0, 2));
    EXPECT_FALSE(LcdDotLit(kLcdFont[33], 0, 1));
    EXPECT_TRUE(LcdDotLit(kLcdFont[65], 3, 0));
    EXPECT_TRUE(LcdDotLit(kLcdFont[65], 3, 4));
}

} // namespace
} // namespace vexa
