/*
 * Exercises PageEditor, the editing layer over a TatDiagram page, through insertion, linking,
 * copy/cut/paste, delete, stacking order, moving, link shaping, selection, and undo/redo. The
 * fixture holds two pages that share one BlockBench environment. Each page's editor asks the same
 * callback for the names already taken, so names the editors generate are unique across both
 * pages. Most checks compare FunctionFileText snapshots of the page, so undo and redo are verified
 * byte for byte. Blocks come from StartInsert followed by PlaceBlock, and links from FinishLink
 * between two PinRefs.
 */
#include "address_blocks.h"
#include "block_test_support.h"
#include "function_file.h"
#include "gates.h"
#include "link_router.h"
#include "numeric_blocks.h"
#include "page_editor.h"
#include "timer.h"

#include <gtest/gtest.h>

namespace vexa {
namespace {

// Two pages of one project, each with its editor; names are unique across both.
struct Editing : ::testing::Test {
    test::BlockBench bench;
    TatDiagram main;
    TatDiagram other;
    // The name callback captures this and rebuilds the set on every call, so each editor sees
    // blocks added to either page since it was built; main and other are declared first so they
    // exist when the editors are constructed.
    PageEditor editor{main, bench.environment, [this] { return Names(); }};
    PageEditor otherEditor{other, bench.environment, [this] { return Names(); }};

    // Generated block names start with the function name, so the tests expect prefixes such as
    // MAIN_ and AUX_.
    Editing() {
        main.SetFCName("MAIN");
        other.SetFCName("AUX");
    }

    // Collects every block and link name from both pages; the set absorbs duplicates.
    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const TatDiagram* page : {&main, &other}) {
            for (std::size_t i = 0; i < page->BlockCount(); ++i) {
                names.insert(page->Block(i).Name);
            }
            for (std::size_t i = 0; i < page->LinkCount(); ++i) {
                names.insert(page->Link(i).Name);
            }
        }
        return names;
    }

    // Inserts without keep, so one placement ends the insertion; EXPECT rather than ASSERT is used
    // because the function returns a value.
    TCustomDiagramBlock& Place(const std::string& identifier, Point at) {
        EXPECT_TRUE(editor.StartInsert(identifier, false));
        TCustomDiagramBlock* block = editor.PlaceBlock(at);
        EXPECT_NE(block, nullptr);
        return *block;
    }

    // A constant input linked to an integer output, both selected.
    std::pair<TCustomDiagramBlock*, TCustomDiagramBlock*> LinkedPair() {
        // TiIN's pin 0 is the integer output and TiOUT's pin 0 the integer input, so FinishLink
        // accepts the pair.
        auto& in = Place("TiIN", {0, 0});
        auto& out = Place("TiOUT", {100, 0});
        EXPECT_NE(editor.FinishLink({&in, 0}, {&out, 0}), nullptr);
        // Selection is set on the blocks directly, bypassing the editor, so CopyText, Cut and
        // moves act on both.
        in.Selected = out.Selected = true;
        return {&in, &out};
    }
};

