#pragma once

#include "diagram.h"

#include <cstdint>

namespace vexa {

// The key of a block's position: bands of 250 units from the top, then steps of 10 units from
// the left, each quotient truncated toward zero.
std::int64_t PositionKey(const TCustomDiagramBlock& block);

// Gives every block of the page a unique Tag from its position, in block-list order (a key taken
// by any other block, also by a later block's previous tag, moves on by one), then ranks the tags
// into OrderNumber. Returns whether any tag changed: a pass that changes none leaves the next
// pass nothing to change.
bool AssignExecutionOrder(TatDiagram& page);

// The last block in list order that carries the tag; null when none does.
TCustomDiagramBlock* BlockByTag(const TatDiagram& page, std::int64_t tag);

// What runs before each block of a page is drawn: the symbol switch reaches every block, the
// execution order is recomputed, and a negative position of the block is put back to 0 (a move:
// its links are routed anew, or they would keep a route a reopened file does not). A repaint
// thus runs one order pass per block; once a pass changes no tag and no block is put back, the
// passes still to come would change nothing, so they are skipped.
class BeforeDrawing {
public:
    explicit BeforeDrawing(TatDiagram& page) : page_(page) {}
    // True when the block was put back, which moved its links.
    bool Block(TCustomDiagramBlock& block, bool symbolSwitch);
    // The same without the symbol switch, for whoever needs the order without drawing.
    bool Block(TCustomDiagramBlock& block);

private:
    TatDiagram& page_;
    bool settled_ = false;
    bool symbolsSet_ = false;
};

// The order a repaint leaves: the steps before drawing for every block, in block-list order. The
// simulation start and code generation use it, so a page loaded with stale tags runs in the order
// its drawing shows.
void SettleExecutionOrder(TatDiagram& page);

} // namespace vexa
