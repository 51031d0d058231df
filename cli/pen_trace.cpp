#include "pen_trace.h"

#include "pen_trace_text.h"

namespace vexa::cli {

bool PenTrace::Open(const std::filesystem::path& path) {
    file_.reset(std::fopen(path.c_str(), "wb"));
    if (file_ == nullptr) {
        return false;
    }
    std::fputs(PenTraceHeader().c_str(), file_.get());
    return true;
}

void PenTrace::Write(double ms, const OscilloscopeBuffers::PenSamples& received) {
    std::fputs(PenTraceRow(ms, received).c_str(), file_.get());
}

} // namespace vexa::cli
