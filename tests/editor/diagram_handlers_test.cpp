/*
 * Tests DiagramHandlers, which turns key presses, pointer moves, presses, releases, double clicks
 * and menu commands into PageEditor actions on one page. The fixture builds a page named MAIN, an
 * editor over it, a fake clipboard and the handlers. Tests add blocks by class name, select some
 * of them and call a handler. The checks read block and link counts, clipboard text, the insert
 * mode, the undo history, the context menu state and the hint text. Many tests are tables of cases
 * that rebuild the page for each row, so no row depends on the one before.
 */
#include "address_blocks.h"
#include "block_test_support.h"
#include "diagram_handlers.h"
#include "gates.h"
#include "osc_pen.h"
#include "registry.h"
#include "timer.h"

#include <gtest/gtest.h>

namespace vexa {
namespace {

// Keeps the copied text in a public field, so tests can preset it and read it back directly.
class FakeClipboard : public Clipboard {
public:
    std::string text;
    void SetText(const std::string& value) override { text = value; }
    std::string Text() const override { return text; }
};

struct Handlers : ::testing::Test {
    // The members are built in the order they are declared, so the bench and page exist before the
    // editor uses them, and the editor and clipboard exist before the handlers.
    test::BlockBench bench;
    TatDiagram page;
    PageEditor editor{page, bench.environment, [] { return std::set<std::string>(); }};
    FakeClipboard clipboard;
    DiagramHandlers handlers{editor, clipboard};

    Handlers() { page.SetFCName("MAIN"); }

