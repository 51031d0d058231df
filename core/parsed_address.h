#pragma once

#include "address.h"

#include <string>
#include <string_view>

namespace vexa {

// An address text and what it parses to, parsed again only when the text changes: an input or
// output block executes every scan with the same text. A text whose parse throws is never kept,
// so it throws again at every use, as the text itself would.
template <class Parsed, Parsed (*Parse)(std::string_view)> class ParsedAddress {
public:
    const Parsed& Of(const std::string& text) {
        if (!known_ || !Same(text)) [[unlikely]] {
            Refresh(text);
        }
        return parsed_;
    }

private:
    // Apart from the check above, so that the check is inlined where a block reads its address.
    [[gnu::noinline]] void Refresh(const std::string& text) {
        parsed_ = Parse(text);
        text_ = text;
        known_ = true;
    }

    // Compared here rather than by the library's memcmp: an address is a few characters, and
    // the call would cost more than the comparison.
    bool Same(const std::string& text) const {
        if (text.size() != text_.size()) {
            return false;
        }
        for (std::size_t k = 0; k < text.size(); ++k) {
            if (text[k] != text_[k]) {
                return false;
            }
        }
        return true;
    }

    std::string text_;
    Parsed parsed_{};
    bool known_ = false;
};

using ParsedBitAddress = ParsedAddress<BitAddress, ParseBitAddress>;
using ParsedNumericAddress = ParsedAddress<NumericAddress, ParseNumericAddress>;
using ParsedRealAddress = ParsedAddress<RealAddress, ParseRealAddress>;

} // namespace vexa
