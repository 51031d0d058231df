#include "pen_trace_record.h"

#include "pen_trace_text.h"

namespace vexa {

void PenTraceRecord::Add(double ms, const OscilloscopeBuffers::PenSamples& received) {
    if (rowLimit_ == 0) {
        return;
    }
    if (rows_.empty()) {
        rows_.resize(rowLimit_);
    }
    Row& row = rows_[(oldest_ + count_) % rowLimit_];
    if (count_ == rowLimit_) {
        oldest_ = (oldest_ + 1) % rowLimit_;
    } else {
        ++count_;
    }
    row.ms = ms;
    row.received = 0;
    for (std::size_t pen = 0; pen < received.size(); ++pen) {
        row.values[pen] = received[pen].value_or(0.0);
        if (received[pen]) {
            row.received = static_cast<std::uint8_t>(row.received | (1U << pen));
        }
    }
}

void PenTraceRecord::Clear() {
    oldest_ = 0;
    count_ = 0;
}

std::string PenTraceRecord::Text() const {
    std::string text = PenTraceHeader();
    for (std::size_t i = 0; i < count_; ++i) {
        const Row& row = rows_[(oldest_ + i) % rowLimit_];
        OscilloscopeBuffers::PenSamples received;
        for (std::size_t pen = 0; pen < received.size(); ++pen) {
            if ((row.received & (1U << pen)) != 0) {
                received[pen] = row.values[pen];
            }
        }
        text += PenTraceRow(row.ms, received);
    }
    return text;
}

} // namespace vexa
