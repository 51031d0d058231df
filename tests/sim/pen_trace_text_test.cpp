#include "pen_trace_record.h"
#include "pen_trace_text.h"

#include <gtest/gtest.h>

namespace vexa {
namespace {

TEST(PenTraceText, HeaderNamesTheEightPens) {
    EXPECT_EQ(PenTraceHeader(), "ms,PEN1,PEN2,PEN3,PEN4,PEN5,PEN6,PEN7,PEN8\n");
}

// A pen that received nothing leaves its field empty; numbers are written in general notation.
TEST(PenTraceText, RowHoldsTheInstantAndEveryPensValue) {
    OscilloscopeBuffers::PenSamples received;
    received[0] = -1.0;
    received[2] = 27.129444122314453;
    received[7] = 0.0;
    EXPECT_EQ(PenTraceRow(1025, received), "1025,-1,,27.1294441223145,,,,,0\n");
    EXPECT_EQ(PenTraceRow(0.5, {}), "0.5,,,,,,,,\n");
}

// A full record drops its oldest row for each new one; the header stays.
TEST(PenTraceRecord, KeepsTheNewestRowsUpToItsLimit) {
    const auto pen2 = [](double value) {
        OscilloscopeBuffers::PenSamples received;
        received[1] = value;
        return received;
    };
    PenTraceRecord record(2);
    for (int tick = 1; tick <= 3; ++tick) {
        record.Add(tick * 25.0, pen2(tick));
    }
    EXPECT_EQ(record.RowCount(), 2U);
    EXPECT_EQ(record.Text(),
              PenTraceHeader() + PenTraceRow(50, pen2(2)) + PenTraceRow(75, pen2(3)));
    record.Clear();
    EXPECT_EQ(record.Text(), PenTraceHeader());
}

} // namespace
} // namespace vexa
