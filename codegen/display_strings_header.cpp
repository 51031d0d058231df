/*
 * Builds the display-strings header as text: a fixed preamble, then the string count, then one C
 * array. The array's initializer is a run of adjacent string literals that the compiler joins into
 * a single table of length-prefixed strings. AppendByte escapes every byte that may not stand as
 * itself inside a literal.
 */
#include "display_strings_header.h"

#include "panel_model.h"
#include "text_file.h"

#include <algorithm>

namespace vexa {

namespace {

void AppendByte(std::string& literal, unsigned char byte) {
    if (byte >= 0x20 && byte < 0x7F && byte != '"' && byte != '\\' && byte != '?') {
        literal += static_cast<char>(byte);
        return;
    }
    literal += '\\';
    // The escape always has three octal digits, the top two bits first: 200 becomes \310. The
    // fixed width keeps a digit that follows from being read as part of the escape.
    literal += static_cast<char>('0' + (byte >> 6));
    literal += static_cast<char>('0' + ((byte >> 3) & 7));
    literal += static_cast<char>('0' + (byte & 7));
}

} // namespace

std::string DisplayStringsHeaderBytes(const std::vector<std::string>& strings) {
    std::vector<std::string> lines = {
        "/* The project's display strings for the controller library, written with the program.",
        "   Each string is its length in one byte, then its Windows-1251 bytes, cut to the 16",
        "   columns the display shows. */",
        "#ifndef VX_DISPLAY_STRINGS_H",
        "#define VX_DISPLAY_STRINGS_H",
        "",
        "#define VX_DISPLAY_STRING_COUNT " + std::to_string(strings.size()),
        "",
    };
    if (strings.empty()) {
        // With no strings the array still exists, holding only the literal's terminating zero.
        lines.push_back("const char VX_CODE vx_display_strings[] = \"\";");
    } else {
        lines.push_back("const char VX_CODE vx_display_strings[] =");
        for (std::size_t number = 0; number < strings.size(); ++number) {
            const std::string& text = strings[number];
            const std::size_t length = std::min(text.size(), PanelModel::kLineWidth);
            std::string line = "    /* " + std::to_string(number) + " */ \"";
            // The length byte is the cut length, so it matches the number of bytes that follow it.
            AppendByte(line, static_cast<unsigned char>(length));
            for (std::size_t k = 0; k < length; ++k) {
                AppendByte(line, static_cast<unsigned char>(text[k]));
            }
            lines.push_back(line + (number + 1 < strings.size() ? "\"" : "\";"));
        }
    }
    lines.push_back("");
    lines.push_back("#endif");
    return JoinLinesCrLf(lines);
}

} // namespace vexa
