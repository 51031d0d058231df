#pragma once

#include <string>
#include <vector>

namespace vexa {

// The folder beside the generated program that holds the program's own function.h. The build
// searches it before the project's folder and the controller library, so the program's
// "#include <function.h>" finds it instead of the library's, which compiles every part.
inline constexpr const char* kLibraryPartsFolder = "library_parts";
inline constexpr const char* kLibraryPartsHeader = "function.h";

// That function.h's bytes, plain ASCII with CR LF line ends: VX_SELECTED and VX_USE_<ID> for
// each identifier the program uses, then the library proper (vx_library.h), which compiles
// those block types and what they need. An identifier that is no C identifier names no part:
// the compiler tells it at the program's own line.
std::string LibraryPartsHeaderBytes(const std::vector<std::string>& identifiers);

} // namespace vexa
