/*
 * Checks the conversions between a single-byte code page and UTF-8 in both directions: all 256
 * byte values must survive a round trip, listed bytes must map to listed characters and back, and
 * text the code page cannot hold, malformed UTF-8 included, must turn into question marks, one per
 * such character or per byte of a broken sequence.
 */
#include "code_page.h"

#include <gtest/gtest.h>

namespace vexa {
namespace {

TEST(CodePage, EveryByteSurvivesTheWayThroughUtf8) {
    std::string bytes;
    // Covers 0 and every byte above 0x7f; std::string keeps the embedded zero.
    for (int code = 0; code < 256; ++code) {
        bytes += static_cast<char>(code);
    }
    EXPECT_EQ(Utf8ToCp1251(Cp1251ToUtf8(bytes)), bytes);
}

TEST(CodePage, BytesMapToTheirCharacters) {
    const struct {
        const char* bytes;
        const char* text;
    } cases[] = {
        {"Motor 1", "Motor 1"},
        {"\xcd\xe0\xf1\xee\xf1 \xe2\xea\xeb\xfe\xf7\xb8\xed", "Насос включён"},
        {"\xc0\xdf\xe0\xff\xa8\xb8", "АЯаяЁё"},
        {"\x80\x88\xb9\xa5\xb4\xb2\xb3", "Ђ€№ҐґІі"},
        {"\x96\x97\x85\xab\xbb", "–—…«»"},
        {"\xa0\x98", "\u00a0\u0098"}, // 0x98 has no character in the code page
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Cp1251ToUtf8(c.bytes), c.text) << c.text;
        EXPECT_EQ(Utf8ToCp1251(c.text), c.bytes) << c.text;
    }
}

TEST(CodePage, WhatTheCodePageCannotHoldBecomesQuestionMarks) {
    const struct {
        const char* text;
        const char* bytes;
    } cases[] = {
        {"Grüße", "Gr??e"},
        {"日本", "??"},
        {"a😀b", "a?b"},
        {"\xff", "?"},             // never valid in UTF-8
        {"a\x80z", "a?z"},         // stray continuation byte
        {"\xc0\xaf", "??"},        // overlong form of '/'
        {"\xed\xa0\x80", "???"},   // surrogate
        {"\xe2\x82z", "??z"},      // cut-short character
        {"\xd0\x90\xd0", "\xc0?"}, // ends inside a character
    };
    for (const auto& c : cases) {
        // Only this direction is checked, since a question mark cannot tell which character it
        // replaced.
        EXPECT_EQ(Utf8ToCp1251(c.text), c.bytes) << c.text;
    }
}

} // namespace
} // namespace vexa