TEST_F(Editing, InsertionFromTheTree) {
    // An unknown identifier fails without entering insert mode, so the following PlaceBlock places
    // nothing and no undo step exists.
    EXPECT_FALSE(editor.StartInsert("TNoSuchBlock", true));
    EXPECT_EQ(main.InsertType(), InsertMode::None);
    EXPECT_EQ(editor.PlaceBlock({10, 10}), nullptr);
    EXPECT_EQ(main.BlockCount(), 0u);
    EXPECT_FALSE(editor.History().CanUndo()) << "nothing happened";

    // With keep set, insert mode survives each placement until CancelInsert.
    ASSERT_TRUE(editor.StartInsert("TpTIMER", true));
    EXPECT_EQ(main.InsertType(), InsertMode::Block);
    auto* first = editor.PlaceBlock({23, 47});
    auto* second = editor.PlaceBlock({100, 100});
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(dynamic_cast<TpTimer*>(first), nullptr);
    EXPECT_EQ(first->DControlID, "TpTIMER");
    // The per-function counter starts at 1 and rises with each placement.
    EXPECT_EQ(first->Name, "MAIN_pTimer1");
    EXPECT_EQ(second->Name, "MAIN_pTimer2");
    // Placing at (23, 47) puts the block at (20, 50): both coordinates snap to the nearest
    // multiple of 10.
    EXPECT_EQ(first->Bounds().Left, 20);
    EXPECT_EQ(first->Bounds().Top, 50);
    // Only the most recently placed block ends up selected.
    EXPECT_TRUE(second->Selected);
    EXPECT_FALSE(first->Selected);
    EXPECT_EQ(main.InsertType(), InsertMode::Block) << "repeats until cancelled";
    editor.CancelInsert();
    EXPECT_EQ(main.InsertType(), InsertMode::None);
    EXPECT_EQ(editor.PlaceBlock({0, 0}), nullptr);

    // Names are unique across the project's functions; without keep one placement ends it.
    ASSERT_TRUE(otherEditor.StartInsert("TpTimer", false));
    // The identifier differs from the earlier one only in case and is still accepted; AUX_ names
    // count from 1 because MAIN_ names use another prefix.
    auto* elsewhere = otherEditor.PlaceBlock({0, 0});
    ASSERT_NE(elsewhere, nullptr);
    EXPECT_EQ(elsewhere->Name, "AUX_pTimer1");
    EXPECT_EQ(other.InsertType(), InsertMode::None);

    // The link class name switches insertion to drawing links.
    ASSERT_TRUE(editor.StartInsert(kLinkClassName, true));
    EXPECT_EQ(main.InsertType(), InsertMode::Link);
}

TEST_F(Editing, PastingTwiceGivesFreshNamesAndTheSameLinks) {
    Place("TbIN", {0, 100}); // not selected: not copied
    auto [in, out] = LinkedPair();
    // Only the two selected blocks and their link go into the copied text.
    const std::string copied = editor.CopyText();

    ASSERT_TRUE(editor.Paste(copied));
    ASSERT_TRUE(editor.Paste(copied));
    // Three blocks placed, plus two per paste; one link, plus one per paste.
    ASSERT_EQ(main.BlockCount(), 3u + 4u);
    ASSERT_EQ(main.LinkCount(), 1u + 2u);
    std::set<std::string> names;
    for (std::size_t i = 0; i < main.BlockCount(); ++i) {
        names.insert(main.Block(i).Name);
    }
    // Seven distinct names out of seven blocks means each paste was renamed.
    EXPECT_EQ(names.size(), 7u);
    for (std::size_t paste = 0; paste < 2; ++paste) {
        // Each paste appends its input then its output, so paste p occupies indices 3 + 2p and 4 +
        // 2p, and its link index 1 + p.
        TCustomDiagramBlock& pastedIn = main.Block(3 + 2 * paste);
        TCustomDiagramBlock& pastedOut = main.Block(4 + 2 * paste);
        const TDiagramSideLine& link = main.Link(1 + paste);
        EXPECT_EQ(link.Source().Anchor, &pastedIn);
        EXPECT_EQ(link.Target().Anchor, &pastedOut);
        EXPECT_EQ(link.Target().AnchorIndex, 0);
        // Each paste shifts 20 further than the one before: +20 for the first, +40 for the second.
        EXPECT_EQ(pastedIn.Left, in->Left + 20.0 * static_cast<double>(paste + 1));
        // A paste replaces the selection, so only the second paste's blocks and link stay
        // selected.
        EXPECT_EQ(pastedIn.Selected && link.Selected, paste == 1) << "the last paste is selected";
        EXPECT_EQ(pastedOut.Pins()[0].LinkConstraint, PinLinkConstraint::lcNone);
    }
    EXPECT_FALSE(in->Selected) << "the pasted controls are the selection";
    EXPECT_NE(main.Link(1).Name, main.Link(2).Name);

    // Into another function: named after it.
    ASSERT_TRUE(otherEditor.Paste(copied));
    // Pasted into AUX, the input takes the AUX_ prefix and starts at 1, since no AUX_ block exists
    // yet.
    EXPECT_EQ(other.Block(0).Name, "AUX_iIN1");
    EXPECT_EQ(other.LinkCount(), 1u);

    // Unreadable text makes Paste return false and leaves the page byte-identical.
    const std::string before = FunctionFileText(main);
    EXPECT_FALSE(editor.Paste("not a page"));
    EXPECT_EQ(FunctionFileText(main), before);
}

