#pragma once

#include "oscilloscope_buffers.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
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

    // A row as small as its text needs: the instant, every pen's value and one bit per pen that
    // received it.
    struct Row {
        double ms;
        std::array<double, OscilloscopeBuffers::kPenCount> values;
        std::uint8_t received;

        // Pen 1 to 8: its value, none when no pen block had the number in that tick.
        std::optional<double> Value(int pen) const {
            const auto index = static_cast<std::size_t>(pen - 1);
            return (received & (1U << index)) != 0 ? std::optional(values[index]) : std::nullopt;
        }
    };
    static_assert(OscilloscopeBuffers::kPenCount <= 8, "one bit per pen in Row::received");

    void Add(double ms, const OscilloscopeBuffers::PenSamples& received);
    // Forgets the rows but keeps their room for the next run.
    void Clear();
    std::size_t RowCount() const { return count_; }
    // Row 0 is the oldest kept.
    const Row& At(std::size_t row) const { return rows_[(oldest_ + row) % rowLimit_]; }
    // The last row at or before the instant; none when the first row comes later.
    std::optional<std::size_t> RowAtOrBefore(double ms) const;
    // What pen 1 to 8 held at the instant: the sample of that row, never a value between two.
    std::optional<double> ValueAt(int pen, double ms) const;
    // One bit per pen that received a value since the last clearing, bit 0 for pen 1.
    unsigned PensReceived() const { return pensReceived_; }
    // Changes with every row added and every clearing.
    std::uint64_t Changes() const { return changes_; }
    // The header and every kept row, oldest first.
    std::string Text() const;
    // The header and the rows from `fromMs` to `toMs`, both included.
    std::string Text(double fromMs, double toMs) const;

private:
    template <class Before> std::size_t FirstRowNot(Before before) const;

    std::size_t rowLimit_;
    // A ring of rowLimit_ rows taken whole with the first row, so that a running designer's
    // memory does not creep up over the ten minutes it takes to fill.
    std::vector<Row> rows_;
    std::size_t oldest_ = 0;
    std::size_t count_ = 0;
    unsigned pensReceived_ = 0;
    std::uint64_t changes_ = 0;
};

} // namespace vexa
