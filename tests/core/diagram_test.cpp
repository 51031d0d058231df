/*
 * Tests the function page's properties, insert mode and zoom, and the block's EN flag, symbol
 * switch, reset and pin placement; each setter is expected to raise its event or callback only
 * when the value actually changes.
 */
#include "diagram.h"

#include <gtest/gtest.h>

namespace vexa {
namespace {

TEST(FunctionPage, PropertyEventsOnlyOnRealChange) {
    TatDiagram page;
    EXPECT_EQ(page.FCName(), "FC1");
    EXPECT_EQ(page.FCTypes(), FreeCycle);
    int events = 0;
    page.OnChangeProperty = [&](TatDiagram&) { ++events; };

    // No event, so 0 is the value FreeCycle already holds.
    page.SetFCTypes(0);
    EXPECT_EQ(events, 0);
    page.SetFCTypes(2);
    EXPECT_EQ(events, 1);
    page.SetFCName("FC1");
    page.SetFCComment("");
    EXPECT_EQ(events, 1);
    page.SetFCName("MAIN");
    page.SetFCComment("pumps");
    EXPECT_EQ(events, 3);
    EXPECT_EQ(page.FCName(), "MAIN");
}

TEST(FunctionPage, InsertTypeFollowsTheInsertedClass) {
    TatDiagram page;
    page.StartInsert("TDiagramSideLine");
    EXPECT_EQ(page.InsertType(), InsertMode::Link);
    page.StartInsert("TbAND");
    EXPECT_EQ(page.InsertType(), InsertMode::Block);
    page.CancelInsert();
    EXPECT_EQ(page.InsertType(), InsertMode::None);
    page.StartInsert("TiADD");
    // Clear also ends a pending insert.
    page.Clear();
    EXPECT_EQ(page.InsertType(), InsertMode::None);
}

TEST(FunctionPage, ZoomStepsBetween40And400) {
    struct Case {
        int from;
        int in;
        int out;
    };
    // Each step is 20, and a limit stops a step only when the zoom already sits on it: 390 steps
    // in to 410, while 40 cannot step out.
    const Case cases[] = {{100, 120, 80}, {400, 400, 380}, {40, 60, 40}, {390, 410, 370}};
    for (const Case& c : cases) {
        TatDiagram page;
        page.Zoom = c.from;
        page.ZoomIn();
        EXPECT_EQ(page.Zoom, c.in) << c.from;
        page.Zoom = c.from;
        page.ZoomOut();
        EXPECT_EQ(page.Zoom, c.out) << c.from;
    }
}

TEST(DiagramControl, ENRaisesItsEventOnChangeOnly) {
    TCustomDiagramBlock block;
    block.AddPin(PinOrientation::aoLeft, 0, 50);
    int events = 0;
    block.OnENChange = [&](TDiagramControl& sender) {
        EXPECT_EQ(&sender, &block);
        ++events;
    };
    // EN starts false, so this call raises nothing.
    block.SetEN(false);
    EXPECT_EQ(events, 0);
    block.SetEN(true);
    block.SetEN(true);
    EXPECT_EQ(events, 1);
    EXPECT_TRUE(block.EN());
    EXPECT_EQ(block.Pins().size(), 1u); // a plain block keeps the flag only
}

class SymbolCountingBlock : public TCustomDiagramBlock {
public:
    int changes = 0;

protected:
    void SymbolChanged() override { ++changes; }
};

TEST(DiagramBlock, ShowSymbolCallsBackOnChange) {
    SymbolCountingBlock block;
    // The symbol starts hidden, so only the first true counts.
    block.SetShowSymbol(false);
    block.SetShowSymbol(true);
    block.SetShowSymbol(true);
    EXPECT_EQ(block.changes, 1);
}

TEST(DiagramBlock, ResetGivesEveryPinTheByteZero) {
    TCustomDiagramBlock block;
    block.AddPin(PinOrientation::aoLeft, 0, 50).AnchorValue = PinValue::Real(2.5);
    block.AddPin(PinOrientation::aoRight, 100, 50);
    ResetBlock(block);
    for (const TLinkPoint& pin : block.Pins()) {
        // Reset replaces even the Real 2.5 with the integer 0 of width U8.
        EXPECT_EQ(pin.AnchorValue, PinValue::Integer(0, IntWidth::U8));
    }
}

TEST(DiagramBlock, PinPositionFromPercent) {
    TCustomDiagramBlock block;
    block.Left = 100;
    block.Top = 40;
    block.Width = 90;
    block.Height = 60;
    block.AddPin(PinOrientation::aoRight, 100, 50);
    // Percent of the size from the corner: 100 + 90 * 100% = 190 and 40 + 60 * 50% = 70.
    EXPECT_EQ(block.PinPosition(0), (Point{190, 70}));
    // An index past the end or below zero gives nullptr rather than failing.
    EXPECT_EQ(block.PinAt(1), nullptr);
    EXPECT_EQ(block.PinAt(-1), nullptr);
}

} // namespace
} // namespace vexa