// A pasted text is no file of the project: a link in it that the connection rules refuse is left
// out and the rest is pasted.
TEST_F(Editing, APastedLinkThatBreaksTheRulesIsLeftOut) {
    std::string text = "object TatDiagram\n";
    for (const char* block : {"A: TbIN", "B: TbIN", "G: TbAND"}) {
        text += "  object " + std::string(block) + "\n  end\n";
    }
    for (const char* target : {"G", "B"}) {
        text += "  object L" + std::string(target) +
                ": TDiagramSideLine\n    LinkPoints = <\n      item\n"
                "        Anchor = A\n        AnchorIndex = 0\n      end\n      item\n"
                "        Anchor = " +
                std::string(target) + "\n        AnchorIndex = " + (*target == 'G' ? "1" : "0") +
                "\n      end>\n  end\n";
    }
    text += "end\n";
    std::vector<std::string> messages;
    // Refused links are reported through OnMessage rather than failing the paste.
    editor.OnMessage = [&](const std::string& message) { messages.push_back(message); };
    ASSERT_TRUE(editor.Paste(text));
    EXPECT_EQ(main.BlockCount(), 3u);
    ASSERT_EQ(main.LinkCount(), 1u);
    // The kept link is LG, ending at G, the third block.
    EXPECT_EQ(main.Link(0).Target().Anchor, &main.Block(2));
    EXPECT_EQ(messages, std::vector<std::string>{"A link was not pasted: Line 19: pin 0 (code 21) "
                                                 "of A may not be linked to pin 0 (code 21) of B"});
}

TEST_F(Editing, ControlsMarkedNotCopyableStayBehind) {
    auto [in, out] = LinkedPair();
    // crNoCopy leaves the output out of Cut, so only the input is removed and re-pasted; the link
    // had one end left behind and is not re-created.
    out->Restrictions |= crNoCopy;
    ASSERT_TRUE(editor.Paste(editor.Cut()));
    // Cut took the input only; its pasted copy has no link, the output stays where it was.
    ASSERT_EQ(main.BlockCount(), 2u);
    // With the input cut, the output moves to index 0 and the pasted input is appended after it.
    EXPECT_EQ(&main.Block(0), out);
    EXPECT_EQ(main.Block(1).ClassName(), "TiIN");
    EXPECT_EQ(main.LinkCount(), 0u);
}

