#pragma once

#include "oscilloscope_buffers.h"

#include <string>

namespace vexa {

// The pen trace as CSV text, written alike by the command-line tool and the oscilloscope window:
// the header "ms,PEN1,...,PEN8", then one row per sampling tick with the instant and each pen's
// value, empty where no pen block has the number. Each text ends in a line feed.
std::string PenTraceHeader();
std::string PenTraceRow(double ms, const OscilloscopeBuffers::PenSamples& received);

} // namespace vexa
