#pragma once

#include <cstdint>
#include <string_view>

namespace vexa {

// Where an input or output block's body sits, keeping a strip free for its pin.
enum class AddressBlockBody : std::uint8_t {
    Input,      // the strip on the right stays free for the output pin
    Output,     // the strip on the left stays free for the input pin
    LeadOutput, // the body starts at 20 % of the width and a drawn lead reaches the input pin
};

// What sets the drawings of the input and output blocks apart; everything else they draw alike.
struct AddressBlockLook {
    std::string_view label;
    AddressBlockBody body;
    // Letters measured after the shown text to size the block; none: 10 units per character,
    // whatever the zoom.
    std::string_view widthLetters;
    // The block keeps its usual width while the measure stays at or below this.
    int narrowLimit;
    int usualWidth;
    int textTopPercent;
    // The comment replaces the hint at every drawing.
    bool hintIsComment;
};

// The family, one row a class.
namespace looks {
using enum AddressBlockBody;
// clang-format off
//                                     label     body        letters  limit width top  hint
inline constexpr AddressBlockLook kTbIN  {"[Bool]", Input,      "WWW",   29,   30,   12, false};
inline constexpr AddressBlockLook kTbOUT {"[Bool]", Output,     "WWWWW", 59,   60,   15, false};
inline constexpr AddressBlockLook kTiIN  {"[Int]",  Input,      "WWW",   29,   30,   15, false};
inline constexpr AddressBlockLook kTwIN  {"[Word]", Input,      "WWW",   29,   30,   15, true};
inline constexpr AddressBlockLook kTrIN  {"[Real]", Input,      "WWW",   29,   30,   15, true};
inline constexpr AddressBlockLook kTiOUT {"[Int]",  Output,     "WWW",   59,   60,   15, false};
inline constexpr AddressBlockLook kTwOUT {"[Word]", LeadOutput, "",      58,   60,   17, true};
inline constexpr AddressBlockLook kTrOUT {"[Real]", LeadOutput, "",      58,   60,   17, true};
// clang-format on
} // namespace looks

} // namespace vexa
