#pragma once

#include <string>
#include <vector>

namespace vexa {

// The header that carries the project's display strings to the controller library, written
// beside the generated program; the build finds it before the library's own, which has none.
inline constexpr const char* kDisplayStringsHeader = "display_strings.h";

// The header's bytes, plain ASCII with CR LF line ends: the number of strings and one table in
// code memory in which each string follows the one before as its length byte and its bytes
// (Windows-1251), cut to the 16 columns the display shows. Every byte outside printable ASCII,
// and the quote, the backslash and the question mark (trigraphs), is a three-digit octal escape,
// which SDCC and gcc read alike.
std::string DisplayStringsHeaderBytes(const std::vector<std::string>& strings);

} // namespace vexa
