/*
 * Drives the dot-matrix line control and reads its rendered picture back dot by dot.
 * UsePanelGeometry sets a small, frameless layout with three distinct colours. Cell samples every
 * dot of one character through Layout().Dot, so a glyph compares as strings of '#', '.' and ' '.
 * The tests cover the defaults, glyph drawing, the spacing column, clipping at the last column,
 * round dots, auto size and the one-character minimum. They also cover the render counter, which
 * shows that a redraw happened only when a setting changed value.
 */
#include "lcd_line.h"

#include <gtest/gtest.h>

#include <QImage>

#include <array>
#include <string>

namespace vexa {
namespace {

const QColor kOn(255, 0, 0);
const QColor kOff(0, 0, 255);
const QColor kBoard(0, 0, 0);

// The panel's line geometry (16 characters of 2-pixel dots, margins 6) with colours easy to
// tell apart and no bevel over the board.
void UsePanelGeometry(TLCDLine& line) {
    line.SetCellSize(2);
    line.SetCellSpace(1);
    line.SetFrameSize(0);
    line.resize(297, 33);
    line.SetFrameStyle(LcdFrameStyle::None);
    line.SetBoardColor(kBoard);
    line.SetCellColorOn(kOn);
    line.SetCellColorOff(kOff);
}

// Samples the centre pixel of the dot, so edge antialiasing on small or round dots cannot change
// the result.
QColor DotColour(TLCDLine& line, int row, int column) {
    const LcdRect dot = line.Layout().Dot(row, column);
    return line.Picture().pixelColor(dot.x + dot.width / 2, dot.y + dot.height / 2);
}

// Rows of a character cell as the display shows them: '#' lit, '.' unlit, ' ' board.
std::array<std::string, 7> Cell(TLCDLine& line, int index, int columns = 5) {
    std::array<std::string, 7> rows;
    for (int row = 0; row < 7; ++row) {
        for (int k = 0; k < columns; ++k) {
            const QColor colour = DotColour(line, row, index * 6 + k);
            // Any colour other than the three test colours shows as '?', so a blend or a bevel
            // makes the comparison fail visibly.
            rows[static_cast<std::size_t>(row)] += colour == kOn      ? '#'
                                                   : colour == kOff   ? '.'
                                                   : colour == kBoard ? ' '
                                                                      : '?';
        }
    }
    return rows;
}

TEST(LcdLineTest, CreationValues) {
    TLCDLine line;
    // The default 156 by 76 control fits four characters: 4 * 6 = 24 columns, less the spacing
    // after the last, gives 23 dot columns.
    EXPECT_EQ(line.size(), QSize(156, 76));
    EXPECT_EQ(line.Layout().chars, 4);
    EXPECT_EQ(line.Layout().dotColumns, 23);
    EXPECT_EQ(line.CellSize(), 4);
    EXPECT_EQ(line.FrameSize(), 8);
    EXPECT_EQ(line.CellColorOn(), QColor(0, 255, 0));
    EXPECT_EQ(line.CellColorOff(), QColor(0, 128, 0));
    EXPECT_EQ(line.FrameStyle(), LcdFrameStyle::Relief);
    EXPECT_EQ(line.FrameHeight(), LcdFrameHeight::Double);
}

TEST(LcdLineTest, DrawsZeroLatinAndCyrillicLettersFromTheCharacterSet) {
    TLCDLine line;
    UsePanelGeometry(line);
    // "0", "A", Cyrillic Ж and a tab, which has no glyph, in Windows-1251 bytes.
    line.SetText("0A\xC6\t");
    // The same count with the panel geometry gives 16 characters, so the last dot column is 16 * 6
    // - 2 = 94.
    ASSERT_EQ(line.Layout().chars, 16);

    EXPECT_EQ(Cell(line, 0), (std::array<std::string, 7>{".###.", "#...#", "#..##", "#.#.#",
                                                         "##..#", "#...#", ".###."}));
    EXPECT_EQ(Cell(line, 1), (std::array<std::string, 7>{".###.", "#...#", "#...#", "#####",
                                                         "#...#", "#...#", "#...#"}));
    EXPECT_EQ(Cell(line, 2), (std::array<std::string, 7>{"#.#.#", "#.#.#", "#.#.#", ".###.",
                                                         "#.#.#", "#.#.#", "#.#.#"}));
    EXPECT_EQ(Cell(line, 3), (std::array<std::string, 7>{".....", ".....", ".....", ".....",
                                                         ".....", ".....", "....."}));
}

TEST(LcdLineTest, SpacingColumnShowsUnlitDotsOrTheBoard) {
    TLCDLine line;
    UsePanelGeometry(line);
    line.SetText("\x7F\x7F");
    // By default the spacing column is drawn as unlit dots. SetCharSpace(true) shows the board
    // there instead, which reads as the trailing space.
    EXPECT_EQ(Cell(line, 0, 6)[3], "......");
    line.SetCharSpace(true);
    EXPECT_EQ(Cell(line, 0, 6)[3], "..... ");
    EXPECT_EQ(DotColour(line, 3, 94), kOff); // the last column has no spacing after it
}

TEST(LcdLineTest, TextBeyondTheVisibleColumnsIsCut) {
    TLCDLine line;
    UsePanelGeometry(line);
    // Fifteen spaces put the first A in the sixteenth and last visible cell, which makes the
    // second A the seventeenth character.
    line.SetText(std::string(15, ' ') + "AA");
    EXPECT_EQ(Cell(line, 15)[3], "#####");
    // Nothing of the 17th character lands right of the last column.
    const QImage& picture = line.Picture();
    const LcdRect last = line.Layout().Dot(3, 94);
    // Scans row 3 of the picture, from just right of the last dot to the right edge, for any lit
    // pixel.
    for (int x = last.x + last.width; x < picture.width(); ++x) {
        EXPECT_NE(picture.pixelColor(x, last.y), kOn) << x;
    }
}

TEST(LcdLineTest, RoundDotsAreInscribedInTheirSquare) {
    TLCDLine line;
    line.SetFrameStyle(LcdFrameStyle::None);
    line.SetBoardColor(kBoard);
    line.SetCellColorOff(kOff);
    line.SetCellSize(8);
    line.SetCellShape(LcdCellShape::stRound);
    // For an 8-pixel dot, the centre and the middle of the top edge are inside the circle and the
    // corners are outside it. y + 8 is already below the square.
    const LcdRect dot = line.Layout().Dot(0, 0);
    const QImage& picture = line.Picture();
    EXPECT_EQ(picture.pixelColor(dot.x + 4, dot.y + 4), kOff);
    EXPECT_EQ(picture.pixelColor(dot.x, dot.y), kBoard);
    EXPECT_EQ(picture.pixelColor(dot.x + 7, dot.y + 7), kBoard);
    EXPECT_EQ(picture.pixelColor(dot.x + 4, dot.y), kOff);
    EXPECT_EQ(picture.pixelColor(dot.x + 4, dot.y + 8), kBoard);
}

TEST(LcdLineTest, AutoSizeFitsTheText) {
    TLCDLine line;
    line.SetAutoSize(true);
    // With auto size, an empty line still keeps room for one character, 42 by 52. Twenty
    // characters widen it to 612 at the same height, so each extra character adds (612 - 42) / 19
    // = 30 pixels.
    EXPECT_EQ(line.size(), QSize(42, 52));
    EXPECT_EQ(line.Layout().chars, 1);
    line.SetText(std::string(20, 'x'));
    EXPECT_EQ(line.size(), QSize(612, 52));
    EXPECT_EQ(line.Layout().chars, 20);
}

TEST(LcdLineTest, ATooSmallControlGrowsToOneCharacter) {
    TLCDLine line;
    // 30 by 20 is smaller than one character needs, so the control grows to the same 42 by 52 as
    // an auto-sized empty line, and its picture follows.
    line.resize(30, 20);
    EXPECT_EQ(line.Layout().chars, 1);
    EXPECT_EQ(line.size(), QSize(42, 52));
    EXPECT_EQ(line.Picture().size(), QSize(42, 52));
}

TEST(LcdLineTest, RedrawsOnlyWhenSomethingReallyChanged) {
    TLCDLine line;
    UsePanelGeometry(line);
    line.SetText("ABC");
    line.grab();
    const int drawn = line.RenderCount();

    // Each setter here gets the value it already holds, so none of them may cause a render. grab()
    // forces any pending paint to happen.
    line.SetText("ABC");
    line.SetCellSize(2);
    line.SetCellColorOn(kOn);
    line.SetFrameStyle(LcdFrameStyle::None);
    line.SetCharSpace(false);
    line.grab();
    EXPECT_EQ(line.RenderCount(), drawn);

    line.SetText("ABD");
    line.grab();
    // The second grab after one change must reuse the picture, so the count rises by one, not two.
    line.grab();
    EXPECT_EQ(line.RenderCount(), drawn + 1);
    line.SetCellColorOff(QColor(1, 2, 3));
    line.grab();
    EXPECT_EQ(line.RenderCount(), drawn + 2);
}

} // namespace
} // namespace vexa
