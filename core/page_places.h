#pragma once

#include "junctions.h"
#include "value_labels.h"

namespace vexa {

// What a drawing of the page places with the whole page in view: the dots where a net's links
// part and where the values at the pins go. They change only with the page's geometry and run
// mode, so a view keeps them between paints.
class PagePlaces {
public:
    explicit PagePlaces(const TatDiagram& page);
    Junctions junctions;
    ValueLabels values;
};

} // namespace vexa
