/*
 * Checks drawing against a RecordingPainter, which records each paint call as one text line that
 * is compared with expected strings. The tests cover a link's pen, route, end marks and handles at
 * two zooms, and the order in which DrawPage paints links and blocks. They also check that
 * DrawPage numbers the blocks, that pin labels follow the block font, and that blocks at negative
 * positions are moved back to 0. The last checks are that links then follow those blocks and that
 * a partial repaint draws only what reaches its area.
 */
#include "execution_order.h"
#include "link_router.h"
#include "page_drawing.h"
#include "recording_painter.h"
#include "two_pin_block.h"

#include <gtest/gtest.h>

namespace vexa {
namespace {

using test::Place;
using test::TwoPinBlock;

// In the recorded polyline, a's output pin is at 40,30 and b's input pin at 100,70, with the two
// route points between them.
TEST(LinkDrawing, PenRouteEndMarksAndHandles) {
    TatDiagram page;
    auto& a = Place(page, 0, 0);
    auto& b = Place(page, 100, 40);
    TDiagramSideLine& link = page.DrawLink(a, 0, b, 1);
    // Both bends share x=70, so the link runs across, down and across.
    link.RoutePoints = {{70, 30}, {70, 70}};
    struct Case {
        const char* what;
        std::function<void(TDiagramSideLine&)> set;
        int zoom;
        std::vector<std::string> calls;
    };
    // At zoom 200 every coordinate doubles, for example 70,30 becomes 140,60. Each end mark is a
    // small filled rectangle around its pin end.
    const Case cases[] = {
        {"a true boolean link while simulating",
         [](TDiagramSideLine& l) {
             l.PenColor = Colors::Green;
             l.PenWidth = 2;
         },
         100,
         {"polyline 40,30 70,30 70,70 100,70 pen 008000/2"}},
        {"at zoom 200 with end marks",
         [](TDiagramSideLine& l) {
             l.PenColor = Colors::Black;
             l.PenWidth = 1;
             l.SourceArrow = l.TargetArrow = ArrowShape::asRectangle;
         },
         200,
         {"polyline 80,60 140,60 140,140 200,140 pen 000000/1",
          "rect 77,57-84,64 pen 000000/1 brush 000000",
          "rect 197,137-204,144 pen 000000/1 brush 000000"}},
    };
    // All cases share one link, so a setting left by an earlier case stays unless a later case
    // sets it again.
    for (const Case& c : cases) {
        c.set(link);
        test::RecordingPainter painter;
        DrawLink(painter, link, c.zoom);
        EXPECT_EQ(painter.calls, c.calls) << c.what;
    }
    // The rectangle end marks from the second case are still set. Selection adds one handle for
    // each of the four path points: two pin ends and two route points.
    link.Selected = true;
    test::RecordingPainter painter;
    DrawLink(painter, link, 100);
    EXPECT_EQ(painter.Only("rect").size(), 2u + 4u) << "end marks, then a handle per point";
}

// right is placed first, so it comes before left in the page's block order. The link is painted
// before any block.
TEST(PageDrawing, LinksFirstThenBlocksInDrawingOrderWithTheirOrder) {
    TatDiagram page;
    auto& right = Place(page, 200, 0);
    auto& left = Place(page, 0, 0);
    left.Selected = true;
    page.DrawLink(left, 0, right, 1);
    test::RecordingPainter painter;
    DrawPage(painter, page, false);
    ASSERT_FALSE(painter.calls.empty());
    EXPECT_EQ(painter.calls.front().rfind("polyline", 0), 0u);
    // The base block draws one rectangle; then the two pin markers and stubs.
    EXPECT_EQ(painter.calls[1], "rect 200,0-240,60 pen 000000/1 brush FFFFFF");
    // Right's rectangle and its four pin calls come first, so left's rectangle is the sixth call
    // after the polyline.
    EXPECT_EQ(painter.calls[6].rfind("rect 0,0-40,60", 0), 0u);
    // The eight handles belong to left, the only selected block.
    EXPECT_EQ(painter.Only("rect").size(), 2u + 4u + 8u) << "blocks, pin markers, handles";
    // Drawing sets OrderNumber: left, which feeds right through the link, is numbered before it.
    EXPECT_EQ(left.OrderNumber, 0);
    EXPECT_EQ(right.OrderNumber, 1);
}

// At zoom 200, with RunMode 1, the labels and the run value of the IN pin are drawn. The Boolean
// true value shows as '1'.
TEST(PageDrawing, PinNamesAndRunValuesFollowTheBlockFont) {
    TatDiagram page;
    page.Zoom = 200;
    auto& block = Place(page, 10, 10);
    block.Pins()[0].AnchorName = "OUT";
    block.Pins()[0].AnchorNameVisible = true;
    block.Pins()[1].AnchorName = "IN";
    block.Pins()[1].AnchorNameVisible = true;
    block.Pins()[1].AnchorValue = PinValue::Boolean(true);
    block.RunMode = 1;
    test::RecordingPainter painter;
    Font font;
    font.size = 16;
    font.bold = true;
    font.color = Colors::Red;
    // The labels take the size and colour of the font the painter already holds, not a font of
    // their own.
    painter.SetFont(font); // as a block leaves it
    DrawPins(painter, block, BlockPixelRect(block, page.Zoom));
    const std::vector<std::string> expected = {
        "text 20,67 'OUT' Arial 16 FF0000",
        "text 42,67 'IN' Arial 16 FF0000",
        "text 9,82 '1' Arial 16 FF0000",
    };
    EXPECT_EQ(painter.Only("text"), expected);
}

// DrawPage moves the block from (-30,-5) to (0,0) and draws it there.
TEST(PageDrawing, NegativePositionsAreDrawnAtZero) {
    TatDiagram page;
    auto& block = Place(page, -30, -5);
    test::RecordingPainter painter;
    DrawPage(painter, page, false);
    EXPECT_EQ(block.Left, 0);
    EXPECT_EQ(block.Top, 0);
    EXPECT_EQ(painter.calls.front(), "rect 0,0-40,60 pen 000000/1 brush FFFFFF");
}

// Two blocks dragged past the left edge side by side, with a straight link between them: put back
// at 0 they overlap, and the link takes the route a reopened file gives it.
TEST(PageDrawing, LinksFollowBlocksPutBackFromANegativePosition) {
    // Both blocks go back to Left 0, so they overlap. The straight route made at the old positions
    // is then out of date.
    TatDiagram page;
    auto& source = Place(page, -100, 100);
    auto& target = Place(page, -20, 100);
    TDiagramSideLine& link = page.DrawLink(source, 0, target, 1);
    RouteAllLinks(page);
    ASSERT_TRUE(link.RoutePoints.empty());
    test::RecordingPainter painter;
    // The returned false says that this pass drew the link to the pins' old places. The same call
    // also reroutes the link for the blocks' new places.
    EXPECT_FALSE(DrawPage(painter, page, false)) << "the link was drawn to the old pins";
    ASSERT_EQ(source.Left, target.Left);
    const std::vector<Point> drawn = link.RoutePoints;
    RouteAllLinks(page);
    EXPECT_FALSE(drawn.empty());
    // The new route is exactly what a fresh RouteAllLinks gives, so a reopened file would draw the
    // same thing.
    EXPECT_EQ(drawn, link.RoutePoints);
    EXPECT_TRUE(DrawPage(painter, page, false)) << "the next drawing is right";
}

} // namespace
} // namespace vexa

namespace vexa {
namespace {

// A partial repaint draws what reaches into its area, exactly as a page holding only that would.
TEST(PageDrawing, APartialRepaintDrawsOnlyWhatReachesItsArea) {
    TatDiagram alone;
    Place(alone, 0, 0);
    TatDiagram both;
    Place(both, 0, 0);
    Place(both, 1000, 1000);
    test::RecordingPainter expected;
    DrawPage(expected, alone, false);
    test::RecordingPainter partial;
    const PixelRect area{0, 0, 100, 100};
    // The area is passed by pointer. Without it, DrawPage draws the whole page.
    DrawPage(partial, both, false, &area);
    EXPECT_EQ(partial.calls, expected.calls);

    test::RecordingPainter whole;
    DrawPage(whole, both, false);
    // The whole page also draws the far block at (1000,1000), so it records more calls.
    EXPECT_GT(whole.calls.size(), expected.calls.size());
}

} // namespace
} // namespace vexa
