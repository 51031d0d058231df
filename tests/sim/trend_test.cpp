#include "address_blocks.h"
#include "arithmetic_blocks.h"
#include "numeric_blocks.h"
#include "osc_pen.h"
#include "pen_trace_text.h"
#include "test_project.h"
#include "timer.h"
#include "trend_axis.h"
#include "trend_pens.h"
#include "trend_samples.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vexa {
namespace {

std::vector<std::string> Labels(const std::vector<AxisTick>& ticks) {
    std::vector<std::string> labels;
    for (const AxisTick& tick : ticks) {
        labels.push_back(tick.label);
    }
    return labels;
}

// At every zoom the ticks fall on round seconds with no more decimals than the step needs, and
// no two labels come closer than asked.
TEST(TrendAxis, TimeTicksAreRoundAtEveryZoom) {
    const struct {
        double fromMs, toMs, pixels;
        std::vector<std::string> labels;
    } cases[] = {
        {0, 12000, 600, {"0 s", "2 s", "4 s", "6 s", "8 s", "10 s", "12 s"}},
        {10100, 15000, 500, {"11 s", "12 s", "13 s", "14 s", "15 s"}},
        {12000, 14000, 400, {"12 s", "12.5 s", "13 s", "13.5 s", "14 s"}},
        {200, 400, 400, {"0.2 s", "0.25 s", "0.3 s", "0.35 s", "0.4 s"}},
        {1000, 1100, 500, {"1 s", "1.02 s", "1.04 s", "1.06 s", "1.08 s", "1.1 s"}},
        {0, 600000, 500, {"0 s", "100 s", "200 s", "300 s", "400 s", "500 s", "600 s"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Labels(TimeTicks(c.fromMs, c.toMs, c.pixels, 80)), c.labels) << c.fromMs;
    }
    for (const auto& [least, step] : std::vector<std::pair<double, double>>{
             {0.2, 0.2}, {0.21, 0.5}, {3, 5}, {7, 10}, {1600, 2000}, {0.03, 0.05}}) {
        EXPECT_DOUBLE_EQ(NiceStep(least), step) << least;
    }
    EXPECT_EQ(Labels(ValueTicks(-0.3, 0.3, 300, 50)),
              (std::vector<std::string>{"-0.3", "-0.2", "-0.1", "0", "0.1", "0.2", "0.3"}));
}

OscilloscopeBuffers::PenSamples Received(std::optional<double> pen1, std::optional<double> pen2) {
    OscilloscopeBuffers::PenSamples received;
    received[0] = pen1;
    received[1] = pen2;
    return received;
}

// What a pen held at an instant is the sample of the last row at or before it, never a value
// between two rows; the export of a window holds its rows, ends included.
TEST(TrendRecord, ValueAtAnInstantIsTheRowsSample) {
    PenTraceRecord record(4);
    record.Add(25, Received(1, 10));
    record.Add(50, Received(2, std::nullopt));
    record.Add(75, Received(-1, 30));
    const struct {
        int pen;
        double ms;
        std::optional<double> value;
    } cases[] = {{1, 24.9, std::nullopt}, {1, 25, 1}, {1, 49.99, 1}, {1, 50, 2}, {1, 1000, -1},
                 {2, 60, std::nullopt},   {2, 75, 30}};
    for (const auto& c : cases) {
        EXPECT_EQ(record.ValueAt(c.pen, c.ms), c.value) << c.pen << " at " << c.ms;
    }
    EXPECT_EQ(record.Text(50, 75), PenTraceHeader() + PenTraceRow(50, Received(2, std::nullopt)) +
                                       PenTraceRow(75, Received(-1, 30)));
    // Past its limit the ring drops the oldest rows, and the instants still find theirs.
    record.Add(100, Received(5, 40));
    record.Add(125, Received(6, 50));
    EXPECT_EQ(record.ValueAt(1, 30), std::nullopt);
    EXPECT_EQ(record.ValueAt(1, 110), 5);
    EXPECT_EQ(record.PensReceived(), 3U);
}

// Many rows to a pixel keep their extremes, so a one-tick pulse is never lost; few rows to a
// pixel give a column each. The rows on either side of the window reach the edges.
TEST(TrendRecord, ColumnsKeepEachPixelsExtremes) {
    PenTraceRecord record;
    for (int tick = 1; tick <= 40; ++tick) {
        record.Add(tick * 25.0, Received(tick == 17 ? -1.0 : 0.0, tick));
    }
    const std::vector<TraceColumn> coarse = TraceColumns(record, 1, 110, 100, 5);
    ASSERT_EQ(coarse.size(), 7U);
    EXPECT_EQ(coarse.front().x, -1);
    EXPECT_EQ(coarse.back().x, 5);
    EXPECT_EQ(coarse[4].x, 3); // 410 to 509 ms holds tick 17
    EXPECT_EQ(coarse[4].low, -1.0);
    EXPECT_EQ(coarse[4].high, 0.0);
    EXPECT_EQ(coarse[4].last, 0.0);

    const std::vector<TraceColumn> fine = TraceColumns(record, 2, 240, 5, 20);
    ASSERT_EQ(fine.size(), 6U) << "row 9 on the left edge, 10 to 13, 14 on the right edge";
    EXPECT_EQ(fine[2].x, 7);
    EXPECT_EQ(fine[2].last, 11.0);
    EXPECT_EQ(fine.back().last, 14.0);
}

TEST(TrendRecord, ScalesPartWhenRangesDifferByOrdersOfMagnitude) {
    const struct {
        std::vector<ValueRange> ranges;
        bool own;
    } cases[] = {
        {{{0, 5}, {0, 1000}}, true},     {{{0, 5}, {-400, 0}}, false},
        {{{0, 0}, {0, 1e6}}, false}, // a pen at 0 has no magnitude to compare
        {{{-2, 2}, {1000, 1001}}, true}, {{{0, 5}}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NeedOwnScales(c.ranges), c.own) << c.ranges.size() << " " << c.ranges.back().high;
    }
}

// Each pen is named after what it reads: an input's symbol, the output block the same pin feeds,
// a block's pin, its number when unlinked or only recorded. Its kind is the pin's type, or the
// last value's for a pin of any type.
TEST(TrendPens, NamedAfterWhatTheyRead) {
    test::TestProject project;
    test::DiagramBuilder page = project.AddPage("MAIN", FreeCycle);
    project.bench.symbols.SetCell(SymbolColumn::Address, 1, "I0.0");
    project.bench.symbols.SetCell(SymbolColumn::Symbol, 1, "Start");
    const auto pen = [&](int index, double top) -> TOscPen& {
        auto& block = page.Add<TOscPen>(300, top);
        block.PenIndex = index;
        return block;
    };

    auto& start = page.Io<TbIN>("I0.0", 0, 0);
    page.Link(start, 0, pen(1, 0), 0);

    auto& add = page.Add<TiADD>(100, 40);
    page.Link(page.Io<TiIN>("MW0", 0, 40), 0, add, 0);
    page.Link(page.Io<TiIN>("1", 0, 60), 0, add, 1);
    page.Link(add, 2, page.Io<TiOUT>("MW4", 200, 40), 0);
    page.Link(add, 2, pen(2, 40), 0);

    auto& timer = page.Add<TpTimer>(100, 100);
    page.Link(start, 0, timer, TpTimer::kStart);
    page.Link(timer, TpTimer::kRemaining, pen(3, 100), 0);
    page.Link(timer, TpTimer::kQ, pen(5, 120), 0);

    pen(4, 160).Value = PinValue::Boolean(false);
    page.Link(page.Io<TiIN>("MW8", 0, 200), 0, pen(7, 200), 0);

    PenTraceRecord record;
    OscilloscopeBuffers::PenSamples received;
    received[5] = 3.0;
    record.Add(25, received);

    const std::vector<TrendPen> expected = {
        {1, "Start", true}, {2, "MW4", false},           {3, "MAIN_pTimer1.ET", false},
        {4, "Pen 4", true}, {5, "MAIN_pTimer1.Q", true}, {6, "Pen 6", false},
        {7, "MW8", false},
    };
    EXPECT_EQ(TrendPens(project.PagePointers(), &project.bench.symbols, record), expected);
    EXPECT_EQ(TrendPens(project.PagePointers(), nullptr, record)[0].name, "I0.0");
}

} // namespace
} // namespace vexa
