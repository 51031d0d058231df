#pragma once

#include "oscilloscope_buffers.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vexa {

// What the pens received in the ticks of one run, kept for a later export as pen trace text. A
// long run keeps only its newest rows.
class PenTraceRecord {
public:
    // Ten minutes of 25 ms ticks.
    static constexpr std::size_t kDefaultRowLimit = 24000;

    explicit PenTraceRecord(std::size_t rowLimit = kDefaultRowLimit) : rowLimit_(rowLimit) {}

    void Add(double ms, const OscilloscopeBuffers::PenSamples& received);
    // Forgets the rows but keeps their room for the next run.
    void Clear();
    std::size_t RowCount() const { return count_; }
    // The header and every kept row, oldest first.
    std::string Text() const;

private:
    // A row as small as its text needs: the instant, every pen's value and one bit per pen that
    // received it.
    struct Row {
        double ms;
        std::array<double, OscilloscopeBuffers::kPenCount> values;
        std::uint8_t received;
    };
    static_assert(OscilloscopeBuffers::kPenCount <= 8, "one bit per pen in Row::received");

    std::size_t rowLimit_;
    // A ring of rowLimit_ rows taken whole with the first row, so that a running designer's
    // memory does not creep up over the ten minutes it takes to fill.
    std::vector<Row> rows_;
    std::size_t oldest_ = 0;
    std::size_t count_ = 0;
};

} // namespace vexa
