/*
 * Implements the blocks' pin storage, the geometry of link ends, and the page that owns blocks and
 * links. Blocks report pin changes to their page through owner_, which Adopt sets. Every
 * structural change calls Changed, so holders of pointers can compare Revision. Link ends attach
 * and detach only through AttachLinkEnd and DetachLinkEnd, which call the connection-rule handlers
 * that keep each pin's LinkConstraint in step with the links on it.
 */
#include "diagram.h"

#include "connection_rules.h"

#include <algorithm>

namespace vexa {

void TDiagramControl::SetEN(bool value) {
    if (value == en_) {
        return;
    }
    en_ = value;
    if (OnENChange) {
        OnENChange(*this);
    }
}

TLinkPoint& TCustomDiagramBlock::AddPin(PinOrientation orientation, double orX, double orY) {
    if (owner_ != nullptr) {
        owner_->Changed();
    }
    TLinkPoint& pin = pins_.emplace_back();
    // emplace_back may reallocate, so the cached pointer and count in TDiagramControl are
    // refreshed after every add. The revision bump tells holders of older pin pointers that they
    // may be stale.
    pinData_ = pins_.data();
    pinCount_ = static_cast<std::uint32_t>(pins_.size());
    pin.Orientation = orientation;
    pin.OrX = orX;
    pin.OrY = orY;
    return pin;
}

void TCustomDiagramBlock::RemovePinsFrom(std::size_t index) {
    if (index >= pins_.size()) {
        return;
    }
    if (owner_ != nullptr) {
        // Ends are detached while the pins still exist, so DetachLinkEnd can reset each pin's
        // constraint and leave the end at the pin's position.
        owner_->PinsRemoved(*this, index);
    }
    // Shrinking erases from the end without moving the kept pins, so pinData_ stays valid and only
    // the count changes.
    pins_.resize(index);
    pinCount_ = static_cast<std::uint32_t>(pins_.size());
}

Point TCustomDiagramBlock::PinPosition(int index) const {
    const TLinkPoint* pin = PinAt(index);
    if (pin == nullptr) {
        return {Left, Top};
    }
    // For example, Left 100, Width 40 and OrX 50 give x = 100 + 50 * 40 / 100 = 120. A missing pin
    // yields the block's top-left corner.
    return {Left + pin->OrX * Width / 100.0, Top + pin->OrY * Height / 100.0};
}

void TCustomDiagramBlock::Draw(Painter& painter, const PixelRect& rect, int) {
    painter.SetPen({Colors::Black, 1});
    painter.SetBrush({Colors::White, true});
    painter.Rectangle(rect);
}

void TCustomDiagramBlock::SetShowSymbol(bool value) {
    if (value == showSymbol_) {
        return;
    }
    showSymbol_ = value;
    SymbolChanged();
}

void TCustomDiagramBlock::Reset() {
    for (TLinkPoint& pin : pins_) {
        pin.AnchorValue = PinValue::ResetZero();
    }
}

void TDiagramSideLine::SetEndPosition(LinkSide side, Point position) {
    MutableEnd(side).Position = position;
}

TLinkPoint* TDiagramSideLine::EndPin(LinkSide side) const {
    const LinkEnd& end = End(side);
    return end.Anchor == nullptr ? nullptr : end.Anchor->PinAt(end.AnchorIndex);
}

Point TDiagramSideLine::EndPoint(LinkSide side) const {
    const LinkEnd& end = End(side);
    return end.Anchor != nullptr ? end.Anchor->PinPosition(end.AnchorIndex) : end.Position;
}

std::vector<Point> TDiagramSideLine::Path() const {
    std::vector<Point> path;
    path.reserve(RoutePoints.size() + 2);
    path.push_back(EndPoint(LinkSide::Source));
    path.insert(path.end(), RoutePoints.begin(), RoutePoints.end());
    path.push_back(EndPoint(LinkSide::Target));
    return path;
}

LinkSide TDiagramSideLine::DrivingSide() const {
    const TLinkPoint* source = EndPin(LinkSide::Source);
    const TLinkPoint* target = EndPin(LinkSide::Target);
    // The source drives unless only the target is an output. A link drawn from an input to an
    // output is driven by its target; with two outputs the source drives.
    const bool targetDrives =
        target != nullptr && target->IsOutput() && (source == nullptr || !source->IsOutput());
    return targetDrives ? LinkSide::Target : LinkSide::Source;
}

// Destroying a page raises no link events.
TatDiagram::~TatDiagram() = default;

void TatDiagram::SetFCName(const std::string& value) {
    if (value != fcName_) {
        fcName_ = value;
        if (OnChangeProperty) {
            OnChangeProperty(*this);
        }
    }
}

void TatDiagram::SetFCComment(const std::string& value) {
    if (value != fcComment_) {
        fcComment_ = value;
        if (OnChangeProperty) {
            OnChangeProperty(*this);
        }
    }
}

void TatDiagram::SetFCTypes(int value) {
    if (value != fcTypes_) {
        fcTypes_ = value;
        if (OnChangeProperty) {
            OnChangeProperty(*this);
        }
    }
}

void TatDiagram::StartInsert(const std::string& className) {
    // Any name other than the link class selects block insertion; the name is not checked.
    insertType_ = className == kLinkClassName ? InsertMode::Link : InsertMode::Block;
}

void TatDiagram::Clear() {
    // Links go first: their ends hold raw pointers to blocks, so no link outlives a block it
    // points at.
    links_.clear();
    blocks_.clear();
    insertType_ = InsertMode::None;
    Changed();
}

void TatDiagram::SetRunMode(int mode) {
    runMode_ = mode;
    for (const auto& block : blocks_) {
        block->RunMode = mode;
    }
}

void TatDiagram::Adopt(TCustomDiagramBlock& block) {
    block.owner_ = this;
    // Only a block entering run mode is reset and deselected. One that already has run mode 1
    // keeps its values.
    if (runMode_ == 1 && block.RunMode != 1) {
        block.RunMode = 1;
        block.Reset();
        block.Selected = false;
    }
    Changed();
}

void TatDiagram::PinsRemoved(TCustomDiagramBlock& block, std::size_t from) {
    for (const auto& link : links_) {
        for (LinkSide side : {LinkSide::Source, LinkSide::Target}) {
            const LinkEnd& end = link->End(side);
            // DeleteBlock passes 0, which frees every end on the block.
            if (end.Anchor == &block && end.AnchorIndex >= static_cast<int>(from)) {
                DetachLinkEnd(*link, side);
            }
        }
    }
    Changed();
}

void TatDiagram::DeleteBlock(TCustomDiagramBlock& block) {
    // Ends are freed while the block still exists, so they can read its pin positions.
    PinsRemoved(block, 0);
    std::erase_if(blocks_, [&](const auto& b) { return b.get() == &block; });
}

void TatDiagram::BringToFront(TCustomDiagramBlock& block) {
    const auto found = std::find_if(blocks_.begin(), blocks_.end(),
                                    [&](const auto& b) { return b.get() == &block; });
    if (found != blocks_.end()) {
        // Moves the block to the end of the list: with [A, B, C] and B, the list becomes [A, C,
        // B].
        std::rotate(found, found + 1, blocks_.end());
        Changed();
    }
}

void TatDiagram::SendToBack(TCustomDiagramBlock& block) {
    const auto found = std::find_if(blocks_.begin(), blocks_.end(),
                                    [&](const auto& b) { return b.get() == &block; });
    if (found != blocks_.end()) {
        // Moves the block to the start: with [A, B, C] and B, the list becomes [B, A, C].
        std::rotate(blocks_.begin(), found, found + 1);
        Changed();
    }
}

void TatDiagram::TakeContentsOf(TatDiagram& other) {
    for (auto& block : other.blocks_) {
        TCustomDiagramBlock& taken = *blocks_.emplace_back(std::move(block));
        // Adopt points the block's owner_ at this page, so later pin changes report here. Links
        // keep their Anchor pointers, which stay valid because only the unique_ptrs move, not the
        // blocks.
        Adopt(taken);
    }
    for (auto& link : other.links_) {
        links_.push_back(std::move(link));
    }
    other.blocks_.clear();
    other.links_.clear();
    other.Changed();
    Changed();
}

void TatDiagram::ReplaceContents(TatDiagram& other) {
    // Links are cleared before blocks, for the same reason as in Clear.
    links_.clear();
    blocks_.clear();
    TakeContentsOf(other);
}

TDiagramSideLine& TatDiagram::AddLink(std::unique_ptr<TDiagramSideLine> link) {
    Changed();
    return *links_.emplace_back(std::move(link));
}

void TatDiagram::DeleteLink(TDiagramSideLine& link) {
    // Detaching first puts the pins' constraints back to lcAll. Otherwise an input would go on
    // refusing new links after its link is gone.
    DetachLinkEnd(link, LinkSide::Source);
    DetachLinkEnd(link, LinkSide::Target);
    std::erase_if(links_, [&](const auto& l) { return l.get() == &link; });
    Changed();
}

bool TatDiagram::AttachLinkEnd(TDiagramSideLine& link, LinkSide side, TCustomDiagramBlock& block,
                               int pinIndex) {
    TLinkPoint* pin = block.PinAt(pinIndex);
    // An end already on an input pin cannot be attached to that same pin again, because the pin
    // then reads lcNone.
    if (pin == nullptr || pin->LinkConstraint == PinLinkConstraint::lcNone) {
        return false;
    }
    // The old pin is released before the end changes, so its constraint returns to lcAll.
    DetachLinkEnd(link, side);
    LinkEnd& end = link.MutableEnd(side);
    end.Anchor = &block;
    end.AnchorIndex = pinIndex;
    end.Position = block.PinPosition(pinIndex);
    LinkEndAttached(*pin);
    Changed();
    return true;
}

void TatDiagram::DetachLinkEnd(TDiagramSideLine& link, LinkSide side) {
    LinkEnd& end = link.MutableEnd(side);
    if (end.Anchor == nullptr) {
        return;
    }
    // The pin may already be gone (PinAt returns null); then there is no constraint to restore.
    if (TLinkPoint* pin = end.Anchor->PinAt(end.AnchorIndex)) {
        LinkEndDetached(*pin);
    }
    // A free end stays where its pin was.
    end.Position = end.Anchor->PinPosition(end.AnchorIndex);
    end.Anchor = nullptr;
    // -1 marks the end as free; EndPin returns null for it.
    end.AnchorIndex = -1;
    Changed();
}

TDiagramSideLine& TatDiagram::DrawLink(TCustomDiagramBlock& sourceBlock, int sourcePin,
                                       TCustomDiagramBlock& targetBlock, int targetPin) {
    TDiagramSideLine& link = AddLink(std::make_unique<TDiagramSideLine>());
    // Both ends get a position first, so an end left free still has a place to draw.
    link.SetEndPosition(LinkSide::Source, sourceBlock.PinPosition(sourcePin));
    link.SetEndPosition(LinkSide::Target, targetBlock.PinPosition(targetPin));
    // The target attaches only when the source attached and the types join. For example, output 21
    // to input 12 fails on type, so the target stays free at the target pin's position.
    if (AttachLinkEnd(link, LinkSide::Source, sourceBlock, sourcePin) &&
        AcceptLink(link, sourceBlock.PinAt(sourcePin), targetBlock.PinAt(targetPin))) {
        AttachLinkEnd(link, LinkSide::Target, targetBlock, targetPin);
    }
    LinkInserted(link);
    return link;
}

} // namespace vexa
