/*
 * Decides whether two pins may be joined, and handles the page's link events so that an input pin
 * holds one link. A pin's type code lives in its AnchorIndex. TypesJoin compares the units digits
 * (type) and tens digits (direction) of those codes. The attach and detach handlers switch a pin's
 * LinkConstraint, which TatDiagram::AttachLinkEnd reads before it attaches anything.
 */
#include "connection_rules.h"

#include <vector>

namespace vexa {

namespace {

// For example, 11 and 21 join: same type 1, directions 1 and 2. 11 and 12 do not. 19 joins
// anything, even another input such as 12, because the any-type check skips the direction test.
bool TypesJoin(int a, int b) {
    const bool anyType = PinCode::Type(a) == PinCode::Any || PinCode::Type(b) == PinCode::Any;
    return anyType ||
           (PinCode::Type(a) == PinCode::Type(b) && PinCode::Direction(a) != PinCode::Direction(b));
}

} // namespace

LinkRefusal RefuseLink(const TLinkPoint& source, const TLinkPoint& target) {
    // The checks run in this order, so the reported refusal is the first one that applies.
    if (&source == &target) {
        return LinkRefusal::SamePin;
    }
    if (source.LinkConstraint != PinLinkConstraint::lcAll) {
        return LinkRefusal::SourceTaken;
    }
    if (target.LinkConstraint != PinLinkConstraint::lcAll) {
        return LinkRefusal::TargetTaken;
    }
    return TypesJoin(source.AnchorIndex, target.AnchorIndex) ? LinkRefusal::None
                                                             : LinkRefusal::TypesDiffer;
}

bool MayLink(const TLinkPoint& source, const TLinkPoint& target) {
    return RefuseLink(source, target) == LinkRefusal::None;
}

bool AcceptLink(TDiagramSideLine& link, const TLinkPoint* source, const TLinkPoint* target) {
    if (source == nullptr || target == nullptr) {
        return true;
    }
    const bool accept = TypesJoin(source->AnchorIndex, target->AnchorIndex);
    if (accept) {
        link.SourceArrow = ArrowShape::asNone;
        link.TargetArrow = ArrowShape::asNone;
    }
    return accept;
}

void LinkInserted(TDiagramSideLine& link) {
    // Links with one end free (as DrawLink leaves a refused target) stay unfixed.
    if (link.Source().Anchor != nullptr && link.Target().Anchor != nullptr) {
        link.FixedConnection = true;
    }
}

void LinkEndAttached(TLinkPoint& pin) {
    // Outputs keep lcAll and can feed any number of links. An input set to lcNone is refused by
    // AttachLinkEnd until LinkEndDetached restores lcAll.
    if (pin.IsInput()) {
        pin.LinkConstraint = PinLinkConstraint::lcNone;
    }
}

void LinkEndDetached(TLinkPoint& pin) {
    pin.LinkConstraint = PinLinkConstraint::lcAll;
}

// Deleting a link changes no other link's ends, so one walk finds what repeated walks from the
// first link would.
void RemoveDanglingLinks(TatDiagram& page) {
    // The links are collected first because DeleteLink erases from the list being indexed;
    // deleting inside the first loop would skip the link after each one deleted.
    std::vector<TDiagramSideLine*> dangling;
    for (std::size_t i = 0; i < page.LinkCount(); ++i) {
        TDiagramSideLine& link = page.Link(i);
        if (link.EndPin(LinkSide::Target) == nullptr || link.EndPin(LinkSide::Source) == nullptr) {
            dangling.push_back(&link);
        }
    }
    for (TDiagramSideLine* link : dangling) {
        page.DeleteLink(*link);
    }
}

} // namespace vexa