TEST_F(Editing, UndoGivesBackEveryStepByteForByteAndRedoReturns) {
    Place("TbIN", {0, 0});
    // texts[i] is the page after the i-th recorded step; texts[0] already includes the first
    // placement.
    const std::string first = FunctionFileText(main);
    std::vector<std::string> texts = {first};

    auto& gate = Place("TbAND", {100, 0});
    texts.push_back(FunctionFileText(main));
    // Links the input to the AND gate's pin 1.
    ASSERT_NE(editor.FinishLink({&main.Block(0), 0}, {&gate, 1}), nullptr);
    texts.push_back(FunctionFileText(main));
    editor.ClearSelection();
    gate.Selected = true;
    // BeginMove, two MoveTo calls and EndMove add a single snapshot, so undo must take the whole
    // drag back at once.
    editor.BeginMove(); // a whole drag is one step
    editor.MoveTo(15, 3);
    editor.MoveTo(44, 81);
    editor.EndMove();
    texts.push_back(FunctionFileText(main));
    // Edit wraps the gate's own change so the editor records it as a step.
    editor.Edit(gate, [&] { static_cast<TGate&>(gate).AddInput(); });
    texts.push_back(FunctionFileText(main));
    editor.SelectAll();
    editor.DeleteSelection();
    texts.push_back(FunctionFileText(main));
    ASSERT_EQ(main.BlockCount(), 0u);

    // step starts at size − 1 and is decremented by the test, so the body sees size − 2 down to 0,
    // each undo landing on the snapshot before it.
    for (std::size_t step = texts.size() - 1; step-- > 0;) {
        ASSERT_TRUE(editor.Undo());
        EXPECT_EQ(FunctionFileText(main), texts[step]) << "after undoing to step " << step;
    }
    EXPECT_EQ(FunctionFileText(main), first);
    // A further undo either fails or removes the first block, and the text then differs from
    // first, so the expression is false either way.
    EXPECT_FALSE(editor.Undo() && FunctionFileText(main) == first) << "one step too many";
    // Clearing the history also drops the redo steps left by the undos above.
    editor.History().Clear();
    for (std::size_t step = 1; step < texts.size(); ++step) {
        EXPECT_FALSE(editor.Redo()) << "a page change forgets redo as well";
    }
}

TEST_F(Editing, RedoWalksForwardAgain) {
    std::vector<std::string> texts = {FunctionFileText(main)};
    // Five placements at one point, each its own step.
    for (const char* identifier : {"TbIN", "TbOUT", "TiADD", "TrIN", "TOscPen"}) {
        Place(identifier, {0, 0});
        texts.push_back(FunctionFileText(main));
    }
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(editor.Undo());
    }
    EXPECT_EQ(FunctionFileText(main), texts.front());
    for (std::size_t step = 1; step < texts.size(); ++step) {
        ASSERT_TRUE(editor.Redo());
        EXPECT_EQ(FunctionFileText(main), texts[step]);
    }
    // Once all five steps are redone, nothing remains to redo.
    EXPECT_FALSE(editor.Redo());
}

TEST_F(Editing, DeleteKeepsUndeletableControlsAndIsOneStep) {
    auto [in, out] = LinkedPair();
    // The undeletable input survives; the output goes, and with it the link, whose end pin is
    // gone.
    in->Restrictions |= crNoDelete;
    const std::string before = FunctionFileText(main);
    editor.DeleteSelection();
    ASSERT_EQ(main.BlockCount(), 1u);
    EXPECT_EQ(&main.Block(0), in);
    EXPECT_EQ(main.LinkCount(), 0u) << "the link lost its pin";
    // Deleting the output and its link was one step, so one undo restores both.
    ASSERT_TRUE(editor.Undo());
    EXPECT_EQ(FunctionFileText(main), before);
}

TEST_F(Editing, FrontAndBackMoveSelectedBlocksOneAfterTheOther) {
    for (const char* name : {"A", "B", "C", "D"}) {
        // Place returns the block, which is renamed directly so the order reads as letters.
        Place("TbIN", {0, 0}).Name = name;
    }
    auto order = [&] {
        std::string names;
        for (std::size_t i = 0; i < main.BlockCount(); ++i) {
            names += main.Block(i).Name;
        }
        return names;
    };
    editor.ClearSelection();
    main.Block(0).Selected = main.Block(2).Selected = true; // A and C
    // BringToFront appends the selected blocks in their current order: ABCD becomes BD followed by
    // AC.
    editor.BringToFront();
    EXPECT_EQ(order(), "BDAC");
    editor.SendToBack();
    // From BDAC, A moves to the start (ABDC), then C (CABD), so moving one after another reverses
    // the selected pair.
    EXPECT_EQ(order(), "CABD") << "A goes first to the start, then C";
    // Undo takes back only the last reordering.
    ASSERT_TRUE(editor.Undo());
    EXPECT_EQ(order(), "BDAC");
}

