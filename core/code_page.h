#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace vexa {

// The Windows-1251 code page, in which files, the catalogue and the panel's display strings hold
// their text; the program keeps its text in UTF-8.
std::string Cp1251ToUtf8(std::string_view bytes);
// Characters the code page cannot hold become '?'.
std::string Utf8ToCp1251(std::string_view text);

// UTF-8 helpers shared by the text formats.
void AppendUtf8(std::string& out, char32_t codePoint);
// The character at the start of `text` and the bytes it takes; 0 bytes when the text does not
// start with valid UTF-8 (stray continuation, overlong form, surrogate, cut short).
std::pair<char32_t, std::size_t> DecodeUtf8(std::string_view text);
// The code page's byte of a character, '?' for one it cannot hold.
char ToCodePage(char32_t codePoint);
bool InCodePage(char32_t codePoint);

} // namespace vexa
