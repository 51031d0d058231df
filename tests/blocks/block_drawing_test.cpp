#include "address_blocks.h"
#include "block_test_support.h"
#include "gates.h"
#include "link_router.h"
#include "osc_pen.h"
#include "page_drawing.h"
#include "recording_painter.h"
#include "registry.h"
#include "timer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace vexa {
namespace {

using Calls = std::vector<std::string>;

// Draws a page holding the one block and returns every recorded call.
Calls DrawAlone(std::unique_ptr<TCustomDiagramBlock> created, double left, double top, int zoom,
                const std::function<void(TCustomDiagramBlock&)>& prepare = {}) {
    TatDiagram page;
    page.Zoom = zoom;
    TCustomDiagramBlock& block = page.AddBlock(std::move(created));
    block.Left = left;
    block.Top = top;
    if (prepare) {
        prepare(block);
    }
    test::RecordingPainter painter;
    DrawPage(painter, page, false);
    return painter.calls;
}

TEST(BlockDrawing, TimerInSEModeDrawsFrameModeLettersAndNamedPins) {
    test::BlockBench bench;
    auto timer = std::make_unique<TpTimer>(bench.environment);
    timer->Mode = TpTimer::SE;
    const Calls expected = {
        "rect 109,50-181,110 pen 0000FF/1 brush FFFFFF",
        "line 109,70-181,70 pen 0000FF/1",
        "text 128,53 'pTIMER' Arial 8 bold 000000",
        "text 172,35 '[0]' Arial 8 000000",
        "text 140,33 'SE' Arial 8 bold 000000",
        // IN and PT on the left, 30 and 50 units below the top; Q and ET on the right.
        "rect 98,78-103,83 pen 0000FF/1 brush 0000FF",
        "line 100,80-108,80 pen 0000FF/1",
        "text 114,75 'IN' Arial 8 000000",
        "rect 98,98-103,103 pen 0000FF/1 brush 0000FF",
        "line 100,100-108,100 pen 0000FF/1",
        "text 114,95 'PT' Arial 8 000000",
        "rect 188,78-193,83 pen 0000FF/1 brush 0000FF",
        "line 190,80-182,80 pen 0000FF/1",
        "text 150,75 'Q' Arial 8 000000",
        "rect 188,98-193,103 pen 0000FF/1 brush 0000FF",
        "line 190,100-182,100 pen 0000FF/1",
        "text 150,95 'ET' Arial 8 000000",
    };
    EXPECT_EQ(DrawAlone(std::move(timer), 100, 50, 100), expected);
}

TEST(BlockDrawing, GateWithThreeInputsScalesWithTheZoom) {
    test::BlockBench bench;
    struct Case {
        int zoom;
        Calls frame;
    };
    const Case cases[] = {
        {100,
         {"rect 7,0-63,80 pen 0000FF/1 brush FFFFFF", "line 7,20-63,20 pen 0000FF/1",
          "text 24,3 'AND' Arial 8 bold 000000", "text 56,-15 '[0]' Arial 8 000000"}},
        {200,
         {"rect 14,0-126,160 pen 0000FF/1 brush FFFFFF", "line 14,40-126,40 pen 0000FF/1",
          "text 49,6 'AND' Arial 16 bold 000000", "text 112,-30 '[0]' Arial 16 000000"}},
    };
    for (const Case& c : cases) {
        auto gate = std::make_unique<TbAND>(bench.environment);
        gate->AddInput();
        const Calls calls = DrawAlone(std::move(gate), 0, 0, c.zoom);
        const Calls frame(calls.begin(), calls.begin() + 4);
        EXPECT_EQ(frame, c.frame) << "zoom " << c.zoom;
        // OUT and three inputs, names hidden: a marker and a stub each, nothing more.
        EXPECT_EQ(calls.size(), 4u + 4 * 2) << "zoom " << c.zoom;
    }
    auto gate = std::make_unique<TbOR>(bench.environment);
    gate->AddInput();
    const Calls calls = DrawAlone(std::move(gate), 0, 0, 100);
    EXPECT_EQ(calls[2], "text 27,3 'OR' Arial 8 bold 000000");
    // IN3 is 70 units below the top; its stub runs 8 pixels into the block.
    EXPECT_EQ(calls.back(), "line 0,70-8,70 pen 0000FF/1");
}

TEST(BlockDrawing, RunModeShowsFillAndPinValues) {
    test::BlockBench bench;
    auto adder = CreateBlock("TiADD", bench.environment);
    const Calls running = DrawAlone(std::move(adder), 0, 0, 100, [](TCustomDiagramBlock& b) {
        b.RunMode = 1;
        b.Selected = true;
        b.Pins()[0].AnchorValue = PinValue::Integer(1234);
        b.Pins()[2].AnchorValue = PinValue::Real(2.5);
    });
    EXPECT_EQ(running[0], "rect 9,0-81,60 pen 0000FF/1 brush F0F0F0");
    // An input's value ends near its pin: 4 characters * 8 / 1.5 = 21 pixels to its left.
    EXPECT_NE(std::find(running.begin(), running.end(), "text -21,32 '1234' Arial 8 000000"),
              running.end());
    EXPECT_NE(std::find(running.begin(), running.end(), "text 90,32 '2.5' Arial 8 000000"),
              running.end());
    // Deselected while running: no handles.
    EXPECT_EQ(std::count_if(running.begin(), running.end(),
                            [](const std::string& c) { return c.find("brush 000000") != c.npos; }),
              0);

    // EN on with a false EN pin: the darker grey.
    auto disabled = CreateBlock("TiADD", bench.environment);
    const Calls grey = DrawAlone(std::move(disabled), 0, 0, 100, [](TCustomDiagramBlock& b) {
        b.SetEN(true);
        b.RunMode = 1;
        b.Pins().back().AnchorValue = PinValue::Boolean(false);
    });
    EXPECT_EQ(grey[0], "rect 9,0-81,80 pen 0000FF/1 brush 808080");
}

TEST(BlockDrawing, AnInputThatGrowsWithItsTextTakesItsLinksAlong) {
    test::BlockBench bench;
    TatDiagram page;
    auto& in = page.AddBlock(std::make_unique<TbIN>(bench.environment));
    auto& out = page.AddBlock(std::make_unique<TbOUT>(bench.environment));
    in.StrAddress = "M12.7";
    out.Left = 60;
    out.Top = 40;
    TDiagramSideLine& link = page.DrawLink(in, 0, out, 0);
    RouteAllLinks(page);
    test::RecordingPainter painter;
    DrawPage(painter, page, false);
    ASSERT_GT(in.Width, 30);
    const std::vector<Point> path = link.Path();
    ASSERT_GE(path.size(), 2u);
    // The route leaves the moved pin to the right: no run back through the block.
    EXPECT_EQ(path[0], in.PinPosition(0));
    EXPECT_GE(path[1].X, path[0].X);
}

// The pen hangs from a stem that goes down from its pin on the top edge, never across.
TEST(BlockDrawing, ThePensStemGoesDownFromItsPin) {
    test::BlockBench bench;
    const Calls calls = DrawAlone(std::make_unique<TOscPen>(bench.environment), 100, 50, 100);
    // The pin of the 25-unit-wide pen sits at (112, 50); 8 points is the font size.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "line 112,50-112,58 pen 0000FF/1"),
              calls.end());
    for (const std::string& call : calls) {
        EXPECT_EQ(call.rfind("line 112,50-120,50", 0), std::string::npos) << call;
    }
}