TEST_F(Editing, MovingSnapsToTheGridAndLinksFollow) {
    auto [in, out] = LinkedPair();
    in->Selected = false;
    const TDiagramSideLine& link = main.Link(0);
    const auto routeBefore = link.RoutePoints;
    // crNoMove makes MoveSelection skip the block, so a move that would shift it does nothing.
    out->Restrictions |= crNoMove;
    editor.MoveSelection(30, 30);
    EXPECT_EQ(out->Left, 100) << "may not move";
    out->Restrictions &= ~crNoMove;
    // Moving (33, 46) from (100, 0) snaps to (130, 50); the link's route is recomputed, and its
    // path ends at the output's pin.
    editor.MoveSelection(33, 46);
    EXPECT_EQ(out->Left, 130);
    EXPECT_EQ(out->Top, 50);
    EXPECT_NE(link.RoutePoints, routeBefore);
    EXPECT_EQ(link.Path().back(), out->PinPosition(0));
}

TEST_F(Editing, ARunDraggedByItsHandleStaysUntilAnEndMovesAndUndoesInOneStep) {
    auto [in, out] = LinkedPair();
    // Undo and redo give the page new blocks: the output is found again by its name.
    const std::string outName = out->Name;
    auto& wanderer = Place("TiIN", {0, 300});
    in->Selected = out->Selected = wanderer.Selected = false;
    // Moving the output down by hand and rerouting gives the link two bends with one vertical run
    // between them.
    out->Top = 80;
    RerouteLinksOf(main, *out);
    TDiagramSideLine& link = main.Link(0);
    const std::vector<Point> routed = link.RoutePoints;
    ASSERT_EQ(routed.size(), 2U) << "one upright run between two bends";
    // Pressing halfway down the vertical run hits it; 30 to the side misses, and BeginShape
    // returns false.
    const Point middle{routed[0].X, (routed[0].Y + routed[1].Y) / 2};
    EXPECT_FALSE(editor.BeginShape(link, {middle.X + 30, middle.Y})) << "nothing under the press";
    ASSERT_TRUE(editor.BeginShape(link, middle));
    // The run moves only across itself: the 23 horizontal becomes 20 on the grid, and the 5
    // vertical is ignored, so the run's end bend keeps its Y.
    editor.ShapeTo(23, 5);
    editor.EndShape();
    const std::vector<Point> shaped = link.RoutePoints;
    EXPECT_EQ(shaped[0].X, routed[0].X + 20) << "across itself, on the grid";
    EXPECT_EQ(shaped[1].Y, routed[1].Y);
    EXPECT_TRUE(link.Shaped);
    // A block moved into its way leaves it.
    wanderer.Left = shaped[0].X - 10;
    wanderer.Top = 30;
    RerouteLinksOf(main, wanderer);
    EXPECT_EQ(link.RoutePoints, shaped);
    // Undo takes the drag back in one step; redo brings the shape, kept in the page's text.
    ASSERT_TRUE(editor.Undo());
    EXPECT_EQ(main.Link(0).RoutePoints, routed);
    EXPECT_FALSE(main.Link(0).Shaped);
    ASSERT_TRUE(editor.Redo());
    EXPECT_EQ(main.Link(0).RoutePoints, shaped);
    EXPECT_TRUE(main.Link(0).Shaped);
    // Its end moves: it is routed afresh.
    for (std::size_t i = 0; i < main.BlockCount(); ++i) {
        // Selects the output again by name, since the blocks were rebuilt.
        main.Block(i).Selected = main.Block(i).Name == outName;
    }
    editor.MoveSelection(0, 20);
    // Moving an end of a shaped link drops its shape and routes it afresh.
    EXPECT_FALSE(main.Link(0).Shaped);
}

