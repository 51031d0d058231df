#pragma once

#include "oscilloscope_buffers.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace vexa::cli {

// The oscilloscope's samples of a run written to a file as they come, in the CSV text of
// pen_trace_text.h that the oscilloscope window exports too.
class PenTrace {
public:
    // Creates or empties the file and writes the header; false when it cannot be written.
    bool Open(const std::filesystem::path& path);
    bool IsOpen() const { return file_ != nullptr; }
    // A row that cannot be written (a full disk) is told by Close.
    void Write(double ms, const OscilloscopeBuffers::PenSamples& received);
    // Writes what is buffered and closes the file: 0 when every row is in it, else the errno of
    // the first write that failed. 0 when no file is open.
    int Close();

private:
    void Put(const std::string& text);

    struct CloseFile {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, CloseFile> file_;
    int error_ = 0;
};

} // namespace vexa::cli
