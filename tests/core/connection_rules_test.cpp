/*
 * Tests which pins a link may join and how pin constraints follow the links. A drawn link keeps
 * its target end and becomes fixed only when the source and target type codes, held in
 * AnchorIndex, form an accepted pair. A taken input drops to lcNone so it refuses further links,
 * while an output stays at lcAll. Refused links and links that lost a pin stay on the page with a
 * free end until RemoveDanglingLinks deletes them and gives freed inputs back lcAll.
 */
#include "connection_rules.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace vexa {
namespace {

// A block with one pin per type code, inputs on the left, outputs on the right.
TCustomDiagramBlock& MakeBlock(TatDiagram& page, std::initializer_list<int> codes) {
    auto& block = page.AddBlock(std::make_unique<TCustomDiagramBlock>());
    block.Width = 90;
    block.Height = 60;
    for (int code : codes) {
        const bool input = PinCode::Direction(code) == PinCode::Input;
        // Positions are percentages of the block, so 0 and 100 put the pin on the left or right
        // edge, halfway down.
        TLinkPoint& pin = block.AddPin(input ? PinOrientation::aoLeft : PinOrientation::aoRight,
                                       input ? 0 : 100, 50);
        pin.AnchorIndex = code;
    }
    return block;
}

TEST(AcceptLink, TypeAndDirectionTable) {
    // Going by these cases, 21, 22 and 23 pair with 11, 12 and 13 in turn, two outputs or two
    // inputs never pair, a pair drawn from the input end is also accepted, and 19 pairs with every
    // code listed, itself included.
    const struct {
        int source;
        int target;
        bool accept;
    } cases[] = {
        {21, 11, true},  {22, 12, true},  {23, 13, true}, {21, 12, false}, {22, 13, false},
        {21, 21, false}, {11, 11, false}, {11, 21, true}, {12, 22, true},  {21, 19, true},
        {22, 19, true},  {23, 19, true},  {19, 19, true}, {19, 11, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.source << " -> " << c.target);
        TatDiagram page;
        auto& from = MakeBlock(page, {c.source});
        auto& to = MakeBlock(page, {c.target});
        TDiagramSideLine& link = page.DrawLink(from, 0, to, 0);
        EXPECT_EQ(link.Target().Anchor != nullptr, c.accept);
        EXPECT_EQ(link.FixedConnection, c.accept);
        // The refused link is still on the page with a free target end, so the count only drops to
        // 0 after this call.
        RemoveDanglingLinks(page);
        EXPECT_EQ(page.LinkCount(), c.accept ? 1u : 0u);
    }
}

TEST(AcceptLink, AcceptClearsArrowsAndMissingPinsAreAccepted) {
    TDiagramSideLine link;
    link.SourceArrow = ArrowShape::asRectangle;
    link.TargetArrow = ArrowShape::asRectangle;
    TLinkPoint output;
    output.AnchorIndex = 21;
    TLinkPoint input;
    input.AnchorIndex = 12;
    // A refused pair leaves the arrows as they were; only acceptance sets both to asNone.
    EXPECT_FALSE(AcceptLink(link, &output, &input));
    EXPECT_EQ(link.SourceArrow, ArrowShape::asRectangle);
    input.AnchorIndex = 11;
    EXPECT_TRUE(AcceptLink(link, &output, &input));
    EXPECT_EQ(link.SourceArrow, ArrowShape::asNone);
    EXPECT_EQ(link.TargetArrow, ArrowShape::asNone);
    // A missing pin is accepted, so a link with an unattached end is not refused here.
    EXPECT_TRUE(AcceptLink(link, nullptr, &input));
}

TEST(LinkEnds, AnInputTakesASingleLink) {
    TatDiagram page;
    auto& first = MakeBlock(page, {21});
    auto& second = MakeBlock(page, {21});
    auto& sink = MakeBlock(page, {11});

    TDiagramSideLine& link = page.DrawLink(first, 0, sink, 0);
    EXPECT_EQ(sink.Pins()[0].LinkConstraint, PinLinkConstraint::lcNone);
    // The output stays at lcAll, which is what lets one output feed many inputs.
    EXPECT_EQ(first.Pins()[0].LinkConstraint, PinLinkConstraint::lcAll);

    TDiagramSideLine& refused = page.DrawLink(second, 0, sink, 0);
    EXPECT_EQ(refused.Target().Anchor, nullptr);
    EXPECT_FALSE(refused.FixedConnection);
    RemoveDanglingLinks(page);
    EXPECT_EQ(page.LinkCount(), 1u);

    // Deleting the link gives the input back lcAll at once, without RemoveDanglingLinks, and the
    // redrawn link then lands at index 0.
    page.DeleteLink(link);
    EXPECT_EQ(sink.Pins()[0].LinkConstraint, PinLinkConstraint::lcAll);
    page.DrawLink(second, 0, sink, 0);
    EXPECT_EQ(page.Link(0).Target().Anchor, &sink);
}

TEST(LinkEnds, DrawingFromAnInputStillBlocksIt) {
    TatDiagram page;
    auto& source = MakeBlock(page, {21});
    auto& sink = MakeBlock(page, {11});
    page.DrawLink(sink, 0, source, 0);
    // The ends are not swapped: the input stays the source, yet it is still marked taken.
    EXPECT_EQ(page.Link(0).Source().Anchor, &sink);
    EXPECT_TRUE(page.Link(0).FixedConnection);
    EXPECT_EQ(sink.Pins()[0].LinkConstraint, PinLinkConstraint::lcNone);
    // The input is taken, so a drawing that starts there cannot even attach its first end.
    TDiagramSideLine& second = page.DrawLink(sink, 0, source, 0);
    EXPECT_EQ(second.Source().Anchor, nullptr);
}

TEST(LinkEnds, OneOutputFeedsManyInputs) {
    TatDiagram page;
    auto& source = MakeBlock(page, {21});
    for (int i = 0; i < 3; ++i) {
        page.DrawLink(source, 0, MakeBlock(page, {11}), 0);
    }
    RemoveDanglingLinks(page);
    EXPECT_EQ(page.LinkCount(), 3u);
}

TEST(RemoveDanglingLinks, RemovesLinksWhosePinWentAway) {
    TatDiagram page;
    auto& source = MakeBlock(page, {21, 21});
    auto& gate = MakeBlock(page, {11, 11, 11});
    auto& kept = page.DrawLink(source, 0, gate, 0);
    page.DrawLink(source, 1, gate, 2);

    gate.RemovePinsFrom(2); // an input removed from the block frees the link's end at once
    EXPECT_EQ(page.Link(1).Target().Anchor, nullptr);
    RemoveDanglingLinks(page);
    ASSERT_EQ(page.LinkCount(), 1u);
    EXPECT_EQ(&page.Link(0), &kept);

    // Deleting the source frees the link's source end but leaves the input at lcNone until
    // RemoveDanglingLinks removes the link and rebuilds the constraint.
    page.DeleteBlock(source);
    EXPECT_EQ(kept.Source().Anchor, nullptr);
    EXPECT_EQ(gate.Pins()[0].LinkConstraint, PinLinkConstraint::lcNone);
    RemoveDanglingLinks(page);
    EXPECT_EQ(page.LinkCount(), 0u);
    EXPECT_EQ(gate.Pins()[0].LinkConstraint, PinLinkConstraint::lcAll);
}

TEST(RemoveDanglingLinks, LoadedLinksRebuildConstraintsWithoutFixing) {
    TatDiagram page;
    auto& source = MakeBlock(page, {21});
    auto& sink = MakeBlock(page, {11});
    TDiagramSideLine& loaded = page.AddLink(std::make_unique<TDiagramSideLine>());
    // Attaching the ends one by one, as a loaded link does, still marks the input taken but does
    // not set FixedConnection.
    EXPECT_TRUE(page.AttachLinkEnd(loaded, LinkSide::Source, source, 0));
    EXPECT_TRUE(page.AttachLinkEnd(loaded, LinkSide::Target, sink, 0));
    EXPECT_EQ(sink.Pins()[0].LinkConstraint, PinLinkConstraint::lcNone);
    EXPECT_FALSE(loaded.FixedConnection);
    // Pin index 5 does not exist on the sink, so the attach fails.
    EXPECT_FALSE(page.AttachLinkEnd(loaded, LinkSide::Target, sink, 5));
}

} // namespace
} // namespace vexa
