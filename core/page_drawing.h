#pragma once

#include "diagram.h"
#include "painter.h"

namespace vexa {

// A block's place on the page in pixels at the page's zoom.
PixelRect BlockPixelRect(const TCustomDiagramBlock& block, int zoom);
// Where a pin of the block sits inside `rect`.
PixelPoint PinPixel(const TLinkPoint& pin, const PixelRect& rect);

// What the page draws for each pin after the block has drawn itself: the marker, the stub into
// the block, the name and, while simulating, the value; in regular style with the size and
// colour of the font the block's drawing left.
void DrawPins(Painter& painter, const TCustomDiagramBlock& block, const PixelRect& rect);

// A link: its route in its pen, the end marks it carries, and handles while selected.
void DrawLink(Painter& painter, const TDiagramSideLine& link, int zoom);

// The whole page at its zoom: links first, then the blocks in drawing order, each after the steps
// that run before a block is drawn (symbols, execution order, no negative position).
void DrawPage(Painter& painter, TatDiagram& page, bool symbolSwitch);

} // namespace vexa