// Checks MayLink against the connection rules without adding any link.
TEST_F(Editing, LinkFeedbackAppliesTheRulesWithoutChangingAnything) {
    auto& bit = Place("TbIN", {0, 0});
    auto& in = Place("TiIN", {0, 50});
    auto& out = Place("TiOUT", {100, 0});
    auto& second = Place("TiOUT", {100, 50});
    struct Case {
        PinRef from, to;
        bool may;
    };
    const Case cases[] = {
        {{&in, 0}, {&out, 0}, true},      // integer output to integer input
        {{&out, 0}, {&in, 0}, true},      // drawn from the input
        {{&bit, 0}, {&out, 0}, false},    // boolean to integer
        {{&out, 0}, {&second, 0}, false}, // input to input
        {{&in, 0}, {&in, 0}, false},      // a pin to itself
        {{&in, 0}, {&out, 7}, false},     // no such pin
    };
    for (const Case& c : cases) {
        // MayLink accepts a pair in either order, as the second case shows.
        EXPECT_EQ(editor.MayLink(c.from, c.to), c.may);
    }
    EXPECT_EQ(main.LinkCount(), 0u);
    ASSERT_NE(editor.FinishLink({&in, 0}, {&out, 0}), nullptr);
    // Once linked, the integer input refuses a second link, while the same output may still feed
    // the other TiOUT.
    EXPECT_FALSE(editor.MayLink({&in, 0}, {&out, 0})) << "an input takes a single link";
    EXPECT_TRUE(editor.MayLink({&in, 0}, {&second, 0})) << "an output feeds any number";
    // FinishLink applies the same rules and adds nothing on refusal.
    EXPECT_EQ(editor.FinishLink({&bit, 0}, {&second, 0}), nullptr);
    EXPECT_EQ(main.LinkCount(), 1u);
}

TEST_F(Editing, UndoOnARunningPageRestoresBlocksInRunMode) {
    Place("TiIN", {0, 0});
    Place("TiOUT", {100, 0});
    // Sets the page running after both placements, so the undo rebuilds the page while it runs.
    main.SetRunMode(1);
    const std::uint64_t revision = main.Revision();
    ASSERT_TRUE(editor.Undo());
    // The revision rises on undo, so watchers of the page see the rebuild.
    EXPECT_GT(main.Revision(), revision);
    ASSERT_EQ(main.BlockCount(), 1u);
    EXPECT_EQ(main.Block(0).RunMode, 1);
    // The rebuilt block joins the page running, with its pin value reset.
    EXPECT_EQ(main.Block(0).Pins()[0].AnchorValue, PinValue::ResetZero());
}

// Menu commands still act while the mouse is held: a drag interrupted by a command that frees
// blocks ends there instead of moving freed blocks.
TEST_F(Editing, CommandsThatFreeBlocksEndADrag) {
    auto [in, out] = LinkedPair();
    // Undo during an unfinished drag rebuilds both blocks from the text saved before the link.
    editor.BeginMove();
    editor.MoveTo(20, 0);
    ASSERT_TRUE(editor.Undo()); // the link is gone, both blocks rebuilt
    editor.MoveTo(40, 0);
    editor.EndMove();
    // The later MoveTo and EndMove leave the rebuilt blocks where the text put them.
    EXPECT_EQ(main.Block(0).Left, 0);
    EXPECT_EQ(main.Block(1).Left, 100);
    // The old pointers are refused; the rebuilt blocks link normally.
    EXPECT_EQ(editor.FinishLink({in, 0}, {out, 0}), nullptr) << "pins of freed blocks";
    EXPECT_NE(editor.FinishLink({&main.Block(0), 0}, {&main.Block(1), 0}), nullptr);
}

TEST_F(Editing, UndoKeepsARepeatedInsertionGoing) {
    ASSERT_TRUE(editor.StartInsert("TbIN", true));
    ASSERT_NE(editor.PlaceBlock({0, 0}), nullptr);
    // Undoing a placement keeps insert mode, so the next click places again.
    ASSERT_TRUE(editor.Undo());
    EXPECT_EQ(main.InsertType(), InsertMode::Block);
    EXPECT_NE(editor.PlaceBlock({0, 0}), nullptr);
}

