#pragma once

#include <filesystem>

namespace vexa {

// Where a program finds its catalogue files, the new-function template and the controller
// library: beside the executable (the build folder), else in ../share/vexaplc relative to it (an
// installed copy). When neither holds the catalogue the executable's folder is returned, so the
// message about the missing catalogue names the place looked first.
std::filesystem::path ProgramFolder(const std::filesystem::path& executableFolder);

// The same for the running program, from its executable's folder (the working folder when that
// cannot be told).
std::filesystem::path ProgramFolder();

} // namespace vexa
