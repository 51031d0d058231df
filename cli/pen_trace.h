#pragma once

#include "oscilloscope_buffers.h"

#include <cstdio>
#include <filesystem>
#include <memory>

namespace vexa::cli {

// The oscilloscope's samples of a run written to a file as they come, in the CSV text of
// pen_trace_text.h that the oscilloscope window exports too.
class PenTrace {
public:
    // Creates or empties the file and writes the header; false when it cannot be written.
    bool Open(const std::filesystem::path& path);
    bool IsOpen() const { return file_ != nullptr; }
    void Write(double ms, const OscilloscopeBuffers::PenSamples& received);

private:
    struct Close {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, Close> file_;
};

} // namespace vexa::cli