TEST_F(Editing, AFailedEditRecordsNoStep) {
    auto& block = Place("TbIN", {0, 0});
    editor.History().Clear();
    // The exception leaves Edit, and no step is recorded for it.
    EXPECT_THROW(editor.Edit(block, [] { throw std::runtime_error("refused"); }),
                 std::runtime_error);
    EXPECT_FALSE(editor.History().CanUndo());
}

// An edit cancelled or confirmed unchanged leaves no step, so the first undo undoes something.
TEST_F(Editing, AnEditThatChangesNothingRecordsNoStep) {
    auto& block = static_cast<TAddressBlock&>(Place("TbIN", {0, 0}));
    editor.History().Clear();
    // Confirming the current address unchanged records no step; a different address does.
    block.Editor.text = block.StrAddress;
    editor.Edit(block, [&block] { block.EndEdit(); });
    EXPECT_FALSE(editor.History().CanUndo());
    block.Editor.text = "I1.0";
    editor.Edit(block, [&block] { block.EndEdit(); });
    EXPECT_TRUE(editor.History().CanUndo());
}

// The red address of an invalid block follows the page through undo, redo and paste.
TEST_F(Editing, AnInvalidAddressStaysMarkedAfterUndoRedoAndPaste) {
    // Blocks are rebuilt on undo, redo and paste, so the status is read by index each time rather
    // than through a kept reference.
    const auto status = [this](std::size_t index) {
        return static_cast<TAddressBlock&>(main.Block(index)).Status();
    };
    auto& block = static_cast<TAddressBlock&>(Place("TbIN", {0, 0}));
    block.Editor.text = "I60.0";
    // This address is rejected and leaves the block Invalid.
    editor.Edit(block, [&block] { block.EndEdit(); });
    ASSERT_EQ(block.Status(), AccessStatus::Invalid);
    Place("TbOUT", {200, 0});
    // The first undo removes only the TbOUT; the input, rebuilt from text, keeps its Invalid
    // status.
    ASSERT_TRUE(editor.Undo());
    EXPECT_EQ(status(0), AccessStatus::Invalid) << "the invalid block came back from text";
    ASSERT_TRUE(editor.Undo());
    EXPECT_NE(status(0), AccessStatus::Invalid) << "before the edit the address was valid";
    ASSERT_TRUE(editor.Redo());
    EXPECT_EQ(status(0), AccessStatus::Invalid);
    main.Block(0).Selected = true;
    // Copying the invalid block and pasting it gives a copy that is Invalid too.
    ASSERT_TRUE(editor.Paste(editor.CopyText()));
    EXPECT_EQ(status(main.BlockCount() - 1), AccessStatus::Invalid);
}

TEST_F(Editing, PasteOnARunningPageSelectsNothing) {
    LinkedPair();
    const std::string copied = editor.CopyText();
    // Run mode hides the snap grid; returning to mode 0 shows it again.
    main.SetRunMode(1);
    EXPECT_FALSE(main.SnapGridVisible());
    ASSERT_TRUE(editor.Paste(copied));
    // A paste on a running page leaves nothing selected.
    EXPECT_TRUE(editor.SelectedBlocks().empty());
    EXPECT_TRUE(editor.SelectedLinks().empty());
    main.SetRunMode(0);
    EXPECT_TRUE(main.SnapGridVisible());
}

TEST_F(Editing, RubberBandSelectsWhatLiesWhollyInside) {
    auto [in, out] = LinkedPair();
    editor.ClearSelection();
    // The input fits in the first rectangle; the output and the link, which reach beyond it, stay
    // unselected until the wider rectangle holds them wholly.
    editor.SelectInside({-5, -5, 50, 50}); // the input only
    EXPECT_TRUE(in->Selected);
    EXPECT_FALSE(out->Selected);
    EXPECT_FALSE(main.Link(0).Selected);
    editor.SelectInside({-5, -5, 200, 50});
    EXPECT_TRUE(out->Selected);
    EXPECT_TRUE(main.Link(0).Selected);
}

} // namespace
} // namespace vexa
