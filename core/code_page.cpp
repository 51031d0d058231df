/*
 * Converts text between the single-byte code page and UTF-8, and encodes and decodes single UTF-8
 * characters. Bytes below 0x80 pass through unchanged both ways. A byte from 0x80 up is looked up
 * by index in kHighHalf on the way in. On the way out, a code point is found by binary search in
 * kByCodePoint, a copy of kHighHalf sorted by code point. Characters without a byte become '?',
 * and each malformed UTF-8 sequence becomes one '?'.
 */
#include "code_page.h"

#include <algorithm>
#include <array>
#include <utility>

namespace vexa {

namespace {

// Code points of bytes 0x80 to 0xFF. Byte 0x98 has no character in the code page; it maps to
// U+0098 so that a file read and written again keeps its bytes.
constexpr std::array<char16_t, 128> kHighHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039,
    0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408,
    0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB,
    0x0458, 0x0405, 0x0455, 0x0457, 0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423,
    0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B,
    0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

using CodePointToByte = std::pair<char16_t, unsigned char>;

// The high half sorted by code point, for the way back.
constexpr std::array<CodePointToByte, 128> kByCodePoint = [] {
    // Entry i pairs the i-th code point with byte 0x80 + i before sorting, so each entry keeps its
    // byte once the order changes.
    std::array<CodePointToByte, 128> table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        table[i] = {kHighHalf[i], static_cast<unsigned char>(0x80 + i)};
    }
    // The sort is what makes the lower_bound search in ToCodePage valid.
    std::sort(table.begin(), table.end());
    return table;
}();

} // namespace

// The branch is chosen by range. For example, 0xE9 is below 0x800, so it takes two bytes: 0xC0 |
// (0xE9 >> 6) = 0xC3, then 0x80 | (0xE9 & 0x3F) = 0xA9.
void AppendUtf8(std::string& out, char32_t codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

char ToCodePage(char32_t codePoint) {
    if (codePoint < 0x80) {
        return static_cast<char>(codePoint);
    }
    // lower_bound returns the first entry not below the code point. Only an exact match yields a
    // byte. Code points above 0xFFFF never equal a char16_t entry, so they become '?'.
    const auto found = std::lower_bound(
        kByCodePoint.begin(), kByCodePoint.end(), codePoint,
        [](const CodePointToByte& entry, char32_t value) { return entry.first < value; });
    return found != kByCodePoint.end() && found->first == codePoint
               ? static_cast<char>(found->second)
               : '?';
}

std::pair<char32_t, std::size_t> DecodeUtf8(std::string_view text) {
    // Reads text[0] unchecked, so callers pass non-empty text; Utf8ToCp1251 calls it only while
    // its text is not empty.
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    char32_t codePoint = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        return {lead, 1};
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        codePoint = lead & 0x1Fu;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        codePoint = lead & 0x0Fu;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        codePoint = lead & 0x07u;
        minimum = 0x10000;
    } else {
        // A lead byte that is a continuation byte (0x80–0xBF) or 0xF8 and above starts no
        // sequence.
        return {0, 0};
    }
    if (text.size() < length) {
        return {0, 0};
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80) {
            return {0, 0};
        }
        codePoint = (codePoint << 6) | (next & 0x3Fu);
    }
    // The minimum rejects overlong forms. For example, C0 80 decodes to 0, which is below the
    // two-byte minimum 0x80. Leads 0xF5–0xF7 give values above 0x10FFFF and are rejected too.
    if (codePoint < minimum || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return {0, 0};
    }
    return {codePoint, length};
}

bool InCodePage(char32_t codePoint) {
    // '?' is below 0x80, so ToCodePage returns '?' for it as a real byte; that case is checked
    // first so '?' counts as held.
    return codePoint == '?' || ToCodePage(codePoint) != '?';
}

std::string Cp1251ToUtf8(std::string_view bytes) {
    std::string text;
    // Each byte turns into one to three UTF-8 bytes, so the input size is a lower bound for the
    // reservation.
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        AppendUtf8(text, code < 0x80 ? code : kHighHalf[code - 0x80u]);
    }
    return text;
}

std::string Utf8ToCp1251(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    while (!text.empty()) {
        const auto [codePoint, length] = DecodeUtf8(text);
        bytes += length == 0 ? '?' : ToCodePage(codePoint);
        // A malformed sequence advances one byte, so the following bytes are read again. "\xC3("
        // gives '?' for 0xC3, then '(' itself.
        text.remove_prefix(std::max<std::size_t>(length, 1));
    }
    return bytes;
}

} // namespace vexa
