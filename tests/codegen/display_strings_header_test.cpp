#include "display_strings_header.h"

#include <gtest/gtest.h>

namespace vexa {
namespace {

const std::string kHead =
    "/* The project's display strings for the controller library, written with "
    "the program.\r\n"
    "   Each string is its length in one byte, then its Windows-1251 bytes, "
    "cut to the 16\r\n"
    "   columns the display shows. */\r\n"
    "#ifndef VX_DISPLAY_STRINGS_H\r\n"
    "#define VX_DISPLAY_STRINGS_H\r\n\r\n";

TEST(DisplayStringsHeader, WithoutStringsTheTableIsEmpty) {
    EXPECT_EQ(DisplayStringsHeaderBytes({}),
              kHead + "#define VX_DISPLAY_STRING_COUNT 0\r\n\r\n"
                      "const char VX_CODE vx_display_strings[] = \"\";\r\n\r\n#endif\r\n");
}

// Each string is its length and its bytes; what a C compiler would read otherwise is escaped.
TEST(DisplayStringsHeader, StringsAreTheirLengthAndTheirBytes) {
    const std::vector<std::string> strings = {
        "Pump 1",
        "\xcd\xe0\xf1\xee\xf1", // "Насос" in the code page
        "\"hi\" C:\\ ?\?=",     // quotes, a backslash, a trigraph
        std::string("a\0"
                    "1\t",
                    4),         // a zero byte and a tab, a digit after an escape
        "",                     // an empty string still has its number
        "0123456789ABCDEFGHIJ", // only 16 columns can be shown
    };
    EXPECT_EQ(DisplayStringsHeaderBytes(strings),
              kHead + "#define VX_DISPLAY_STRING_COUNT 6\r\n\r\n"
                      "const char VX_CODE vx_display_strings[] =\r\n"
                      "    /* 0 */ \"\\006Pump 1\"\r\n"
                      "    /* 1 */ \"\\005\\315\\340\\361\\356\\361\"\r\n"
                      "    /* 2 */ \"\\014\\042hi\\042 C:\\134 \\077\\077=\"\r\n"
                      "    /* 3 */ \"\\004a\\0001\\011\"\r\n"
                      "    /* 4 */ \"\\000\"\r\n"
                      "    /* 5 */ \"\\0200123456789ABCDEF\";\r\n"
                      "\r\n#endif\r\n");
}

} // namespace
} // namespace vexa
