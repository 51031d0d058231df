#pragma once

// Project files are Windows-1251 text; they convert at this boundary.
#include "code_page.h"

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vexa {

// A file that cannot be read or written; what() names the file and the reason.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Lines ended by CR LF or LF alone; a last line without an end counts, an empty text has none.
std::vector<std::string> SplitLines(std::string_view bytes);
// Every line followed by CR LF.
std::string JoinLinesCrLf(const std::vector<std::string>& lines);

// Far above any table or diagram a project holds: a bigger file is not one of ours.
inline constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{64} << 20;

// Reads a regular file of at most kMaxFileBytes; anything else (a folder, a FIFO, a device, a
// link that goes round in circles) is a FileError.
std::string ReadFileBytes(const std::filesystem::path& path);

// The files of one save: each is written to a temporary file beside its target and flushed to
// disk; only when every one is written are they renamed over their targets, in the order
// staged, so a failure while writing replaces nothing. What is not committed is removed.
class StagedFiles {
public:
    StagedFiles() = default;
    ~StagedFiles();
    StagedFiles(const StagedFiles&) = delete;
    StagedFiles& operator=(const StagedFiles&) = delete;

    void Stage(const std::filesystem::path& target, std::string_view bytes);
    // The replaced files keep their permissions; each folder is synced after its renames.
    void Commit();

private:
    struct Staged {
        std::filesystem::path target;
        std::filesystem::path temporary;
    };
    std::vector<Staged> staged_;
};

// One staged file, committed at once: a failure midway leaves the old file whole.
void WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes);
// Removes the temporary files that a writer left behind when it was killed midway; those of
// writers still running stay.
void RemoveLeftoverTemporaries(const std::filesystem::path& folder);

} // namespace vexa
