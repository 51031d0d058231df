/*
 * Writes a run's oscilloscope samples to a CSV file. Open writes the header, Write adds a row for
 * each sample, and Close flushes the file and reports the first failure.
 */
#include "pen_trace.h"

#include "pen_trace_text.h"

#include <cerrno>

namespace vexa::cli {

bool PenTrace::Open(const std::filesystem::path& path) {
    file_.reset(std::fopen(path.c_str(), "wb"));
    if (file_ == nullptr) {
        return false;
    }
    error_ = 0;
    Put(PenTraceHeader());
    return true;
}

void PenTrace::Write(double ms, const OscilloscopeBuffers::PenSamples& received) {
    Put(PenTraceRow(ms, received));
}

void PenTrace::Put(const std::string& text) {
    // After the first failure nothing more is written, so error_ keeps the errno of that earliest
    // failed write.
    if (error_ == 0 && std::fputs(text.c_str(), file_.get()) == EOF) {
        error_ = errno;
    }
}

int PenTrace::Close() {
    if (file_ == nullptr) {
        return 0;
    }
    // The last rows wait in the buffer until the close writes them.
    if (std::fclose(file_.release()) != 0 && error_ == 0) {
        error_ = errno;
    }
    return error_;
}

} // namespace vexa::cli
