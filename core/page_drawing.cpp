/*
 * Draws a page at its zoom: links as polylines with junction dots and end marks, then blocks with
 * their pins, handles and simulation marks. Pins and link ends are placed from each block's zoomed
 * rectangle, so an attached link end meets its pin marker exactly. A block may widen itself while
 * it draws. Its links are then rerouted, either at once or collected and rerouted together after
 * all blocks are drawn, and the drawing reports that it is not settled. DrawPage and DrawItems can
 * limit drawing to an area or a set of items.
 */
#include "page_drawing.h"

#include "block_drawing.h"
#include "execution_order.h"
#include "link_router.h"
#include "page_places.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace vexa {

namespace {

// Selection handles and pin markers are the canvas's own: small squares of fixed size.
constexpr int kHandle = 3;
// How far a block's labels and pin names stand out of its rectangle at zoom 100.
constexpr double kBlockReach = 60.0;
// Half-sizes in pixels, fixed at every zoom: the pin marker and the square drawn at a link end.
constexpr int kMarker = 2;
constexpr int kEndMark = 3;
// The radius of the dot where links of one output part, at zoom 100.
constexpr double kJunctionDot = 3.0;

PixelPoint ToPixels(Point p, int zoom) {
    return {Zoomed(p.X, zoom), Zoomed(p.Y, zoom)};
}

// A filled square around centre, from half before it to half + 1 after it on each axis.
void Square(Painter& painter, PixelPoint centre, int half) {
    painter.Rectangle({centre.x - half, centre.y - half, centre.x + half + 1, centre.y + half + 1});
}

// Leaves the pen and brush set to black for whatever draws next.
void DrawHandles(Painter& painter, std::span<const PixelPoint> points) {
    painter.SetPen({Colors::Black, 1});
    painter.SetBrush({Colors::Black, true});
    for (PixelPoint p : points) {
        Square(painter, p, kHandle);
    }
}

// Eight handles: the corners and the edge midpoints, clockwise from the top left.
void DrawBlockHandles(Painter& painter, const PixelRect& r) {
    const int midX = (r.left + r.right) / 2;
    const int midY = (r.top + r.bottom) / 2;
    const PixelPoint handles[] = {{r.left, r.top},    {midX, r.top},       {r.right, r.top},
                                  {r.right, midY},    {r.right, r.bottom}, {midX, r.bottom},
                                  {r.left, r.bottom}, {r.left, midY}};
    DrawHandles(painter, handles);
}

// A warning sign beside the execution number over the block's top right corner: the controller
// computes this block's value otherwise than the simulation shows it.
void DrawControllerMark(Painter& painter, const PixelRect& r, int zoom) {
    // Sizes scale with zoom: the side is 12 at zoom 100. The base sits just above the block's top
    // edge, starting 2 to the right of its right edge, and the apex points up. The pen, brush and
    // font are restored afterwards, so the block's drawing state is kept for DrawPins and later
    // marks.
    const int side = Zoomed(12, zoom);
    const int left = r.right + Zoomed(2, zoom);
    const int bottom = r.top - Zoomed(1, zoom);
    const PixelPoint triangle[] = {
        {left, bottom}, {left + side, bottom}, {left + side / 2, bottom - side}};
    const Pen pen = painter.CurrentPen();
    const Brush brush = painter.CurrentBrush();
    const Font font = painter.CurrentFont();
    painter.SetPen({kControllerMarkOutline, 1});
    painter.SetBrush({kControllerMarkFill, true});
    painter.Polygon(triangle);
    // Font size is 7 at zoom 100, and never below 1: zoom 10 gives 0, which becomes 1.
    painter.SetFont({kBlockFontFamily, std::max(1, zoom * 7 / 100), true, Colors::Black});
    const int width = painter.TextWidth("!");
    painter.Text({left + side / 2 - width / 2, bottom - side + Zoomed(2, zoom)}, "!");
    painter.SetPen(pen);
    painter.SetBrush(brush);
    painter.SetFont(font);
}

// A small "F" over each pin of a block whose address a force holds.
void DrawForceMark(Painter& painter, const TCustomDiagramBlock& block, const PixelRect& rect,
                   int zoom) {
    // Each box is centred over its pin, side units tall, with its bottom 3 zoomed units above the
    // pin.
    const int side = Zoomed(10, zoom);
    const Pen pen = painter.CurrentPen();
    const Brush brush = painter.CurrentBrush();
    const Font font = painter.CurrentFont();
    painter.SetPen({kForceMarkFill, 1});
    painter.SetBrush({kForceMarkFill, true});
    painter.SetFont({kBlockFontFamily, std::max(1, zoom * 7 / 100), true, Colors::White});
    for (const TLinkPoint& pin : block.Pins()) {
        const PixelPoint at = PinPixel(pin, rect);
        const PixelRect box{at.x - side / 2, at.y - side - Zoomed(3, zoom), at.x + side / 2 + 1,
                            at.y - Zoomed(3, zoom)};
        painter.Rectangle(box);
        const int width = painter.TextWidth("F");
        painter.Text({box.left + (box.Width() - width) / 2, box.top}, "F");
    }
    painter.SetPen(pen);
    painter.SetBrush(brush);
    painter.SetFont(font);
}

} // namespace

