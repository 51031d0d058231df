/*
 * Finds the folder that holds the catalogue file. The executable's folder is tried first, then
 * share/vexaplc beside its parent. When neither holds the file, the executable's folder is
 * returned.
 */
#include "program_folder.h"

namespace vexa {

namespace {

// The file every program reads first; a folder holding it holds the rest.
constexpr const char* kCatalogFile = "FB.ini";

bool HoldsCatalog(const std::filesystem::path& folder) {
    std::error_code error;
    // A missing or unreadable folder counts as no catalogue, because the error_code overload
    // reports failure as false instead of throwing.
    return std::filesystem::is_regular_file(folder / kCatalogFile, error);
}

} // namespace

std::filesystem::path ProgramFolder(const std::filesystem::path& executableFolder) {
    if (HoldsCatalog(executableFolder)) {
        return executableFolder;
    }
    const std::filesystem::path shared =
        (executableFolder.parent_path() / "share" / "vexaplc").lexically_normal();
    return HoldsCatalog(shared) ? shared : executableFolder;
}

std::filesystem::path ProgramFolder() {
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return ProgramFolder(error ? std::filesystem::current_path() : executable.parent_path());
}

} // namespace vexa
