#pragma once

#include "diagram.h"

#include <span>

namespace vexa {

// Routing of a page's links: right-angled runs that leave an output pin the way it faces and
// enter an input pin from its side, keep off every block body (and, where there is room, a
// clearance round it), prefer few bends and a short run, and do not run along another net's
// run. The links of one output share their first part: a later one branches off the runs of
// those already routed. A search on the snap grid over the page finds each route.

// Routes the links anew among the page's blocks and its other links, as they are now.
void RouteLinks(const TatDiagram& page, std::span<TDiagramSideLine* const> links);
// Every link of the page from scratch.
void RouteAllLinks(const TatDiagram& page);
// After the blocks moved (or their pins did): the links with an end on one of them, and the
// links not shaped by hand that now run through one of them.
void RerouteAround(const TatDiagram& page, std::span<const TCustomDiagramBlock* const> blocks);
void RerouteLinksOf(const TatDiagram& page, const TCustomDiagramBlock& block);

} // namespace vexa