// Right and bottom come from the zoomed left plus the zoomed width, so a block's pixel size does
// not depend on where it stands.
PixelRect BlockPixelRect(const TCustomDiagramBlock& block, int zoom) {
    const int left = Zoomed(block.Left, zoom);
    const int top = Zoomed(block.Top, zoom);
    return {left, top, left + Zoomed(block.Width, zoom), top + Zoomed(block.Height, zoom)};
}

// OrX and OrY are percentages of the rectangle. OrX 50 in a rect 80 wide lands 40 pixels from its
// left edge.
PixelPoint PinPixel(const TLinkPoint& pin, const PixelRect& rect) {
    return {rect.left + static_cast<int>(std::lrint(rect.Width() * pin.OrX / 100.0)),
            rect.top + static_cast<int>(std::lrint(rect.Height() * pin.OrY / 100.0))};
}

// The current font's size sets the stem length and the text offsets. Only boldness is changed.
void DrawPins(Painter& painter, const TCustomDiagramBlock& block, const PixelRect& rect,
              const ValueLabels* values) {
    Font font = painter.CurrentFont();
    font.bold = false;
    painter.SetFont(font);
    const int size = font.size;
    for (const TLinkPoint& pin : block.Pins()) {
        const PixelPoint at = PinPixel(pin, rect);
        const bool left = pin.Orientation == PinOrientation::aoLeft;
        painter.SetPen({Colors::Blue, 1});
        painter.SetBrush({Colors::Blue, true});
        Square(painter, at, kMarker);
        // A pin on the top edge (the pen's) hangs its stem down into the block; the others
        // reach in from their side.
        const bool onTop = pin.OnTop();
        painter.Line(at, onTop  ? PixelPoint{at.x, at.y + size}
                         : left ? PixelPoint{at.x + size, at.y}
                                : PixelPoint{at.x - size, at.y});
        if (pin.AnchorNameVisible) {
            // A left pin's name stands past the end of its stem. A right pin's name starts 5 font
            // sizes to the left of the pin.
            const int x = left ? at.x + size + 6 : at.x - 5 * size;
            painter.Text({x, at.y - size + 3}, pin.AnchorName);
        }
        // Values are drawn only while the block's run mode is 1 and the pin has a value. Without
        // `values`, the default place is used, anchored at the pin itself.
        if (block.RunMode == 1 && !pin.AnchorValue.IsEmpty()) {
            const std::string text = PinValueText(pin.AnchorValue);
            const ValueLabels::Place place =
                values != nullptr ? values->At(pin) : ValueLabels::Place{};
            const ValueLabels::Anchor anchor =
                values != nullptr ? ValueLabels::AnchorOf(pin, at) : ValueLabels::Anchor{at, left};
            const PixelRect box = ValueLabels::Box(anchor.at, anchor.input, place, size);
            // An input's value ends at its place's right edge, near its pin.
            const double width = static_cast<double>(text.size()) * size / 1.5;
            const int x = anchor.input ? box.right - static_cast<int>(std::lrint(width)) : box.left;
            painter.Text({x, box.top}, text);
        }
    }
}

