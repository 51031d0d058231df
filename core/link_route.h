#pragma once

#include "diagram.h"
#include "geometry.h"

#include <vector>

namespace vexa {

// One end of a link: where its pin is, which side of its block the pin faces, and the block.
struct RouteEnd {
    Point pin;
    PinOrientation side; // aoLeft: the pin faces left (inputs); aoRight: it faces right (outputs)
    Rect block;
};

// The middle points of a right-angled route from the source pin to the target pin (the pins
// themselves not included). The route runs at least 10 units straight out of each pin on the
// side it faces before it bends, and keeps out of both blocks whenever some route can.
std::vector<Point> RouteLink(const RouteEnd& source, const RouteEnd& target);

// The plain shape between the pins a link's ends are attached to, with no regard to the rest
// of the page (link_router.h routes among it); a link with a free end keeps its points.
void RouteBetweenBlocks(TDiagramSideLine& link);

// The route handles: a run between two route points (never one that starts at a pin) may be
// dragged across itself. The index of the run within `reach` units of `at` in the link's path
// (run k joins points k and k + 1 of Path()), or -1.
int MovableRunAt(const TDiagramSideLine& link, Point at, double reach);
// Puts the run at `to`: its height for a level run, its column for an upright one.
void MoveRun(TDiagramSideLine& link, int run, double to);

} // namespace vexa
