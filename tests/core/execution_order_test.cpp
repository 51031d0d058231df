/*
 * Tests how blocks get their execution order. Each block in turn gets the key trunc(Top / 250) *
 * 1000 + trunc(Left / 10), raised by one while any other block's current tag holds it, and the key
 * becomes its Tag at once. Later blocks therefore see the new tags, while earlier ones see the
 * stale tags of blocks not yet done. OrderNumber is then the rank of the tag. Randomized pages
 * compare the function with a literal reference, and SettleExecutionOrder must match a repaint
 * that reruns the pass before each block is put back at non-negative positions.
 */
#include "execution_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace vexa {
namespace {

TCustomDiagramBlock& Place(TatDiagram& page, double left, double top, std::int64_t tag = 0) {
    auto& block = page.AddBlock(std::make_unique<TCustomDiagramBlock>());
    block.Left = left;
    block.Top = top;
    block.Tag = tag;
    return block;
}

std::vector<std::int64_t> Tags(const TatDiagram& page) {
    std::vector<std::int64_t> tags;
    for (std::size_t i = 0; i < page.BlockCount(); ++i) {
        tags.push_back(page.Block(i).Tag);
    }
    return tags;
}

std::vector<int> Orders(const TatDiagram& page) {
    std::vector<int> orders;
    for (std::size_t i = 0; i < page.BlockCount(); ++i) {
        orders.push_back(page.Block(i).OrderNumber);
    }
    return orders;
}

TEST(ExecutionOrder, BandsThenStepsFromTheLeft) {
    TatDiagram page;
    Place(page, 100, 0);
    Place(page, 20, 260);
    Place(page, 30, 0);
    AssignExecutionOrder(page);
    // Keys: (100, 0) gives 10, (20, 260) gives 1000 + 2, (30, 0) gives 3; ranked, 3 comes first,
    // so the orders read 1, 2, 0.
    EXPECT_EQ(Tags(page), (std::vector<std::int64_t>{10, 1002, 3}));
    EXPECT_EQ(Orders(page), (std::vector<int>{1, 2, 0}));
}

TEST(ExecutionOrder, TiesMoveTheLaterBlockOn) {
    TatDiagram samePlace;
    Place(samePlace, 40, 40);
    Place(samePlace, 40, 40);
    AssignExecutionOrder(samePlace);
    // Both have key 4; the second finds it on the first and moves on to 5.
    EXPECT_EQ(Tags(samePlace), (std::vector<std::int64_t>{4, 5}));

    // Drawn before, the first keeps its key 0 and the second moves on to 1.
    TatDiagram sameStep;
    Place(sameStep, 9, 0, 0);
    Place(sameStep, 5, 100, 1);
    AssignExecutionOrder(sameStep);
    EXPECT_EQ(Tags(sameStep), (std::vector<std::int64_t>{0, 1}));
    EXPECT_EQ(Orders(sameStep), (std::vector<int>{0, 1}));

    // Two new blocks both still carry the initial tag 0: the first finds it taken.
    TatDiagram fresh;
    Place(fresh, 9, 0);
    Place(fresh, 5, 100);
    AssignExecutionOrder(fresh);
    EXPECT_EQ(Tags(fresh), (std::vector<std::int64_t>{1, 0}));
}

TEST(ExecutionOrder, LaterBlocksStillCarryTheirPreviousTags) {
    TatDiagram page;
    Place(page, 0, 0, 7);
    Place(page, 100, 0, 0); // previously at the first block's key
    Place(page, 20, 0, 1);  // and this one at the next key
    AssignExecutionOrder(page);
    // The first block's key 0 is held by the second and 1 by the third, so it ends at 2; the
    // second takes its key 10, and the third's key 2 now sits on the first, so it moves on to 3.
    EXPECT_EQ(Tags(page), (std::vector<std::int64_t>{2, 10, 3}));

    // A block's own previous tag does not block its key.
    TatDiagram own;
    Place(own, 50, 0, 5);
    AssignExecutionOrder(own);
    EXPECT_EQ(Tags(own), (std::vector<std::int64_t>{5}));
}

TEST(ExecutionOrder, NegativePositionsTruncateTowardZero) {
    TatDiagram page;
    Place(page, -15, -300);
    AssignExecutionOrder(page);
    // trunc(-300 / 250) is -1 and trunc(-15 / 10) is -1, so the key is -1000 - 1.
    EXPECT_EQ(page.Block(0).Tag, -1000 - 1);
}

// The algorithm as stated: every key is checked against all other blocks.
std::vector<std::int64_t> ReferenceTags(const TatDiagram& page) {
    std::vector<std::int64_t> tags = Tags(page);
    for (std::size_t i = 0; i < tags.size(); ++i) {
        const auto& block = page.Block(i);
        std::int64_t key = static_cast<std::int64_t>(std::trunc(block.Top / 250)) * 1000 +
                           static_cast<std::int64_t>(std::trunc(block.Left / 10));
        // After each step the scan starts over, since the raised key may belong to a block already
        // passed.
        for (bool taken = true; taken;) {
            taken = false;
            for (std::size_t j = 0; j < tags.size(); ++j) {
                if (j != i && tags[j] == key) {
                    taken = true;
                    ++key;
                    break;
                }
            }
        }
        // Written back before the next block, which then checks against it.
        tags[i] = key;
    }
    return tags;
}

TEST(ExecutionOrder, MatchesTheStatedAlgorithmOnRandomPages) {
    std::mt19937 random(12345);
    for (int round = 0; round < 200; ++round) {
        TatDiagram page;
        const int count = 1 + static_cast<int>(random() % 60);
        // Small coordinate ranges make stacked blocks, shared keys and stale tags common.
        const int span = round % 2 == 0 ? 60 : 2000;
        for (int i = 0; i < count; ++i) {
            // The - 5 shift gives some blocks a negative Left, and tags below 12 collide with the
            // keys of the first band.
            Place(page, static_cast<double>(random() % span) - 5,
                  static_cast<double>(random() % (span * 2)), static_cast<int>(random() % 12));
        }
        const std::vector<std::int64_t> expected = ReferenceTags(page);
        AssignExecutionOrder(page);
        ASSERT_EQ(Tags(page), expected) << "round " << round;

        std::vector<std::int64_t> sorted = expected;
        std::sort(sorted.begin(), sorted.end());
        for (std::size_t i = 0; i < page.BlockCount(); ++i) {
            // Tags are distinct after the pass, so the count of smaller tags is each block's rank.
            const auto rank =
                std::lower_bound(sorted.begin(), sorted.end(), expected[i]) - sorted.begin();
            EXPECT_EQ(page.Block(i).OrderNumber, rank);
        }
    }
}

TEST(ExecutionOrder, BlockByTagReturnsTheLastCarrier) {
    TatDiagram page;
    Place(page, 0, 0, 5);
    auto& second = Place(page, 0, 0, 5); // duplicate tags as a damaged file may hold
    Place(page, 0, 0, 6);
    EXPECT_EQ(BlockByTag(page, 5), &second);
    EXPECT_EQ(BlockByTag(page, 99), nullptr);
}

class SymbolBlock : public TCustomDiagramBlock {
public:
    int changes = 0;

protected:
    void SymbolChanged() override { ++changes; }
};

TEST(BeforeDrawing, SwitchesSymbolsOrdersAndClampsNegativePositions) {
    TatDiagram page;
    auto& dragged = page.AddBlock(std::make_unique<SymbolBlock>());
    dragged.Left = -40;
    dragged.Top = -5;
    auto& other = page.AddBlock(std::make_unique<SymbolBlock>());
    other.Left = 200;

    BeforeDrawing steps(page);
    // This first call already runs a full pass with the dragged block still at -40, -5, shows the
    // other block's symbol, and only then puts the dragged block back at 0, 0.
    steps.Block(dragged, true);
    EXPECT_TRUE(other.ShowSymbol());
    EXPECT_EQ(other.changes, 1);
    EXPECT_EQ(dragged.Left, 0);
    EXPECT_EQ(dragged.Top, 0);
    // The order was taken before the block was put back: -40 / 10 truncates to -4.
    EXPECT_EQ(dragged.Tag, -4);
    EXPECT_EQ(dragged.OrderNumber, 0);

    steps.Block(other, true);
    EXPECT_EQ(other.changes, 1);
    // The second call's pass sees the dragged block at Left 0, so its key is 0 now; the other
    // symbol is not switched again.
    EXPECT_EQ(dragged.Tag, 0);
}

// A repaint as stated: before each block, a full order pass, then the block is put back.
void LiteralRepaint(TatDiagram& page) {
    for (std::size_t i = 0; i < page.BlockCount(); ++i) {
        // Blocks before i are already put back while the rest may still be negative, so the tags
        // depend on this interleaving.
        AssignExecutionOrder(page);
        TCustomDiagramBlock& block = page.Block(i);
        block.Top = std::max(block.Top, 0.0);
        block.Left = std::max(block.Left, 0.0);
    }
}

TEST(SettleExecutionOrder, LeavesWhatAFullRepaintLeaves) {
    std::mt19937 random(777);
    for (int round = 0; round < 200; ++round) {
        TatDiagram settled;
        TatDiagram literal;
        const int count = 1 + static_cast<int>(random() % 40);
        for (int i = 0; i < count; ++i) {
            // Stale tags, shared keys and negative positions that the repaint puts back.
            const double left = static_cast<double>(random() % 80) - 30;
            const double top = static_cast<double>(random() % 600) - 100;
            // Keys here run from -3 to 4 and from 997 to 1004, so tags below 1005 often land on
            // them.
            const int tag = static_cast<int>(random() % 1005);
            Place(settled, left, top, tag);
            Place(literal, left, top, tag);
        }
        SettleExecutionOrder(settled);
        LiteralRepaint(literal);
        ASSERT_EQ(Tags(settled), Tags(literal)) << "round " << round;
        for (std::size_t i = 0; i < settled.BlockCount(); ++i) {
            EXPECT_EQ(settled.Block(i).OrderNumber, literal.Block(i).OrderNumber);
            EXPECT_EQ(settled.Block(i).Bounds(), literal.Block(i).Bounds());
        }
    }
}

} // namespace
} // namespace vexa
