#pragma once

#include "diagram.h"
#include "painter.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace vexa {

// Where the value at each pin of a running page is written: below its run next to the pin, as it
// always was, where that is free, else above it, else one or two values' widths further out, so
// a value keeps off the links, the blocks and the other values. Each value is placed as wide as
// six characters, so the places stay put while the values change.
class ValueLabels {
public:
    struct Place {
        bool above = false;
        int out = 0; // values' widths further from the pin
    };
    // `fontSize` is the size of the pins' font at the page's zoom.
    ValueLabels(const TatDiagram& page, int fontSize);
    Place At(const TLinkPoint& pin) const;
    // The box a place gives at a pin, for a value as wide as the widest placed.
    static PixelRect Box(PixelPoint pin, bool input, Place place, int fontSize);
    // Where a pin's value hangs from, and whether it ends there (an input's) or starts there: a
    // pin on the top edge, whose link comes down into it, has its value start just right of it.
    struct Anchor {
        PixelPoint at;
        bool input;
    };
    static Anchor AnchorOf(const TLinkPoint& pin, PixelPoint at);

private:
    class Places;
    std::unordered_map<const TLinkPoint*, Place> places_;
};

// The box a value of `characters` characters takes at a pin, below or above its run.
PixelRect ValueBox(PixelPoint pin, bool input, bool above, int characters, int fontSize);

} // namespace vexa
