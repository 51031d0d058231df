#pragma once

#include "diagram.h"
#include "painter.h"

#include <span>
#include <vector>

namespace vexa {

// The points where the links of one output part, in pixels at the page's zoom: where three or
// more runs of one net meet. A crossing of two nets is no junction.
class Junctions {
public:
    Junctions(const TatDiagram& page, int zoom);
    // The junctions on the page's link `link` (each is on every link of its net that passes it).
    std::span<const PixelPoint> On(std::size_t link) const;

private:
    std::vector<std::vector<PixelPoint>> onLink_;
};

} // namespace vexa
