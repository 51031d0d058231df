/*
 * Formats the pen trace as CSV: a header naming the instant and each pen, then per tick a row
 * where a pen without a value leaves an empty field between its commas.
 */
#include "pen_trace_text.h"

#include "number_format.h"

namespace vexa {

std::string PenTraceHeader() {
    std::string header = "ms";
    for (int pen = 1; pen <= OscilloscopeBuffers::kPenCount; ++pen) {
        header += ",PEN" + std::to_string(pen);
    }
    return header + '\n';
}

std::string PenTraceRow(double ms, const OscilloscopeBuffers::PenSamples& received) {
    std::string row = FormatGeneral(ms);
    for (const auto& value : received) {
        row += ',';
        if (value) {
            row += FormatGeneral(*value);
        }
    }
    return row + '\n';
}

} // namespace vexa
