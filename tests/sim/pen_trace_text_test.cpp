#include "pen_trace_record.h"
#include "pen_trace_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

// Every allocation of this test binary is counted, so a test can show that a step takes no memory.
// The sanitizers bring operator new of their own, which a replacement here would mismatch.
namespace {
std::size_t allocationCount = 0;
} // namespace

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kCountsAllocations = false;
#else
constexpr bool kCountsAllocations = true;

void* operator new(std::size_t size) {
    ++allocationCount;
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
#endif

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
        received[7] = 0.0; // a zero received, unlike the empty pens between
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

// The record takes all its room with its first row: the ticks of a long run, up to its limit and
// past it, and the next run after a clear take nothing more, so a running designer stays flat.
TEST(PenTraceRecord, TakesNoMemoryAfterItsFirstRow) {
    if (!kCountsAllocations) {
        GTEST_SKIP() << "allocations are counted only without the address sanitizer";
    }
    OscilloscopeBuffers::PenSamples received;
    received[0] = 1.5;
    received[7] = 0.0;
    PenTraceRecord record(300);
    record.Add(0, received);
    const std::size_t before = allocationCount;
    for (int tick = 1; tick <= 1000; ++tick) {
        record.Add(tick * 25.0, received);
    }
    record.Clear();
    for (int tick = 1; tick <= 1000; ++tick) {
        record.Add(tick * 25.0, received);
    }
    EXPECT_EQ(allocationCount - before, 0U);
    EXPECT_EQ(record.RowCount(), 300U);
}

} // namespace
} // namespace vexa
