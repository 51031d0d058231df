#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vexa {

// Case rules of addresses and names: only the letters a to z change case.
constexpr char UpperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
std::string ToUpperAscii(std::string_view text);
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

// A map keyed by text that is looked up with a std::string_view, making no std::string to ask.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
        return std::hash<std::string_view>{}(text);
    }
};
template <class Value>
using TextMap = std::unordered_map<std::string, Value, TextHash, std::equal_to<>>;

} // namespace vexa
