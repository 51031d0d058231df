#include "pen_trace_record.h"

#include "pen_trace_text.h"

namespace vexa {

void PenTraceRecord::Add(double ms, const OscilloscopeBuffers::PenSamples& received) {
    if (rowLimit_ == 0) {
        return;
    }
    if (rows_.size() == rowLimit_) {
        rows_.pop_front();
    }
    rows_.push_back({ms, received});
}

std::string PenTraceRecord::Text() const {
    std::string text = PenTraceHeader();
    for (const Row& row : rows_) {
        text += PenTraceRow(row.ms, row.received);
    }
    return text;
}

} // namespace vexa