// The link's points in pixels. An attached end is exactly where its pin is drawn (the pin rounds
// the block's zoomed rectangle, not its own position), and the run next to it moves along, so
// an upright or level first and last run stays so.
std::vector<PixelPoint> LinkPixels(const TDiagramSideLine& link, int zoom) {
    // Rounding the pin from the zoomed block rectangle can shift an end by a pixel from its zoomed
    // point. The neighbour follows on the axis it shared with the end. Example: end (100, 50),
    // neighbour (100, 80), pin drawn at (101, 50) moves the neighbour to (101, 80), keeping the
    // run upright.
    std::vector<PixelPoint> points;
    for (const Point& p : link.Path()) {
        points.push_back(ToPixels(p, zoom));
    }
    const auto meetPin = [&](LinkSide side, std::size_t end, std::size_t next) {
        const LinkEnd& attached = link.End(side);
        const TLinkPoint* pin =
            attached.Anchor != nullptr ? attached.Anchor->PinAt(attached.AnchorIndex) : nullptr;
        if (pin == nullptr) {
            return;
        }
        const PixelPoint at = PinPixel(*pin, BlockPixelRect(*attached.Anchor, zoom));
        PixelPoint& neighbour = points[next];
        if (neighbour.x == points[end].x) {
            neighbour.x = at.x;
        }
        if (neighbour.y == points[end].y) {
            neighbour.y = at.y;
        }
        points[end] = at;
    };
    // A two-point link has no middle point to carry along, so each end is passed as its own
    // neighbour and only the end moves.
    if (points.size() > 2) {
        meetPin(LinkSide::Source, 0, 1);
        meetPin(LinkSide::Target, points.size() - 1, points.size() - 2);
    } else {
        meetPin(LinkSide::Source, 0, 0);
        meetPin(LinkSide::Target, 1, 1);
    }
    return points;
}

// Junction dots are filled in the link's pen colour, with a radius of at least 2 pixels. Handles
// go on every point of the drawn route.
void DrawLink(Painter& painter, const TDiagramSideLine& link, int zoom,
              std::span<const PixelPoint> junctions) {
    const std::vector<PixelPoint> points = LinkPixels(link, zoom);
    painter.SetPen({link.PenColor, link.PenWidth});
    painter.Polyline(points);
    painter.SetBrush({link.PenColor, true});
    const int dot = std::max(2, Zoomed(kJunctionDot, zoom));
    for (const PixelPoint p : junctions) {
        painter.Ellipse({p.x - dot, p.y - dot, p.x + dot + 1, p.y + dot + 1});
    }
    if (link.SourceArrow == ArrowShape::asRectangle) {
        Square(painter, points.front(), kEndMark);
    }
    if (link.TargetArrow == ArrowShape::asRectangle) {
        Square(painter, points.back(), kEndMark);
    }
    if (link.Selected) {
        DrawHandles(painter, points);
    }
}

// Starts from an inverted box, so the first point sets all four edges.
PixelRect LinkPixelBounds(const TDiagramSideLine& link, int zoom) {
    PixelRect bounds{std::numeric_limits<int>::max(), std::numeric_limits<int>::max(),
                     std::numeric_limits<int>::min(), std::numeric_limits<int>::min()};
    for (const PixelPoint p : LinkPixels(link, zoom)) {
        bounds = {std::min(bounds.left, p.x), std::min(bounds.top, p.y),
                  std::max(bounds.right, p.x), std::max(bounds.bottom, p.y)};
    }
    return bounds;
}

// Width is compared before and after Draw because drawing may fit the block to its text. The pixel
// rect is therefore taken again after Draw, so the pins and handles follow the new width.
bool DrawBlock(Painter& painter, TatDiagram& page, TCustomDiagramBlock& block,
               const ValueLabels* values, std::vector<const TCustomDiagramBlock*>* fitted) {
    const int zoom = page.Zoom;
    const double width = block.Width;
    block.Draw(painter, BlockPixelRect(block, zoom), zoom);
    // An address block fits its width to its text, which moves its output pin.
    const bool widened = block.Width != width;
    if (widened && fitted != nullptr) {
        fitted->push_back(&block);
    } else if (widened) {
        RerouteLinksOf(page, block);
    }
    const PixelRect rect = BlockPixelRect(block, zoom);
    DrawPins(painter, block, rect, values);
    if (block.Selected) {
        DrawBlockHandles(painter, rect);
    }
    if (!block.ControllerDifference.empty() && page.RunMode() == 1) {
        DrawControllerMark(painter, rect, zoom);
    }
    if (page.RunMode() == 1 && block.Forced()) {
        DrawForceMark(painter, block, rect, zoom);
    }
    return !widened;
}

