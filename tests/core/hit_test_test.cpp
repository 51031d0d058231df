#include "hit_test.h"

#include <gtest/gtest.h>

namespace vexa {
namespace {

// 40 by 40 with an output in the middle of its right edge and an input in the middle of its left.
TCustomDiagramBlock& Place(TatDiagram& page, double left, double top) {
    auto& block = page.AddBlock(std::make_unique<TCustomDiagramBlock>());
    block.Left = left;
    block.Top = top;
    block.Width = block.Height = 40;
    block.AddPin(PinOrientation::aoRight, 100, 50).AnchorIndex = 21;
    block.AddPin(PinOrientation::aoLeft, 0, 50).AnchorIndex = 11;
    return block;
}

TEST(HitTest, TopmostBlockPinWithinReachAndLinkAlongItsPath) {
    TatDiagram page;
    auto& below = Place(page, 0, 0);
    auto& above = Place(page, 20, 0); // drawn later, so on top where they overlap
    auto& far = Place(page, 200, 100);
    TDiagramSideLine& link = page.DrawLink(above, 0, far, 1);
    link.RoutePoints = {{130, 20}, {130, 120}};

    struct Case {
        Point at;
        TCustomDiagramBlock* block;
        std::optional<PinRef> pin;
        TDiagramSideLine* link;
    };
    const Case cases[] = {
        {{10, 10}, &below, std::nullopt, nullptr},
        {{30, 10}, &above, std::nullopt, nullptr},
        {{38, 24}, &above, PinRef{&below, 0}, nullptr},  // a pin on the edge below stays in reach
        {{63, 15}, nullptr, PinRef{&above, 0}, nullptr}, // 5 units off the pin, off the link
        {{66, 20}, nullptr, std::nullopt, &link},        // beyond reach of the pin, on the link
        {{132, 70}, nullptr, std::nullopt, &link},       // near the vertical run
        {{136, 70}, nullptr, std::nullopt, nullptr},
        {{197, 118}, nullptr, PinRef{&far, 1}, &link},
        {{500, 500}, nullptr, std::nullopt, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BlockAt(page, c.at), c.block) << c.at.X << "," << c.at.Y;
        EXPECT_EQ(PinNear(page, c.at), c.pin) << c.at.X << "," << c.at.Y;
        EXPECT_EQ(LinkNear(page, c.at), c.link) << c.at.X << "," << c.at.Y;
    }
}

} // namespace
} // namespace vexa
