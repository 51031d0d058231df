#pragma once

#include "diagram.h"

#include <memory>

namespace vexa::test {

// A block with one output on the right and one input on the left, 30 units below the top: the
// page drawing's tests need no block of the library.
class TwoPinBlock : public TCustomDiagramBlock {
public:
    TwoPinBlock() {
        Width = 40;
        Height = 60;
        AddPin(PinOrientation::aoRight, 100, 50).AnchorIndex = 21;
        AddPin(PinOrientation::aoLeft, 0, 50).AnchorIndex = 11;
    }
};

inline TwoPinBlock& Place(TatDiagram& page, double left, double top) {
    auto& block = page.AddBlock(std::make_unique<TwoPinBlock>());
    block.Left = left;
    block.Top = top;
    return block;
}

} // namespace vexa::test
