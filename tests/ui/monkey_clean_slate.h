#pragma once

#include "temp_folder.h"

#include <QByteArray>

#include <filesystem>
#include <optional>

namespace vexa::test {

// What the tests before a walk left behind never reaches it, so a walk runs the same in the whole
// binary, alone and in every replay of its shrinking: the clipboard starts empty (a paste would
// bring in another test's blocks), the settings and recovery copies go to folders of the walk's
// own, and no other window is shown to take the focus or a key. All of it is put back afterwards.
class CleanSlate {
public:
    CleanSlate();
    ~CleanSlate();
    CleanSlate(const CleanSlate&) = delete;
    CleanSlate& operator=(const CleanSlate&) = delete;

private:
    static void Redirect(const char* name, std::optional<QByteArray>& old,
                         const std::filesystem::path& folder);
    static void Restore(const char* name, const std::optional<QByteArray>& old);

    TempFolder home_;
    std::optional<QByteArray> config_;
    std::optional<QByteArray> data_;
};

} // namespace vexa::test
