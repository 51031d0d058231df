#pragma once

#include "diagram.h"
#include "painter.h"

#include <span>
#include <vector>

namespace vexa {

class ValueLabels;
class PagePlaces;

// A block's place on the page in pixels at the page's zoom.
PixelRect BlockPixelRect(const TCustomDiagramBlock& block, int zoom);
// Where a pin of the block sits inside `rect`.
PixelPoint PinPixel(const TLinkPoint& pin, const PixelRect& rect);

// What the page draws for each pin after the block has drawn itself: the marker, the stub into
// the block, the name and, while simulating, the value; in regular style with the size and
// colour of the font the block's drawing left. A value goes below its pin's run, or above it
// where `values` placed it so.
void DrawPins(Painter& painter, const TCustomDiagramBlock& block, const PixelRect& rect,
              const ValueLabels* values = nullptr);

// The box around a link's route in pixels at the zoom.
PixelRect LinkPixelBounds(const TDiagramSideLine& link, int zoom);
// The points a link is drawn through at a zoom: an attached end exactly on its pin's marker.
std::vector<PixelPoint> LinkPixels(const TDiagramSideLine& link, int zoom);

// A link: its route in its pen, a dot on each junction with its net's other links, the end marks
// it carries, and handles while selected.
void DrawLink(Painter& painter, const TDiagramSideLine& link, int zoom,
              std::span<const PixelPoint> junctions = {});

// The mark over a block whose value on the controller parted from the simulation's.
inline constexpr Color kControllerMarkFill = 0xFFA500;
inline constexpr Color kControllerMarkOutline = 0x8B4513;

// The mark beside the pin of a block whose address is forced.
inline constexpr Color kForceMarkFill = 0xD00000;

// One block as the page draws it: its body, then its pins, its handles while selected and, while
// simulating, the mark of a value the controller computes otherwise and the mark of a force. False
// when the block fitted its width to its text on the way: its links are rerouted then, or, given
// `fitted`, the block is added to it for the caller to reroute all such at once.
bool DrawBlock(Painter& painter, TatDiagram& page, TCustomDiagramBlock& block,
               const ValueLabels* values = nullptr,
               std::vector<const TCustomDiagramBlock*>* fitted = nullptr);

// How far a block's drawing may reach at a zoom: its rectangle with the labels, titles, pin names
// and marks that stand around it.
PixelRect BlockReach(const TCustomDiagramBlock& block, int zoom);
// How far a link's drawing stands out of its route on each side: its pen, end marks and handles.
int LinkReach(const TDiagramSideLine& link);

// The steps before drawing for every block of the page, in block-list order; false when a block
// was put back from a negative position, which moved its links.
bool StepsBeforeDrawing(TatDiagram& page, bool symbolSwitch);

// Some of a page's links and blocks, each list in drawing order.
struct PageItems {
    std::vector<std::size_t> links;
    std::vector<std::size_t> blocks;
};

// The given links, then the given blocks, without the steps before drawing; false as DrawBlock.
// The junction dots and the places of the values at the pins are worked out for the page unless
// `places` gives them.
bool DrawItems(Painter& painter, TatDiagram& page, const PageItems& items,
               const PagePlaces* places = nullptr);

// The whole page at its zoom: links first, then the blocks in drawing order, each after the steps
// that run before a block is drawn (symbols, execution order, no negative position). While
// simulating, a block whose value on the controller parted from the simulation's carries a
// warning sign above its top right corner. With
// `area` (pixels at the page's zoom) only the links and blocks that may reach into it are drawn:
// a partial repaint. The steps before drawing still run for every block, but blocks outside
// the area do not measure themselves, so a repaint after a change of texts covers the page.
// False when a block fitted its size to its text or was put back from a negative position on the
// way: its links, drawn before it, were drawn to where its pins had been, and the next drawing
// shows them right.
bool DrawPage(Painter& painter, TatDiagram& page, bool symbolSwitch,
              const PixelRect* area = nullptr);

} // namespace vexa
