/*
 * Checks OscilloscopeBuffers, which keeps a fixed-length history per pen. Sample walks the given
 * pages in order and pushes one value into a pen's history for each TOscPen block with an index
 * from 1 to kPenCount. Older samples shift toward index 0, and pen indexes outside that range are
 * skipped. A null page ends the walk. Sample returns the last value each pen received in that
 * call, with nullopt for pens that got nothing. A boolean true is recorded as -1. Clear zeroes
 * every history.
 */
#include "oscilloscope_buffers.h"

#include "osc_pen.h"

#include <gtest/gtest.h>

#include <memory>

namespace vexa {
namespace {

// Builds a pen block on the page with the given index and value; a default BlockEnvironment is
// enough since only PenIndex and Value are read.
TOscPen& AddPen(TatDiagram& page, int penIndex, PinValue value) {
    auto& pen = page.AddBlock(std::make_unique<TOscPen>(BlockEnvironment{}));
    pen.PenIndex = penIndex;
    pen.Value = value;
    return pen;
}

// Index of the newest sample; older ones sit at lower indexes.
constexpr std::size_t kNewest = OscilloscopeBuffers::kSampleCount - 1;

class OscBuffersTest : public ::testing::Test {
protected:
    // ASSERT stops at the first nonzero sample, so one bad pen reports once instead of once per
    // sample.
    void ExpectAllZero(int pen) {
        for (double sample : buffers.Samples(pen)) {
            ASSERT_EQ(sample, 0.0) << "pen " << pen;
        }
    }

    OscilloscopeBuffers buffers;
};

TEST_F(OscBuffersTest, EachPenBlockPushesOneSampleIntoItsPen) {
    TatDiagram first;
    TatDiagram second;
    AddPen(first, 1, PinValue::Integer(5));
    AddPen(first, 9, PinValue::Real(7.0));
    AddPen(second, 2, PinValue::Real(2.5));
    AddPen(second, 1, PinValue::Boolean(true));
    AddPen(second, 0, PinValue::Real(7.0));

    // Pens 9 and 0 are out of range and push nothing. Pen 1 has a block on each page, so it gets 5
    // and then -1 and reports the later one.
    const OscilloscopeBuffers::PenSamples received = buffers.Sample({&first, &second});
    EXPECT_EQ(received, (OscilloscopeBuffers::PenSamples{-1.0, 2.5}));
    EXPECT_EQ(buffers.At(1, kNewest - 1), 5.0);
    EXPECT_EQ(buffers.At(1, kNewest), -1.0);
    EXPECT_EQ(buffers.At(2, kNewest), 2.5);
    // Pen 2 got a single sample, so the slot before its newest is still the initial zero.
    EXPECT_EQ(buffers.At(2, kNewest - 1), 0.0);
    for (int pen = 3; pen <= OscilloscopeBuffers::kPenCount; ++pen) {
        ExpectAllZero(pen);
    }

    // A second pass pushes 5 and -1 onto pen 1 again, giving 0, 5, -1, 5, -1 at the end of its
    // history.
    buffers.Sample({&first, &second});
    const std::vector<double> pen1 = buffers.Samples(1);
    ASSERT_EQ(pen1.size(), OscilloscopeBuffers::kSampleCount);
    EXPECT_EQ(pen1[kNewest - 4], 0.0);
    EXPECT_EQ(pen1[kNewest - 3], 5.0);
    EXPECT_EQ(pen1[kNewest - 2], -1.0);
    EXPECT_EQ(pen1[kNewest - 1], 5.0);
    EXPECT_EQ(pen1[kNewest], -1.0);
    EXPECT_EQ(buffers.At(2, kNewest - 1), 2.5);
}

TEST_F(OscBuffersTest, SamplingStopsAtTheFirstPageWithoutDiagram) {
    TatDiagram first;
    TatDiagram third;
    AddPen(first, 3, PinValue::Integer(1));
    AddPen(third, 4, PinValue::Integer(1));
    // The null second page ends the walk, so pen 4 on the third page is never sampled.
    const OscilloscopeBuffers::PenSamples received = buffers.Sample({&first, nullptr, &third});
    EXPECT_EQ(received, (OscilloscopeBuffers::PenSamples{std::nullopt, std::nullopt, 1.0}));
    EXPECT_EQ(buffers.At(3, kNewest), 1.0);
    ExpectAllZero(4);
}

TEST_F(OscBuffersTest, OldestSamplesDropOutAndClearZeroesEverything) {
    TatDiagram page;
    TOscPen& pen = AddPen(page, 8, {});
    // After 2500 pushes, index 0 holds sample 500, so the window keeps the newest 2001 values in
    // order.
    for (int tick = 1; tick <= 2500; ++tick) {
        pen.Value = PinValue::Integer(tick);
        buffers.Sample({&page});
    }
    EXPECT_EQ(buffers.At(8, 0), 500.0);
    EXPECT_EQ(buffers.At(8, kNewest), 2500.0);
    const std::vector<double> samples = buffers.Samples(8);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        ASSERT_EQ(samples[i], 500.0 + static_cast<double>(i)) << "index " << i;
    }

    buffers.Clear();
    ExpectAllZero(8);
    pen.Value = PinValue::Real(0.5);
    // After Clear, one new sample lands at the newest slot while the rest stay zero.
    buffers.Sample({&page});
    EXPECT_EQ(buffers.At(8, kNewest), 0.5);
    EXPECT_EQ(buffers.At(8, kNewest - 1), 0.0);
}

} // namespace
} // namespace vexa
