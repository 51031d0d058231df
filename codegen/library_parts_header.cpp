/*
 * Writes the program's own function.h: an include guard, VX_SELECTED, one VX_USE_ define per
 * identifier that is a valid C identifier, then the library include, joined with CR LF line ends.
 */
#include "library_parts_header.h"

#include "text_file.h"

#include <algorithm>

namespace vexa {

namespace {

// The first character is a letter or underscore, and digits may follow it: "TbAND" passes, while
// "" and "2x" fail, so no text that would break a #define line reaches the header.
bool IsCIdentifier(const std::string& text) {
    const auto letter = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    };
    return !text.empty() && letter(text.front()) &&
           std::ranges::all_of(text, [&](char c) { return letter(c) || (c >= '0' && c <= '9'); });
}

} // namespace

std::string LibraryPartsHeaderBytes(const std::vector<std::string>& identifiers) {
    std::vector<std::string> lines = {
        "/* The parts of the controller library this program uses, written with the program.",
        "   The build finds this header before the library's function.h, which has them all. */",
        "#ifndef VX_FUNCTION_H",
        "#define VX_FUNCTION_H",
        "",
        "#define VX_SELECTED",
    };
    // Identifiers are written in the order given; duplicates are not removed here.
    for (const std::string& identifier : identifiers) {
        if (IsCIdentifier(identifier)) {
            lines.push_back("#define VX_USE_" + identifier);
        }
    }
    lines.push_back("");
    lines.push_back("#include <vx_library.h>");
    lines.push_back("");
    lines.push_back("#endif");
    return JoinLinesCrLf(lines);
}

} // namespace vexa
