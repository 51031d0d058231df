/*
 * Routes links as right-angled paths on a snapped lattice that covers the page. RouteLinks orders
 * the links to be routed so each net's links come together, shortest first. PageRouter then builds
 * the lattice over every block, records the current paths of all other links under their nets, and
 * routes the ordered links one at a time with SearchRoute. Each new route is recorded at once, so
 * later links of the same net can branch off it and other nets avoid it. When the search finds
 * nothing, the plain shape from RouteLink is used instead.
 */
#include "link_router.h"

#include "link_route.h"
#include "route_lattice.h"
#include "route_search.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace vexa {

namespace {

// The straight run out of a pin before the first bend.
constexpr double kStub = 10.0;
// The room kept round a block body where there is room, and above it, where its labels stand.
constexpr double kClearance = 10.0;
constexpr double kLabelBand = 20.0;
// How far beyond the page's blocks a route may go round them.
constexpr double kMargin = 60.0;

// Snaps down to the lattice grid; GridUp snaps up. PinOf uses both to round a stub away from its
// pin, so the stub never ends nearer than kStub.
double GridDown(double v) {
    return std::floor(v / RouteLattice::kGrid) * RouteLattice::kGrid;
}

double GridUp(double v) {
    return std::ceil(v / RouteLattice::kGrid) * RouteLattice::kGrid;
}

// Returns nullopt for an end with no pin, so callers skip free ends. A pin on the top edge leaves
// North, and other pins leave East or West by orientation. The stub is the first lattice point
// straight out of the pin: an East pin at X 103 on a grid of 10 gives GridUp(113) = 120. A North
// stub lies at a smaller Y, because up is toward smaller Y.
std::optional<RoutePin> PinOf(const TDiagramSideLine& link, LinkSide side) {
    const TLinkPoint* pin = link.EndPin(side);
    if (pin == nullptr) {
        return std::nullopt;
    }
    const LinkEnd& end = link.End(side);
    RoutePin routed;
    routed.pin = end.Anchor->PinPosition(end.AnchorIndex);
    routed.out = pin->OnTop()                                  ? Heading::North
                 : pin->Orientation == PinOrientation::aoRight ? Heading::East
                                                               : Heading::West;
    switch (routed.out) {
    case Heading::East:
        routed.stub = {GridUp(routed.pin.X + kStub), routed.pin.Y};
        break;
    case Heading::West:
        routed.stub = {GridDown(routed.pin.X - kStub), routed.pin.Y};
        break;
    default:
        routed.stub = {routed.pin.X, GridDown(routed.pin.Y - kStub)};
        break;
    }
    routed.block = end.Anchor->Bounds();
    return routed;
}

// A net: the output pin its links start from.
using NetKey = std::pair<const TCustomDiagramBlock*, int>;

// A net is keyed by the driving end's block and pin index, whichever side of the link drives.
NetKey NetOf(const TDiagramSideLine& link) {
    const LinkEnd& driver = link.End(link.DrivingSide());
    return {driver.Anchor, driver.AnchorIndex};
}

// The link's points from its driving pin to its other end.
std::vector<Point> DriverPath(const TDiagramSideLine& link) {
    // Reversed when the target drives, so the path always starts at the driving pin, as paths_ and
    // SearchRoute expect.
    std::vector<Point> path = link.Path();
    if (link.DrivingSide() == LinkSide::Target) {
        std::reverse(path.begin(), path.end());
    }
    return path;
}

// The smallest rectangle holding both r and p.
Rect Grow(Rect r, Point p) {
    return {std::min(r.Left, p.X), std::min(r.Top, p.Y), std::max(r.Right, p.X),
            std::max(r.Bottom, p.Y)};
}

// The lattice's area is the box around every block and every link point, widened by kMargin on
// each side. Top pins add their X as a column and side pins add their Y as a row, so the lattice
// has a line through each pin. Every block body is then marked with its clearance and label band.
RouteLattice LatticeOver(const TatDiagram& page) {
    std::optional<Rect> area;
    const auto take = [&](Point p) { area = area ? Grow(*area, p) : Rect{p.X, p.Y, p.X, p.Y}; };
    std::vector<double> columns;
    std::vector<double> rows;
    for (std::size_t i = 0; i < page.BlockCount(); ++i) {
        const Rect bounds = page.Block(i).Bounds();
        take({bounds.Left, bounds.Top});
        take({bounds.Right, bounds.Bottom});
    }
    for (std::size_t i = 0; i < page.LinkCount(); ++i) {
        const TDiagramSideLine& link = page.Link(i);
        for (const LinkSide side : {LinkSide::Source, LinkSide::Target}) {
            if (const std::optional<RoutePin> pin = PinOf(link, side)) {
                (pin->out == Heading::North ? columns : rows)
                    .push_back(pin->out == Heading::North ? pin->pin.X : pin->pin.Y);
            }
        }
        for (const Point& p : link.Path()) {
            take(p);
        }
    }
    // A page with no blocks and no link points leaves the area unset, and the lattice is built
    // around a default Rect.
    const Rect r = area.value_or(Rect{});
    RouteLattice lattice({r.Left - kMargin, r.Top - kMargin, r.Right + kMargin, r.Bottom + kMargin},
                         std::move(columns), std::move(rows));
    for (std::size_t i = 0; i < page.BlockCount(); ++i) {
        lattice.AddBody(page.Block(i).Bounds(), kClearance, kLabelBand);
    }
    return lattice;
}

// The routes of a page being worked out: the lattice with the runs of every link not being
// routed, and the routes of each net so far.
class PageRouter {
public:
    // Only the links outside `routed` are recorded here, so the old paths of the links about to be
    // rerouted block nothing. The std::find makes this a scan of `routed` for each page link.
    PageRouter(const TatDiagram& page, std::span<TDiagramSideLine* const> routed)
        : lattice_(LatticeOver(page)) {
        for (std::size_t i = 0; i < page.LinkCount(); ++i) {
            const TDiagramSideLine& link = page.Link(i);
            if (std::find(routed.begin(), routed.end(), &link) == routed.end()) {
                Record(NetId(link), DriverPath(link));
            }
        }
    }

