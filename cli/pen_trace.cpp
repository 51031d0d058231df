#include "pen_trace.h"

#include "number_format.h"

#include <string>

namespace vexa::cli {

bool PenTrace::Open(const std::filesystem::path& path) {
    file_.reset(std::fopen(path.c_str(), "wb"));
    if (file_ == nullptr) {
        return false;
    }
    std::string header = "ms";
    for (int pen = 1; pen <= OscilloscopeBuffers::kPenCount; ++pen) {
        header += ",PEN" + std::to_string(pen);
    }
    std::fputs((header + "\n").c_str(), file_.get());
    return true;
}

void PenTrace::Write(double ms, const OscilloscopeBuffers::PenSamples& received) {
    std::string row = FormatGeneral(ms);
    for (const auto& value : received) {
        row += ',';
        if (value) {
            row += FormatGeneral(*value);
        }
    }
    row += '\n';
    std::fputs(row.c_str(), file_.get());
}

} // namespace vexa::cli
