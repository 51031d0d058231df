#pragma once

#include "oscilloscope_buffers.h"

#include <cstddef>
#include <deque>
#include <string>

namespace vexa {

// What the pens received in the ticks of one run, kept for a later export as pen trace text. A
// long run keeps only its newest rows.
class PenTraceRecord {
public:
    // Ten minutes of 25 ms ticks.
    static constexpr std::size_t kDefaultRowLimit = 24000;

    explicit PenTraceRecord(std::size_t rowLimit = kDefaultRowLimit) : rowLimit_(rowLimit) {}

    void Add(double ms, const OscilloscopeBuffers::PenSamples& received);
    void Clear() { rows_.clear(); }
    std::size_t RowCount() const { return rows_.size(); }
    // The header and every kept row, oldest first.
    std::string Text() const;

private:
    struct Row {
        double ms;
        OscilloscopeBuffers::PenSamples received;
    };

    std::size_t rowLimit_;
    std::deque<Row> rows_;
};

} // namespace vexa