    // A link with a free end is left as it is. The search is given the net's earlier paths so it
    // can branch off them.
    void Route(TDiagramSideLine& link) {
        const LinkSide driverSide = link.DrivingSide();
        const LinkSide loadSide =
            driverSide == LinkSide::Source ? LinkSide::Target : LinkSide::Source;
        const std::optional<RoutePin> driver = PinOf(link, driverSide);
        const std::optional<RoutePin> load = PinOf(link, loadSide);
        if (!driver || !load) {
            return;
        }
        const std::uint32_t net = NetId(link);
        std::vector<Point> path =
            SearchRoute(lattice_, *driver, *load, net, paths_[net]).value_or(std::vector<Point>{});
        if (path.empty()) {
            // Blocks piled on one another leave no way on the lattice: the plain shape.
            path.push_back(driver->pin);
            for (const Point& p : RouteLink({driver->pin, Facing(driver->out), driver->block},
                                            {load->pin, Facing(load->out), load->block})) {
                path.push_back(p);
            }
            path.push_back(load->pin);
        }
        // Both pins are stripped, because RoutePoints holds only the middle points.
        std::vector<Point> middle(path.begin() + 1, path.end() - 1);
        // RoutePoints run from source to target, while path runs from the driver, so a
        // target-driven link needs its middle reversed.
        if (driverSide == LinkSide::Target) {
            std::reverse(middle.begin(), middle.end());
        }
        link.RoutePoints = std::move(middle);
        // Marks the route as machine-made, so RerouteAround may move it later when a block lands
        // on it.
        link.Shaped = false;
        Record(net, std::move(path));
    }

private:
    // RouteLink only knows left and right, so North is treated as facing right, like East.
    static PinOrientation Facing(Heading out) {
        return out == Heading::West ? PinOrientation::aoLeft : PinOrientation::aoRight;
    }

    // A link whose driving end is free gets a fresh id on every call, so it shares runs with no
    // other link. Otherwise the driver pin keeps one id, and new ids count up from 1.
    std::uint32_t NetId(const TDiagramSideLine& link) {
        if (link.EndPin(link.DrivingSide()) == nullptr) {
            return ++lastNet_;
        }
        // lastNet_ + 1 is only a proposal; lastNet_ advances only if the key was new.
        const auto [entry, added] = nets_.try_emplace(NetOf(link), lastNet_ + 1);
        if (added) {
            ++lastNet_;
        }
        return entry->second;
    }