// A painter whose bold letters are as wide as a long title in a real font.
class WideTitlePainter : public test::RecordingPainter {
public:
    int TextWidth(std::string_view text) override {
        return CurrentFont().bold ? static_cast<int>(text.size()) * CurrentFont().size
                                  : RecordingPainter::TextWidth(text);
    }
};

// A title longer than the usual frame widens its block and stays inside the frame, at every zoom.
TEST(BlockDrawing, ALongTitleStaysInsideItsFrame) {
    test::BlockBench bench;
    for (const int zoom : {100, 200}) {
        SCOPED_TRACE("zoom " + std::to_string(zoom));
        TatDiagram page;
        page.Zoom = zoom;
        auto& block = page.AddBlock(CreateBlock("TpDPL_WBUF", bench.environment));
        WideTitlePainter painter;
        DrawPage(painter, page, false);
        const PixelRect rect = BlockPixelRect(block, zoom);
        const int frameLeft = rect.left + rect.Width() / 10;
        const int frameRight = rect.left + rect.Width() * 9 / 10;
        const auto title =
            std::find_if(painter.calls.begin(), painter.calls.end(),
                         [](const std::string& c) { return c.find("'pDPL_WBUF'") != c.npos; });
        ASSERT_NE(title, painter.calls.end());
        const int x = std::stoi(title->substr(5));
        EXPECT_GT(x, frameLeft);
        EXPECT_LE(x + static_cast<int>(std::string("pDPL_WBUF").size()) * zoom * 8 / 100,
                  frameRight);
        EXPECT_GT(block.Width, 90.0) << "wider than the usual block";
    }
    TatDiagram page;
    auto& usual = page.AddBlock(CreateBlock("TiADD", bench.environment));
    WideTitlePainter painter;
    DrawPage(painter, page, false);
    EXPECT_EQ(usual.Width, 90.0) << "a short title keeps the usual width";
}

} // namespace
} // namespace vexa