// The reach is 60 at zoom 100 and scales with zoom.
PixelRect BlockReach(const TCustomDiagramBlock& block, int zoom) {
    const int reach = Zoomed(kBlockReach, zoom);
    const PixelRect r = BlockPixelRect(block, zoom);
    return {r.left - reach, r.top - reach, r.right + reach, r.bottom + reach};
}

// The handle's half-size plus the pen width, with 4 pixels to spare.
int LinkReach(const TDiagramSideLine& link) {
    return kHandle + 4 + link.PenWidth;
}

// before.Block is called ahead of the && on purpose, so the steps run for every block even after
// one has unsettled the page.
bool StepsBeforeDrawing(TatDiagram& page, bool symbolSwitch) {
    BeforeDrawing before(page);
    bool settled = true;
    for (std::size_t i = 0; i < page.BlockCount(); ++i) {
        settled = !before.Block(page.Block(i), symbolSwitch) && settled;
    }
    return settled;
}

PagePlaces::PagePlaces(const TatDiagram& page)
    : junctions(page, page.Zoom), values(page, BlockFontSize(page.Zoom)) {}

// placed keeps the places worked out here alive until the function returns. DrawBlock comes before
// the &&, so every listed block is drawn. An empty fitted list reroutes nothing.
bool DrawItems(Painter& painter, TatDiagram& page, const PageItems& items,
               const PagePlaces* places) {
    std::optional<PagePlaces> placed;
    if (places == nullptr) {
        places = &placed.emplace(page);
    }
    for (const std::size_t i : items.links) {
        DrawLink(painter, page.Link(i), page.Zoom, places->junctions.On(i));
    }
    bool settled = true;
    std::vector<const TCustomDiagramBlock*> fitted;
    for (const std::size_t i : items.blocks) {
        settled = DrawBlock(painter, page, page.Block(i), &places->values, &fitted) && settled;
    }
    RerouteAround(page, fitted);
    return settled;
}

// An item is drawn if its box touches the area, edges included. Link boxes are widened by
// LinkReach so pens, end marks and handles are not clipped.
bool DrawPage(Painter& painter, TatDiagram& page, bool symbolSwitch, const PixelRect* area) {
    const int zoom = page.Zoom;
    const auto reaches = [area](PixelRect r) {
        return area == nullptr || (r.left <= area->right && r.right >= area->left &&
                                   r.top <= area->bottom && r.bottom >= area->top);
    };
    const Junctions junctions(page, zoom);
    for (std::size_t i = 0; i < page.LinkCount(); ++i) {
        const TDiagramSideLine& link = page.Link(i);
        const int reach = LinkReach(link);
        const PixelRect bounds = LinkPixelBounds(link, zoom);
        if (reaches({bounds.left - reach, bounds.top - reach, bounds.right + reach,
                     bounds.bottom + reach})) {
            DrawLink(painter, link, zoom, junctions.On(i));
        }
    }
    BeforeDrawing before(page);
    const ValueLabels values(page, BlockFontSize(zoom));
    std::vector<const TCustomDiagramBlock*> fitted;
    bool settled = true;
    for (std::size_t i = 0; i < page.BlockCount(); ++i) {
        TCustomDiagramBlock& block = page.Block(i);
        // Links drawn before a block that is put back or fits its width went to its old pins.
        settled = !before.Block(block, symbolSwitch) && settled;
        if (reaches(BlockReach(block, zoom))) {
            settled = DrawBlock(painter, page, block, &values, &fitted) && settled;
        }
    }
    // The links of the blocks that fitted their widths, routed together.
    RerouteAround(page, fitted);
    return settled;
}

} // namespace vexa