    // The lattice copy makes other nets avoid the path. The paths_ copy lets the same net branch
    // off it.
    void Record(std::uint32_t net, std::vector<Point> path) {
        lattice_.AddRoute(path, net);
        paths_[net].push_back(std::move(path));
    }

    RouteLattice lattice_;
    std::map<NetKey, std::uint32_t> nets_;
    std::map<std::uint32_t, std::vector<std::vector<Point>>> paths_;
    std::uint32_t lastNet_ = 0;
};

// Manhattan distance between the two end points. Ends at (0, 0) and (30, 40) give 70.
double Span(const TDiagramSideLine& link) {
    const Point a = link.EndPoint(LinkSide::Source);
    const Point b = link.EndPoint(LinkSide::Target);
    return std::abs(a.X - b.X) + std::abs(a.Y - b.Y);
}

} // namespace

// first maps each net to the index of its first link. Example: links A (net 1), B (net 2) and C
// (net 1) give net 1 → 0 and net 2 → 1, so the order is A and C by span, then B. stable_sort keeps
// the given order between links of equal span. Every lookup in the comparator finds a key, since
// each link's net was entered.
void RouteLinks(const TatDiagram& page, std::span<TDiagramSideLine* const> links) {
    if (links.empty()) {
        return;
    }
    // A net's links one after another, the nearest end first, so the others branch off its
    // route; the nets in the order they first come.
    std::vector<TDiagramSideLine*> order(links.begin(), links.end());
    std::map<NetKey, std::size_t> first;
    for (std::size_t i = 0; i < order.size(); ++i) {
        first.try_emplace(NetOf(*order[i]), i);
    }
    std::stable_sort(order.begin(), order.end(), [&](TDiagramSideLine* a, TDiagramSideLine* b) {
        const std::size_t na = first[NetOf(*a)];
        const std::size_t nb = first[NetOf(*b)];
        return na != nb ? na < nb : Span(*a) < Span(*b);
    });
    // The router gets the whole order, so none of these links' current paths count as obstacles.
    PageRouter router(page, order);
    for (TDiagramSideLine* link : order) {
        router.Route(*link);
    }
}

void RouteAllLinks(const TatDiagram& page) {
    std::vector<TDiagramSideLine*> links;
    for (std::size_t i = 0; i < page.LinkCount(); ++i) {
        links.push_back(&page.Link(i));
    }
    RouteLinks(page, links);
}

// A link is taken if it has an end on one of the blocks, or if it is machine-made (not Shaped) and
// one of its runs enters a block's bounds. Hand-shaped links are only redone through their ends.
void RerouteAround(const TatDiagram& page, std::span<const TCustomDiagramBlock* const> blocks) {
    if (blocks.empty()) {
        return;
    }
    std::vector<TDiagramSideLine*> links;
    for (std::size_t i = 0; i < page.LinkCount(); ++i) {
        TDiagramSideLine& link = page.Link(i);
        const auto endOn = [&](const TCustomDiagramBlock* block) {
            return link.Source().Anchor == block || link.Target().Anchor == block;
        };
        const auto inTheWay = [&](const TCustomDiagramBlock* block) {
            // The path is rebuilt for each block tested.
            const std::vector<Point> path = link.Path();
            for (std::size_t k = 0; k + 1 < path.size(); ++k) {
                if (Enters(path[k], path[k + 1], block->Bounds())) {
                    return true;
                }
            }
            return false;
        };
        if (std::any_of(blocks.begin(), blocks.end(), endOn) ||
            (!link.Shaped && std::any_of(blocks.begin(), blocks.end(), inTheWay))) {
            links.push_back(&link);
        }
    }
    RouteLinks(page, links);
}

// A one-element array passed as the span.
void RerouteLinksOf(const TatDiagram& page, const TCustomDiagramBlock& block) {
    const TCustomDiagramBlock* blocks[] = {&block};
    RerouteAround(page, blocks);
}

} // namespace vexa
