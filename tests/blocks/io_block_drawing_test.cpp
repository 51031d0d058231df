/*
 * Checks how the address blocks (TbIN, TiIN, TwIN, TrIN and their OUT counterparts) and TOscPen
 * draw themselves. Each drawing goes to a RecordingPainter, and its recorded call strings are
 * compared exactly. Each test builds a fresh BlockBench, whose symbol table and memory the blocks
 * consult. Blocks are created by class name, then the test inspects both the calls and the state a
 * drawing leaves behind: Width, the Editor bounds and font, Restrictions, Hint, Selected and the
 * painter's current font. The last test draws a whole page and requires every link to end exactly
 * on its pins at several zooms.
 */
#include "block_drawing.h"
#include "block_test_support.h"
#include "diagram_builder.h"
#include "gates.h"
#include "numeric_blocks.h"
#include "osc_pen.h"
#include "page_drawing.h"
#include "recording_painter.h"
#include "registry.h"

#include <gtest/gtest.h>

#include <array>

namespace vexa {
namespace {

using test::BlockBench;
using test::RecordingPainter;
using Calls = std::vector<std::string>;

// A block of the family at (100, 50) on the page.
std::unique_ptr<TAddressBlock> MakeBlock(BlockBench& bench, std::string_view className,
                                         std::string address) {
    // The factory yields a TCustomDiagramBlock, and ownership moves to a TAddressBlock pointer so
    // the test can set StrAddress. Every className passed here must therefore name an address
    // block class.
    std::unique_ptr<TCustomDiagramBlock> created = CreateBlock(className, bench.environment);
    std::unique_ptr<TAddressBlock> block(dynamic_cast<TAddressBlock*>(created.release()));
    // Left 100 and Top 50 are canvas units. At zoom 100 they are the pixel corner seen in the
    // expected calls ("rect 100,50-..."), and at zoom 200 they double to 200,100. OrderNumber 3 is
    // what appears as the '[3]' label.
    block->Left = 100;
    block->Top = 50;
    block->OrderNumber = 3;
    block->StrAddress = std::move(address);
    return block;
}

// Draws into the pixel rectangle that BlockPixelRect derives from the block's canvas position and
// the zoom. It returns every call the painter has recorded so far, so a painter reused across
// draws would also return the earlier calls.
Calls Draw(TCustomDiagramBlock& block, int zoom, RecordingPainter& painter) {
    block.Draw(painter, BlockPixelRect(block, zoom), zoom);
    return painter.calls;
}

TEST(IoBlockDrawing, BitInputAtTwoZooms) {
    struct Case {
        int zoom;
        double width;
        PixelRect editor;
        Calls calls;
    };
    // At zoom 200 every coordinate and font size doubles: the corner moves from 100,50 to 200,100
    // and the text from 8 to 16 points. Width stays 42 canvas units, which zoom to 84 pixels, so
    // the editor ends at 200 + 84 = 284.
    const Case cases[] = {
        {100,
         42, // "I0.0WWW" is 42 pixels at 8 points
         {100, 50, 142, 70},
         {"rect 100,50-134,70 pen 0000FF/1 brush FFFFFF", "text 102,52 'I0.0' Arial 8 bold 000000",
          "text 142,34 '[3]' Arial 8 bold 000000", "text 100,34 '[Bool]' Arial 8 bold 000000"}},
        {200,
         42, // 84 pixels at 16 points, back in canvas units
         {200, 100, 284, 140},
         {"rect 200,100-268,140 pen 0000FF/1 brush FFFFFF",
          "text 204,105 'I0.0' Arial 16 bold 000000", "text 283,68 '[3]' Arial 16 bold 000000",
          "text 200,68 '[Bool]' Arial 16 bold 000000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        // A fresh bench and block for each case keep the Width fitted by the first drawing from
        // carrying into the second.
        BlockBench bench;
        auto in = MakeBlock(bench, "TbIN", "I0.0");
        RecordingPainter painter;
        EXPECT_EQ(Draw(*in, c.zoom, painter), c.calls);
        EXPECT_EQ(in->Width, c.width);
        EXPECT_EQ(in->Editor.bounds, c.editor);
        // The editor's font follows the zoom of the most recent drawing.
        EXPECT_EQ(in->Editor.font, BlockFont(c.zoom, false));
        // The page draws the pins in the size and colour left behind.
        EXPECT_EQ(painter.CurrentFont().size, BlockFontSize(c.zoom));
        EXPECT_EQ(painter.CurrentFont().color, Colors::Black);
        // Drawing while stopped leaves the block unresizable and unrotatable but still selectable;
        // a running drawing also adds crNoSelect.
        EXPECT_EQ(in->Restrictions, crNoResize | crNoRotation);
    }
}

TEST(IoBlockDrawing, WidthFollowsTheShownText) {
    struct Case {
        const char* className;
        const char* address;
        const char* symbol; // shown instead of the address when given
        int zoom;
        double width;
    };
    // The Width values fit one rule. Bit blocks measure their shown text with padding letters at
    // the unzoomed 8 points, with floors of 30 for TbIN and 60 for TbOUT. Numeric outputs count 10
    // canvas units per character with a floor of 60. So "MW4" gives 30 and stays 60, "FLOW_RATE"
    // gives 90, and the eight Cyrillic letters give 80 even though UTF-8 stores each in two bytes.
    const Case cases[] = {
        {"TbIN", "1", nullptr, 100, 30},     // "1WWW" fits the usual width
        {"TbIN", "I0.0", nullptr, 100, 42},  // "I0.0WWW" is 42 pixels at 8 points
        {"TbIN", "I0.0", nullptr, 140, 42},  // measured unzoomed: as wide at every zoom
        {"TbIN", "I0.0", "START", 100, 48},  // "STARTWWW"
        {"TbOUT", "Q0.0", nullptr, 100, 60}, // "Q0.0WWWWW" is 54 pixels
        {"TbOUT", "Q0.0", nullptr, 200, 60}, // whatever the zoom
        {"TiOUT", "QW20", nullptr, 100, 60}, // "QW20WWW" is 42 pixels
        {"TiOUT", "QW20", nullptr, 200, 60},    {"TwOUT", "MW4", nullptr, 200, 60}, // 30 units
        {"TrOUT", "MD4", "FLOW_RATE", 100, 90}, // 10 units a character
        {"TwOUT", "MW4", "FLOW_RATE", 200, 90}, // whatever the zoom
        {"TwOUT", "MW4", "ДАВЛЕНИЕ", 100, 80},  // characters, not bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.className) + " " + c.address + " " + std::to_string(c.zoom));
        BlockBench bench;
        // Row 1 of the symbol table pairs the address with its symbol, so that SetShowSymbol(true)
        // has a name to show.
        if (c.symbol != nullptr) {
            bench.symbols.SetCell(SymbolColumn::Address, 1, c.address);
            bench.symbols.SetCell(SymbolColumn::Symbol, 1, c.symbol);
        }
        auto block = MakeBlock(bench, c.className, c.address);
        block->SetShowSymbol(c.symbol != nullptr);
        RecordingPainter painter;
        // place is computed before Draw, from the Width the block had then. The editor's right
        // edge must still match the new Width, so Draw has to apply its width change before it
        // lays out the editor.
        const PixelRect place = BlockPixelRect(*block, c.zoom);
        block->Draw(painter, place, c.zoom);
        EXPECT_EQ(block->Width, c.width);
        // The drawing already uses the new width.
        EXPECT_EQ(block->Editor.bounds.right, place.left + Zoomed(c.width, c.zoom));
    }
}

TEST(IoBlockDrawing, SymbolIsShownAndCommentRefreshed) {
    BlockBench bench;
    // Row 1 carries an address, a symbol and a comment. Drawing copies the comment column into the
    // block's Comment().
    bench.symbols.SetCell(SymbolColumn::Address, 1, "I0.0");
    bench.symbols.SetCell(SymbolColumn::Symbol, 1, "START");
    bench.symbols.SetCell(SymbolColumn::Comment, 1, "start button");
    auto in = MakeBlock(bench, "TbIN", "I0.0");
    in->SetShowSymbol(true);
    RecordingPainter painter;
    Draw(*in, 100, painter);
    EXPECT_EQ(painter.Only("text")[0], "text 102,52 'START' Arial 8 bold 000000");
    EXPECT_EQ(in->Comment(), "start button");

    // The integer input refreshes its display text only when drawn.
    bench.symbols.SetCell(SymbolColumn::Address, 2, "IW0");
    bench.symbols.SetCell(SymbolColumn::Symbol, 2, "LEVEL");
    auto level = MakeBlock(bench, "TiIN", "IW0");
    level->SetShowSymbol(true);
    // SetShowSymbol alone does not look up the symbol for TiIN, unlike for TbIN, whose shown text
    // is ready before any drawing.
    EXPECT_EQ(level->ShownText(), "");
    RecordingPainter levelPainter;
    Draw(*level, 100, levelPainter);
    // Numeric bodies put their text at y 53, one pixel below the bit input's 52.
    EXPECT_EQ(levelPainter.Only("text")[0], "text 102,53 'LEVEL' Arial 8 bold 000000");
}

TEST(IoBlockDrawing, EachClassLaysOutItsBody) {
    struct Case {
        const char* className;
        const char* address;
        Calls calls;
    };
    // At zoom 100 every input frame starts at the block's left edge, 100, while outputs are inset.
    // The bit and integer outputs start at 108. The word and real outputs start at 112, with a
    // lead line from 100 to 112 at mid-height 60. Only TbOUT draws a divider at x 145 and an
    // action sign to its right.
    const Case cases[] = {
        {"TiIN",
         "IW0",
         {"rect 100,50-128,70 pen 0000FF/1 brush FFFFFF", "text 102,53 'IW0' Arial 8 bold 000000",
          "text 136,34 '[3]' Arial 8 bold 000000", "text 100,34 '[Int]' Arial 8 bold 000000"}},
        {"TwIN",
         "IW0",
         {"rect 100,50-128,70 pen 0000FF/1 brush FFFFFF", "text 102,53 'IW0' Arial 8 bold 000000",
          "text 140,34 '[3]' Arial 8 bold 000000", "text 100,34 '[Word]' Arial 8 bold 000000"}},
        {"TrIN",
         "ID0",
         {"rect 100,50-128,70 pen 0000FF/1 brush FFFFFF", "text 102,53 'ID0' Arial 8 bold 000000",
          "text 140,34 '[3]' Arial 8 bold 000000", "text 100,34 '[Real]' Arial 8 bold 000000"}},
        {"TbOUT",
         "Q0.0",
         {"rect 108,50-160,70 pen 0000FF/1 brush FFFFFF", "line 145,50-145,70 pen 0000FF/1",
          "text 150,53 'S' Arial 8 000000", "text 113,53 'Q0.0' Arial 8 bold 000000",
          "text 159,34 '[3]' Arial 8 bold 000000", "text 107,34 '[Bool]' Arial 8 bold 000000"}},
        {"TiOUT",
         "QW2",
         {"rect 108,50-160,70 pen 0000FF/1 brush FFFFFF", "text 113,53 'QW2' Arial 8 bold 000000",
          "text 159,34 '[3]' Arial 8 bold 000000", "text 107,34 '[Int]' Arial 8 bold 000000"}},
        {"TwOUT",
         "QW2",
         {"rect 112,50-160,70 pen 0000FF/1 brush FFFFFF", "line 100,60-112,60 pen 0000FF/1",
          "text 115,53 'QW2' Arial 8 bold 000000", "text 159,34 '[3]' Arial 8 bold 000000",
          "text 107,34 '[Word]' Arial 8 bold 000000"}},
        {"TrOUT",
         "QD2",
         {"rect 112,50-160,70 pen 0000FF/1 brush FFFFFF", "line 100,60-112,60 pen 0000FF/1",
          "text 115,53 'QD2' Arial 8 bold 000000", "text 159,34 '[3]' Arial 8 bold 000000",
          "text 107,34 '[Real]' Arial 8 bold 000000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        BlockBench bench;
        auto block = MakeBlock(bench, c.className, c.address);
        // Only TbOUT has an ActionType. Set produces the 'S' in its expected calls, and the other
        // classes skip this step.
        if (auto* out = dynamic_cast<TbOUT*>(block.get())) {
            out->ActionType = TbOUT::Set;
        }
        RecordingPainter painter;
        EXPECT_EQ(Draw(*block, 100, painter), c.calls);
    }
}

TEST(IoBlockDrawing, ActionSigns) {
    BlockBench bench;
    auto block = MakeBlock(bench, "TbOUT", "Q0.0");
    auto& out = dynamic_cast<TbOUT&>(*block);
    // A fresh painter for each action makes Only("text")[0] the sign. The sign is drawn first, not
    // bold, at 150,53 to the right of the divider.
    for (const auto& [action, sign] :
         {std::pair{TbOUT::Assign, "'='"}, std::pair{TbOUT::ResetBit, "'R'"}}) {
        out.ActionType = action;
        RecordingPainter painter;
        Draw(out, 100, painter);
        EXPECT_EQ(painter.Only("text")[0], std::string("text 150,53 ") + sign + " Arial 8 000000");
    }
}

TEST(IoBlockDrawing, CommentReplacesTheHintOfWordAndRealBlocks) {
    const std::pair<const char*, bool> cases[] = {
        {"TiIN", false},  {"TwIN", true},  {"TrIN", true},
        {"TiOUT", false}, {"TwOUT", true}, {"TrOUT", true},
    };
    for (const auto& [className, replaced] : cases) {
        SCOPED_TRACE(className);
        BlockBench bench;
        bench.symbols.SetCell(SymbolColumn::Address, 1, "MD0");
        bench.symbols.SetCell(SymbolColumn::Comment, 1, "tank level");
        auto block = MakeBlock(bench, className, "MD0");
        // Keeps the hint given at construction. Drawing a word or real block replaces it with the
        // symbol comment for its address, while integer blocks keep it.
        const std::string created = block->Hint;
        RecordingPainter painter;
        Draw(*block, 100, painter);
        EXPECT_EQ(block->Hint, replaced ? "tank level" : created);
    }
}

TEST(IoBlockDrawing, FillWhileSimulatingShowsTheBitOrTheButtonFace) {
    struct Case {
        const char* className;
        const char* address;
        bool pin;    // the value on the block's pin
        bool memory; // the bit in memory
        Color fill;
    };
    // Within each bit pair the pin and the memory bit disagree on purpose, so the fill shows which
    // source is used. Bit inputs follow their pin, bit outputs follow memory, and numeric blocks
    // fill with ButtonFace whatever either holds.
    const Case cases[] = {
        {"TbIN", "I0.0", true, false, Colors::Lime}, // the input shows its pin
        {"TbIN", "I0.0", false, true, Colors::Gray},
        {"TbOUT", "Q0.1", false, true, Colors::Lime}, // the output shows memory
        {"TbOUT", "Q0.1", true, false, Colors::Gray},
        {"TiIN", "IW0", false, false, Colors::ButtonFace},
        {"TwOUT", "QW0", false, false, Colors::ButtonFace},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.className) + " pin " + std::to_string(c.pin));
        BlockBench bench;
        auto block = MakeBlock(bench, c.className, c.address);
        if (c.memory) {
            // The memory bit is written directly, while the pin value is set separately on the
            // next line.
            bench.memory.WriteBit(c.address, true);
        }
        // RunMode 1 makes this a simulation drawing. Setting Selected beforehand shows that such a
        // drawing clears the selection and adds crNoSelect.
        block->Pins()[0].AnchorValue = PinValue::Boolean(c.pin);
        block->RunMode = 1;
        block->Selected = true;
        RecordingPainter painter;
        Draw(*block, 100, painter);
        EXPECT_TRUE(painter.Only("rect")[0].ends_with("brush " + RecordingPainter::Hex(c.fill)));
        EXPECT_FALSE(block->Selected);
        EXPECT_EQ(block->Restrictions, crNoResize | crNoRotation | crNoSelect);
        for (const std::string& text : painter.Only("text")) {
            EXPECT_EQ(text.find("'[3]'"), std::string::npos) << text; // no order while running
        }

        // Back in edit mode the same block fills white again and drops crNoSelect, so each drawing
        // sets Restrictions afresh rather than only adding flags.
        block->RunMode = 0;
        RecordingPainter stopped;
        Draw(*block, 100, stopped);
        EXPECT_TRUE(stopped.Only("rect")[0].ends_with("brush FFFFFF"));
        EXPECT_EQ(block->Restrictions, crNoResize | crNoRotation);
    }
}

TEST(IoBlockDrawing, NegativeStatusDrawsRed) {
    BlockBench bench;
    auto in = MakeBlock(bench, "TbIN", "I50.0");
    // The colour comes from the status set by Execute, so Execute must run before Draw. I50.0
    // leaves the status Invalid, which makes every text, the font left behind and the editor's
    // font red.
    in->Execute();
    RecordingPainter painter;
    Draw(*in, 100, painter);
    for (const std::string& text : painter.Only("text")) {
        EXPECT_TRUE(text.ends_with("FF0000")) << text;
    }
    EXPECT_EQ(painter.CurrentFont().color, Colors::Red);
    EXPECT_EQ(in->Editor.font.color, Colors::Red);

    // A bit output rereads its address while simulating: a constant, which its execution
    // refused, is red once more and then black.
    auto out = MakeBlock(bench, "TbOUT", "1");
    // Execute refuses the constant as a write target. The first simulating drawing still fills
    // Lime (00FF00), because the constant 1 reads as true, and its status becomes Constant. The
    // second drawing starts from that status.
    out->Execute();
    out->RunMode = 1;
    RecordingPainter first;
    Draw(*out, 100, first);
    EXPECT_EQ(first.CurrentFont().color, Colors::Red);
    EXPECT_EQ(out->Status(), AccessStatus::Constant);
    EXPECT_TRUE(first.Only("rect")[0].ends_with("brush 00FF00"));
    RecordingPainter second;
    Draw(*out, 100, second);
    EXPECT_EQ(second.CurrentFont().color, Colors::Black);
}

TEST(OscPenDrawing, FrameStemAndNumberAtTwoZooms) {
    struct Case {
        int zoom;
        PixelRect editor;
        Calls calls;
    };
    // At zoom 100 the frame starts 6 pixels below Top, and at zoom 200 it starts 12 below. A stem
    // joins it at the horizontal middle: 100 + 25/2 gives x 112, and 200 + 50/2 gives x 225. The
    // pen index is bold, while the '[2]' order label is plain.
    const Case cases[] = {
        {100,
         {100, 50, 125, 70},
         {"rect 100,56-125,70 pen 0000FF/1 brush FFFF00", "line 112,50-112,54 pen 0000FF/1",
          "text 114,53 '3' Arial 8 bold 000000", "text 125,34 '[2]' Arial 8 000000"}},
        {200,
         {200, 100, 250, 140},
         {"rect 200,112-250,140 pen 0000FF/1 brush FFFF00", "line 225,100-225,108 pen 0000FF/1",
          "text 228,107 '3' Arial 16 bold 000000", "text 250,68 '[2]' Arial 16 000000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        // Built from a default BlockEnvironment, with no bench.
        TOscPen pen(BlockEnvironment{});
        pen.Left = 100;
        pen.Top = 50;
        pen.PenIndex = 3;
        pen.OrderNumber = 2;
        RecordingPainter painter;
        EXPECT_EQ(Draw(pen, c.zoom, painter), c.calls);
        EXPECT_EQ(pen.Editor.bounds, c.editor);
        EXPECT_EQ(pen.Editor.font.size, BlockFontSize(c.zoom));
    }
}

TEST(OscPenDrawing, RunModeAndPenNumbersOutsideTheTraces) {
    TOscPen pen(BlockEnvironment{});
    pen.PenIndex = 9;
    pen.RunMode = 1;
    RecordingPainter painter;
    // The painter starts with a green brush, and the running frame is expected to keep it (008000)
    // rather than the yellow drawn when stopped.
    painter.SetBrush({Colors::Green, true});
    Draw(pen, 100, painter);
    EXPECT_TRUE(painter.Only("rect")[0].ends_with("brush 008000"));
    EXPECT_EQ(pen.Restrictions, crNoResize | crNoRotation | crNoSelect);
    // The two texts are the pen index and the execution number.
    EXPECT_EQ(painter.Only("text").size(), 2u); // the execution number is drawn while running
}

// A link meets its pins exactly at every zoom, also from an input block that fitted its width to
// its text only as it was drawn; the drawing that moved the pins says so, and the next one is
// right.
TEST(IoBlockDrawing, LinksMeetTheirPinsAtEveryZoom) {
    BlockBench bench;
    TatDiagram page;
    test::DiagramBuilder builder(page, bench.environment);
    auto& in = builder.Io<TbIN>("I0.0", 0, 0);
    auto& gate = builder.Add<TbAND>(120, 40);
    auto& out = builder.Io<TbOUT>("Q0.0", 260, 100);
    // The links in order: link i runs from ends[2i] to ends[2i+1]. This matches the Link calls
    // below, where gate pin 1 takes the input and pin 0 is the gate's output.
    const std::array<std::pair<TCustomDiagramBlock*, int>, 4> ends = {
        {{&in, 0}, {&gate, 1}, {&gate, 0}, {&out, 0}}};
    builder.Link(in, 0, gate, 1);
    builder.Link(gate, 0, out, 0);
    // The zooms range from well below to well above 100, so both shrinking and enlarging are
    // checked.
    for (const int zoom : {40, 100, 160, 220, 400}) {
        SCOPED_TRACE("zoom " + std::to_string(zoom));
        page.Zoom = zoom;
        RecordingPainter painter;
        // A false result means the drawing moved pins, as when an input fits its width to its
        // text. One redraw must then settle the page. Reusing the painter is harmless because only
        // the link geometry is checked.
        if (!DrawPage(painter, page, false)) {
            EXPECT_TRUE(DrawPage(painter, page, false)) << "the second drawing is settled";
        }
        for (std::size_t i = 0; i < page.LinkCount(); ++i) {
            const std::vector<PixelPoint> points = LinkPixels(page.Link(i), zoom);
            const auto [source, sourcePin] = ends[2 * i];
            const auto [target, targetPin] = ends[2 * i + 1];
            // Pin pixels are taken from each block's current rect, so they reflect any width
            // changed during drawing.
            const PixelPoint from = PinPixel(source->Pins()[static_cast<std::size_t>(sourcePin)],
                                             BlockPixelRect(*source, zoom));
            const PixelPoint to = PinPixel(target->Pins()[static_cast<std::size_t>(targetPin)],
                                           BlockPixelRect(*target, zoom));
            EXPECT_EQ(points.front().x, from.x);
            EXPECT_EQ(points.front().y, from.y);
            EXPECT_EQ(points.back().x, to.x);
            EXPECT_EQ(points.back().y, to.y);
            // Consecutive points share either x or y, so each link is made only of horizontal and
            // vertical runs.
            for (std::size_t p = 1; p < points.size(); ++p) {
                EXPECT_TRUE(points[p].x == points[p - 1].x || points[p].y == points[p - 1].y)
                    << "every run is level or upright";
            }
        }
    }
}

} // namespace
} // namespace vexa
