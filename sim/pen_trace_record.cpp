/*
 * Keeps a fixed ring of pen sample rows and turns them into pen trace text. Add writes the next
 * slot and, once the ring is full, moves the oldest index on, so the newest rows stay; At maps row
 * 0, the oldest, onto its slot. The lookups by instant binary-search the rows in that order, so
 * they rely on each row's instant being no earlier than the one before.
 */
#include "pen_trace_record.h"

#include "pen_trace_text.h"

namespace vexa {

void PenTraceRecord::Add(double ms, const OscilloscopeBuffers::PenSamples& received) {
    if (rowLimit_ == 0) {
        return;
    }
    // The ring's room is taken on the first Add, not at construction; Clear resets only the
    // indexes, so the room stays.
    if (rows_.empty()) {
        rows_.resize(rowLimit_);
    }
    // With a limit of 4, oldest 1 and count 4, the new row lands in slot (1 + 4) % 4 = 1 over the
    // oldest row, and oldest moves on to 2.
    Row& row = rows_[(oldest_ + count_) % rowLimit_];
    if (count_ == rowLimit_) {
        oldest_ = (oldest_ + 1) % rowLimit_;
    } else {
        ++count_;
    }
    ++changes_;
    row.ms = ms;
    row.received = 0;
    for (std::size_t pen = 0; pen < received.size(); ++pen) {
        // A missing pen still stores 0.0, but its bit stays clear, so Row::Value reports none for
        // it.
        row.values[pen] = received[pen].value_or(0.0);
        if (received[pen]) {
            row.received = static_cast<std::uint8_t>(row.received | (1U << pen));
        }
    }
    pensReceived_ |= row.received;
}

void PenTraceRecord::Clear() {
    oldest_ = 0;
    count_ = 0;
    pensReceived_ = 0;
    ++changes_;
}

// The instants grow row by row, so the rows that pass `before` come first.
template <class Before> std::size_t PenTraceRecord::FirstRowNot(Before before) const {
    std::size_t low = 0;
    std::size_t high = count_;
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (before(At(middle).ms)) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return low;
}

std::optional<std::size_t> PenTraceRecord::RowAtOrBefore(double ms) const {
    // For instants 0, 25 and 50 and ms 30, the first row not at or before 30 is row 2, so the
    // answer is row 1; for ms -5 it is row 0, hence none.
    const std::size_t after = FirstRowNot([ms](double rowMs) { return rowMs <= ms; });
    return after == 0 ? std::nullopt : std::optional(after - 1);
}

std::optional<double> PenTraceRecord::ValueAt(int pen, double ms) const {
    const std::optional<std::size_t> row = RowAtOrBefore(ms);
    return row ? At(*row).Value(pen) : std::nullopt;
}

std::string PenTraceRecord::Text() const {
    return count_ == 0 ? PenTraceHeader() : Text(At(0).ms, At(count_ - 1).ms);
}

std::string PenTraceRecord::Text(double fromMs, double toMs) const {
    std::string text = PenTraceHeader();
    // Rows before fromMs are skipped by the binary search, and the loop stops at the first row
    // past toMs.
    std::size_t i = FirstRowNot([fromMs](double rowMs) { return rowMs < fromMs; });
    for (; i < count_ && At(i).ms <= toMs; ++i) {
        const Row& row = At(i);
        OscilloscopeBuffers::PenSamples received;
        for (int pen = 1; pen <= OscilloscopeBuffers::kPenCount; ++pen) {
            received[static_cast<std::size_t>(pen - 1)] = row.Value(pen);
        }
        text += PenTraceRow(row.ms, received);
    }
    return text;
}

} // namespace vexa