    // Builds the block through CreateBlock and names it by class and block count, so the first
    // TbIN on an empty page is "TbIN1".
    TCustomDiagramBlock& Add(std::string_view className, double left, double top) {
        auto& block = page.AddBlock(CreateBlock(className, bench.environment));
        block.Left = left;
        block.Top = top;
        block.Name = std::string(className) + std::to_string(page.BlockCount());
        return block;
    }
    // Clears the old selection first, so only the listed controls end up selected.
    void SelectOnly(std::initializer_list<TDiagramControl*> controls) {
        editor.ClearSelection();
        for (TDiagramControl* control : controls) {
            control->Selected = true;
        }
    }
};

TEST_F(Handlers, KeysWithTheirExactModifiers) {
    // The three flags go in the order the variable names use: Ctrl, Shift, Alt.
    const KeyModifiers none, ctrl{true, false, false}, ctrlShift{true, true, false},
        ctrlAlt{true, false, true}, shift{false, true, false};
    struct Case {
        const char* what;
        DiagramKey key;
        KeyModifiers modifiers;
        bool running;
        std::size_t blocksAfter;
        bool copied;
        InsertMode insertType;
    };
    const InsertMode idle = InsertMode::None, link = InsertMode::Link;
    const Case cases[] = {
        {"Ctrl+C copies", DiagramKey::C, ctrl, false, 2, true, idle},
        {"Ctrl+Alt+C does nothing", DiagramKey::C, ctrlAlt, false, 2, false, idle},
        {"C alone starts one link", DiagramKey::C, none, false, 2, false, link},
        {"Ctrl+X cuts", DiagramKey::X, ctrl, false, 1, true, idle},
        {"Del with Shift still deletes", DiagramKey::Delete, shift, false, 1, false, idle},
        {"Ctrl+Shift+Z with nothing to redo", DiagramKey::Z, ctrlShift, false, 2, false, idle},
        {"Ctrl+A selects", DiagramKey::A, ctrl, false, 2, false, idle},
        {"every key is ignored while simulating", DiagramKey::Delete, none, true, 2, false, idle},
    };
    // Each row starts from two blocks with only the TbIN selected. blocksAfter, copied and
    // insertType record what that key must leave behind.
    for (const Case& c : cases) {
        // Clearing the clipboard lets a non-empty text show that this key copied something.
        page.Clear();
        clipboard.text.clear();
        auto& in = Add("TbIN", 0, 0);
        Add("TbOUT", 100, 0);
        SelectOnly({&in});
        handlers.KeyPressed(c.key, c.modifiers, c.running);
        EXPECT_EQ(page.BlockCount(), c.blocksAfter) << c.what;
        EXPECT_EQ(!clipboard.text.empty(), c.copied) << c.what;
        EXPECT_EQ(page.InsertType(), c.insertType) << c.what;
    }

    // Ctrl+V pastes what Ctrl+C copied; Ctrl+Z takes it back; Esc ends an insertion.
    handlers.KeyPressed(DiagramKey::A, ctrl, false);
    handlers.KeyPressed(DiagramKey::C, ctrl, false);
    handlers.KeyPressed(DiagramKey::V, ctrl, false);
    EXPECT_EQ(page.BlockCount(), 4u);
    handlers.KeyPressed(DiagramKey::Z, ctrl, false);
    EXPECT_EQ(page.BlockCount(), 2u);
    // Ctrl+Shift+Z redoes the paste that Ctrl+Z took back.
    handlers.KeyPressed(DiagramKey::Z, ctrlShift, false);
    EXPECT_EQ(page.BlockCount(), 4u);
    ASSERT_TRUE(editor.StartInsert("TbAND", true));
    // Esc ends the insertion even with Ctrl and Alt held, unlike C, which does nothing with
    // Ctrl+Alt.
    handlers.KeyPressed(DiagramKey::Escape, ctrlAlt, false);
    EXPECT_EQ(page.InsertType(), InsertMode::None);
}

TEST_F(Handlers, AnyKeyRemovesLinksThatLostAPin) {
    auto& in = Add("TbIN", 0, 0);
    auto& out = Add("TbOUT", 100, 0);
    TDiagramSideLine& link = page.DrawLink(in, 0, out, 0);
    // Detaching the target end leaves a link that no longer has a pin at one end.
    page.DetachLinkEnd(link, LinkSide::Target);
    handlers.KeyPressed(DiagramKey::Other, {}, false);
    EXPECT_EQ(page.LinkCount(), 0u);
}

// The commands the keys and the Edit menu share: Copy and Cut need a selected block, a link that
// lost a pin goes after any of them, and the answer says when the page wants repainting.
TEST_F(Handlers, EditCommandsGuardTheClipboardAndSayWhenThePageChanged) {
    struct Case {
        EditCommand command;
        bool selected;
        bool dangling;
        bool changed;
        std::size_t blocksAfter;
        bool copied;
    };
    const Case cases[] = {
        {EditCommand::Copy, true, false, false, 2, true},
        {EditCommand::Copy, false, false, false, 2, false},
        {EditCommand::Copy, false, true, true, 2, false},
        {EditCommand::Cut, true, false, true, 1, true},
        {EditCommand::Cut, false, false, false, 2, false},
        {EditCommand::Undo, false, false, false, 2, false},
        {EditCommand::Paste, false, false, false, 2, false},
        {EditCommand::Delete, true, false, true, 1, false},
        {EditCommand::SelectAll, false, true, true, 2, false},
        {EditCommand::SendToBack, false, true, true, 2, false},
    };
    for (const Case& c : cases) {
        // The row index comes from pointer arithmetic on the table, so a failure names its row.
        const int row = static_cast<int>(&c - cases);
        page.Clear();
        // With the history cleared, Undo has nothing to take back and reports no change.
        editor.History().Clear();
        // The preset text shows whether a command wrote to the clipboard.
        clipboard.text = "kept";
        auto& in = Add("TbIN", 0, 0);
        auto& out = Add("TbOUT", 100, 0);
        if (c.dangling) {
            // A link with a lost pin makes Copy, SelectAll and SendToBack report a change, because
            // they remove that link.
            page.DetachLinkEnd(page.DrawLink(in, 0, out, 0), LinkSide::Target);
        }
        in.Selected = c.selected;
        EXPECT_EQ(handlers.Edit(c.command), c.changed) << "row " << row;
        EXPECT_EQ(page.BlockCount(), c.blocksAfter) << "row " << row;
        // Every row ends with no links: the only link ever drawn is the dangling one, and each
        // command removes it.
        EXPECT_EQ(page.LinkCount(), 0U) << "row " << row;
        EXPECT_EQ(clipboard.text != "kept", c.copied) << "row " << row;
    }
}

TEST_F(Handlers, HoveringAPinStartsLinkModeUntilTheNextRelease) {
    auto& in = Add("TbIN", 0, 0);
    // The pin position serves as the point where the pointer hovers.
    const Point pin = in.PinPosition(0);
    const Point away{300, 300};

    in.Selected = true;
    handlers.PointerMoved(pin, false, false);
    EXPECT_EQ(page.InsertType(), InsertMode::None) << "not while a block is selected";
    in.Selected = false;
    handlers.PointerMoved(pin, true, false);
    EXPECT_EQ(page.InsertType(), InsertMode::None) << "not while a button or modifier is held";
    handlers.PointerMoved(pin, false, true);
    EXPECT_EQ(page.InsertType(), InsertMode::None) << "not while simulating";
    // A point four pixels off the pin in each direction still counts as hovering it.
    handlers.PointerMoved({pin.X + 4, pin.Y - 4}, false, false);
    EXPECT_EQ(page.InsertType(), InsertMode::Link);
    handlers.PointerMoved(away, false, false);
    EXPECT_EQ(page.InsertType(), InsertMode::None) << "left without pressing";

    // Pressing while over the pin turns hover into a link drag. Moving away with the button held
    // then keeps link mode until the release.
    handlers.PointerMoved(pin, false, false);
    handlers.Pressed();
    EXPECT_TRUE(handlers.LinkDragging());
    handlers.PointerMoved(away, true, false);
    EXPECT_EQ(page.InsertType(), InsertMode::Link) << "dragging keeps link mode";
    const ReleaseResult released = handlers.Released(false, false);
    // The release is reported as handled and ends both link mode and the drag.
    EXPECT_TRUE(released.handled);
    EXPECT_EQ(page.InsertType(), InsertMode::None);
    EXPECT_FALSE(handlers.LinkDragging());

    // Block insertion is not ended by a release.
    ASSERT_TRUE(editor.StartInsert("TbIN", true));
    handlers.Released(false, false);
    EXPECT_EQ(page.InsertType(), InsertMode::Block);
}

// With the first argument true, each release must ask for the context menu. The menu's flags and
// the number of hint lines depend on what is selected.
TEST_F(Handlers, ReleaseEnablesTheMenuForTheSelectionAndShowsTheHint) {
    auto& timer = Add("TpTimer", 0, 0);
    auto& output = Add("TbOUT", 0, 100);
    auto& gate = Add("TbOR", 0, 200);
    auto& adder = Add("TiADD", 0, 300);
    auto& in = Add("TbIN", 200, 0);
    TDiagramSideLine& link = page.DrawLink(in, 0, output, 0);
    // Turning EN on for the adder makes its menu show EN as checked.
    adder.SetEN(true);
    struct Case {
        const char* what;
        std::vector<TDiagramControl*> selected;
        ContextMenuState menu;
        std::size_t memoLines;
    };
    // The page has a link, so it can always be routed anew.
    ContextMenuState anything;
    anything.routeAll = true;
    // Each expected menu starts from the page-wide state and adds only the flags for its own
    // selection.
    ContextMenuState timerMenu = anything, outMenu = anything, gateMenu = anything,
                     adderMenu = anything, linkMenu = anything;
    timerMenu.timer = timerMenu.en = true;
    outMenu.out = outMenu.en = true;
    gateMenu.andOr = gateMenu.en = true;
    adderMenu.en = adderMenu.enChecked = true;
    linkMenu.linkVisible = true;
    const Case cases[] = {
        {"a timer", {&timer}, timerMenu, 1},
        {"a bit output", {&output}, outMenu, 1},
        {"a gate", {&gate}, gateMenu, 1},
        {"EN checked", {&adder}, adderMenu, 1},
        {"two blocks", {&timer, &gate}, anything, 0},
        {"a link", {&link}, linkMenu, 0},
    };
    for (const Case& c : cases) {
        editor.ClearSelection();
        for (TDiagramControl* control : c.selected) {
            control->Selected = true;
        }
        const ReleaseResult result = handlers.Released(true, false);
        EXPECT_EQ(result.menu, c.menu) << c.what;
        EXPECT_EQ(result.memo.size(), c.memoLines) << c.what;
        EXPECT_TRUE(result.openMenu) << c.what;
    }
    // Without the first flag, a single selected block shows its Hint in the memo and opens no
    // menu.
    SelectOnly({&timer});
    const ReleaseResult hint = handlers.Released(false, false);
    ASSERT_EQ(hint.memo.size(), 1u);
    EXPECT_EQ(hint.memo[0], timer.Hint);
    EXPECT_FALSE(hint.openMenu);
    EXPECT_FALSE(handlers.Released(true, true).handled) << "ignored while simulating";
}

// Each menu command changes a block only when exactly one control of the kind it needs is
// selected. Otherwise it leaves everything as it was.
TEST_F(Handlers, MenuCommandsActOnExactlyOneControlOfTheirKind) {
    auto& gate = static_cast<TGate&>(Add("TbAND", 0, 0));
    auto& timer = static_cast<TpTimer&>(Add("TpTimer", 0, 100));
    auto& output = static_cast<TbOUT&>(Add("TbOUT", 0, 200));
    auto& in = Add("TbIN", 200, 0);
    TDiagramSideLine& link = page.DrawLink(in, 0, output, 0);

    SelectOnly({&gate});
    // CanUndo staying false shows that no history step was recorded.
    handlers.RemoveInput();
    EXPECT_FALSE(editor.History().CanUndo()) << "a gate of two inputs stays as it is";
    for (int i = 0; i < 3; ++i) {
        handlers.AddInput();
    }
    EXPECT_EQ(gate.Num(), 4);
    // With two blocks selected, neither command acts: the gate keeps its inputs and the timer
    // keeps SP.
    SelectOnly({&gate, &timer});
    handlers.RemoveInput();
    handlers.SetTimerMode(TpTimer::SF);
    EXPECT_EQ(gate.Num(), 4) << "two blocks selected";
    EXPECT_EQ(timer.Mode, TpTimer::SP);
    SelectOnly({&timer});
    handlers.SetTimerMode(TpTimer::SD);
    // The timer is the selected control here, so the output keeps Assign.
    handlers.SetOutputAction(TbOUT::Set);
    EXPECT_EQ(timer.Mode, TpTimer::SD);
    EXPECT_EQ(output.ActionType, TbOUT::Assign) << "not a bit output";
    SelectOnly({&output});
    handlers.SetOutputAction(TbOUT::ResetBit);
    EXPECT_EQ(output.ActionType, TbOUT::ResetBit);

    // The first toggle puts rectangle marks on the link's ends. The second removes them.
    SelectOnly({&link});
    handlers.ToggleLinkVisible();
    EXPECT_EQ(link.SourceArrow, ArrowShape::asRectangle);
    EXPECT_TRUE(handlers.MenuState().linkVisibleChecked);
    handlers.ToggleLinkVisible();
    EXPECT_EQ(link.TargetArrow, ArrowShape::asNone);
    // Undo rebuilds the page, so the old link reference must not be used. The link is read again
    // through page.Link(0).
    ASSERT_TRUE(editor.Undo()); // the page is rebuilt: its controls are new
    EXPECT_EQ(page.Link(0).TargetArrow, ArrowShape::asRectangle) << "each command is one step";
}

TEST_F(Handlers, ENOffTakesTheLinkOnItsPinAlong) {
    auto& in = Add("TbIN", 0, 0);
    auto& adder = Add("TiADD", 100, 0);
    adder.SetEN(true);
    // This links the input to the adder's pin 3, the pin that EN toggling adds and removes in this
    // test.
    ASSERT_NE(editor.FinishLink({&in, 0}, {&adder, 3}), nullptr);
    SelectOnly({&adder});
    handlers.ToggleEN();
    EXPECT_FALSE(adder.EN());
    // Turning EN off also removes the link that ended on that pin.
    EXPECT_EQ(page.LinkCount(), 0u);
    handlers.ToggleEN();
    EXPECT_TRUE(adder.EN());
    EXPECT_EQ(page.LinkCount(), 0u) << "an unlinked EN pin";
    // Pin 3 comes back unlinked, with the lcAll link constraint.
    EXPECT_EQ(adder.Pins()[3].LinkConstraint, PinLinkConstraint::lcAll);
}

TEST_F(Handlers, DoubleClickingAPenWhileSimulatingShowsTheOscilloscope) {
    auto& pen = static_cast<TOscPen&>(Add("TOscPen", 0, 0));
    // While stopped, a double click opens the pen's number editor and returns false.
    EXPECT_FALSE(handlers.DoubleClicked(pen, false));
    EXPECT_TRUE(pen.Editor.visible) << "the pen number editor while stopped";
    pen.Editor.visible = false;
    pen.RunMode = 1;
    // While simulating, the same double click returns true and leaves the pen's number editor
    // hidden.
    EXPECT_TRUE(handlers.DoubleClicked(pen, true));
    EXPECT_FALSE(pen.Editor.visible);
}

} // namespace
} // namespace vexa
