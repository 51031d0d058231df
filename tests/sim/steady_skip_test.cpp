/*
 * Checks that the engine, which skips blocks whose inputs stood still, produces the same results
 * as executing every block in every scan. BuildRandomPage turns a seed into a page of 40 random
 * blocks joined by random links, including feedback, enables and output-to-output links. The test
 * builds that page twice. One copy runs through the engine's driver and the other through
 * WalkScan. Over 40 scans, with outside writes to memory every third scan, the Q and M bytes, the
 * bits of each pin and each block's InputEnabled must match after every scan.
 */
#include "arithmetic_blocks.h"
#include "bit_functions.h"
#include "execution_order.h"
#include "gates.h"
#include "numeric_blocks.h"
#include "test_project.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace vexa {
namespace {

using test::DiagramBuilder;

// Input, gate, arithmetic and output blocks at random places, linked at random: feedback, enables
// and links between two outputs (as a loaded file may hold) included. The same seed builds the
// same page.
void BuildRandomPage(DiagramBuilder& builder, TatDiagram& page, unsigned seed) {
    // Both builds draw the same sequence from the same seed, and each draw is made in the same
    // order regardless of block kind, so the two pages come out identical.
    std::mt19937 random(seed);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    std::vector<TCustomDiagramBlock*> blocks;
    for (int i = 0; i < 40; ++i) {
        const double left = pick(2000);
        const double top = pick(2000);
        // Bits range over M or Q 0.0 to 2.7. Input words are MW20 to MW26 (pick(4)=3 gives "26"),
        // while outputs use MW40 to MW54, so outputs never overwrite inputs.
        const std::string bit = std::to_string(pick(3)) + "." + std::to_string(pick(8));
        const std::string word = std::to_string(2 * (10 + pick(4)));
        // pick(10) yields 0 to 9; 9 falls to the default case, an integer output.
        switch (pick(10)) {
        case 0:
            blocks.push_back(&builder.Io<TbIN>("M" + bit, left, top));
            break;
        case 1:
            blocks.push_back(&builder.Io<TiIN>("MW" + word, left, top));
            break;
        case 2:
            blocks.push_back(&builder.Add<TbAND>(left, top));
            break;
        case 3:
            blocks.push_back(&builder.Add<TbOR>(left, top));
            break;
        case 4:
            blocks.push_back(&builder.Add<TbNOT>(left, top));
            break;
        case 5:
            blocks.push_back(&builder.Add<TiADD>(left, top));
            break;
        case 6:
            blocks.push_back(&builder.Add<TiMOVE>(left, top));
            break;
        case 7:
            blocks.push_back(&builder.Add<TiGT>(left, top));
            break;
        case 8:
            blocks.push_back(&builder.Io<TbOUT>("Q" + bit, left, top));
            break;
        default:
            blocks.push_back(
                &builder.Io<TiOUT>("MW" + std::to_string(2 * (20 + pick(8))), left, top));
        }
        // pick(4) is drawn before the class test, so the draw happens for every block. Roughly a
        // quarter of the blocks other than TbIN get their enable input switched on.
        if (pick(4) == 0 && blocks.back()->ClassName() != "TbIN") {
            blocks.back()->SetEN(true);
        }
    }
    // Picks a random pin of the wanted direction, or -1 when the block has none; it draws only
    // when there is a pin to choose.
    const auto pinOf = [&](TCustomDiagramBlock& block, bool output) {
        std::vector<int> pins;
        for (std::size_t k = 0; k < block.Pins().size(); ++k) {
            if (block.Pins()[k].IsOutput() == output) {
                pins.push_back(static_cast<int>(k));
            }
        }
        return pins.empty() ? -1
                            : pins[static_cast<std::size_t>(pick(static_cast<int>(pins.size())))];
    };
    // Every sixth attempt, starting at 0, links an output to another output. Pins are drawn before
    // the skip test so the draw sequence never depends on which attempts are skipped.
    for (int attempt = 0; attempt < 150; ++attempt) {
        TCustomDiagramBlock& from = *blocks[static_cast<std::size_t>(pick(40))];
        TCustomDiagramBlock& to = *blocks[static_cast<std::size_t>(pick(40))];
        const bool bothOutputs = attempt % 6 == 0;
        const int fromPin = pinOf(from, true);
        const int toPin = pinOf(to, bothOutputs);
        if (&from == &to || fromPin < 0 || toPin < 0) {
            continue;
        }
        TDiagramSideLine& link = page.AddLink(std::make_unique<TDiagramSideLine>());
        if (!page.AttachLinkEnd(link, LinkSide::Source, from, fromPin) ||
            !page.AttachLinkEnd(link, LinkSide::Target, to, toPin)) {
            // A link whose either end the page refuses is removed again, so only fully attached
            // links remain.
            page.DeleteLink(link);
        }
    }
}

// The scan as a plain walk over the diagram: each block in execution order, then right after it
// the copies along its links in link-list order, its ENO the enable of what it feeds.
void WalkScan(TatDiagram& page, const std::vector<TCustomDiagramBlock*>& order) {
    for (TCustomDiagramBlock* block : order) {
        block->Execute();
        const auto pins = block->Pins();
        // A block without enable, or without pins, always enables what it feeds; otherwise its
        // last pin, the ENO, decides.
        const bool enables = !block->EN() || pins.empty() || pins.back().AnchorValue.IsTrue();
        // Every link is checked for every block, so values flow right after their block runs, in
        // link-list order.
        for (std::size_t i = 0; i < page.LinkCount(); ++i) {
            TDiagramSideLine& link = page.Link(i);
            TLinkPoint* source = link.EndPin(LinkSide::Source);
            TLinkPoint* target = link.EndPin(LinkSide::Target);
            // A link with an unattached end carries nothing.
            if (source == nullptr || target == nullptr) {
                continue;
            }
            if (link.Source().Anchor == block && source->IsOutput()) {
                target->AnchorValue = source->AnchorValue;
                link.Target().Anchor->InputEnabled = enables;
            }
            // For a link joining two outputs, when its target belongs to this block the copy runs
            // backwards, from target to source.
            if (link.Target().Anchor == block && target->IsOutput()) {
                source->AnchorValue = target->AnchorValue;
                link.Source().Anchor->InputEnabled = enables;
            }
        }
    }
}

// The engine leaves out blocks whose inputs stood still; scan for scan it must show what the
// plain walk shows, in memory and on every pin, while inputs change from outside now and then.
TEST(SteadySkip, TheScanShowsWhatAPlainWalkShows) {
    for (unsigned seed = 1; seed <= 30; ++seed) {
        test::TestProject engine;
        test::TestProject walk;
        DiagramBuilder run = engine.AddPage("MAIN", FreeCycle);
        DiagramBuilder walked = walk.AddPage("MAIN", FreeCycle);
        BuildRandomPage(run, *engine.pages[0], seed);
        BuildRandomPage(walked, *walk.pages[0], seed);
        TatDiagram& page = *walk.pages[0];
        // Equal link counts confirm that the same seed built the same page in both projects.
        ASSERT_EQ(page.LinkCount(), engine.pages[0]->LinkCount());

        ASSERT_TRUE(engine.driver.Start()) << seed;
        // The walked page gets its execution order the same way. Blocks are sorted by Tag, and the
        // stable sort keeps page order for equal tags.
        SettleExecutionOrder(page);
        std::vector<TCustomDiagramBlock*> order;
        for (std::size_t i = 0; i < page.BlockCount(); ++i) {
            page.Block(i).Reset();
            order.push_back(&page.Block(i));
        }
        std::stable_sort(order.begin(), order.end(),
                         [](const auto* a, const auto* b) { return a->Tag < b->Tag; });
        walk.bench.memory.ClearProcessImage();

        std::mt19937 outside(seed);
        // Scan n is simulated at n·10 ms, the free-cycle interval, so each AdvanceTo runs exactly
        // one engine scan to match one WalkScan.
        for (int scan = 1; scan <= 40; ++scan) {
            // Every third scan, both memories get the same write: a value from -2 to 2 in MW20 to
            // MW26 (outside()%4 = 1 gives MW22) and a random M bit. The write happens before that
            // scan.
            if (scan % 3 == 0) {
                const std::string word = "MW" + std::to_string(2 * (10 + outside() % 4));
                const auto value = static_cast<std::int32_t>(outside() % 5) - 2;
                const std::string bit =
                    "M" + std::to_string(outside() % 3) + "." + std::to_string(outside() % 8);
                const bool on = outside() % 2 == 0;
                for (test::TestProject* project : {&engine, &walk}) {
                    project->bench.memory.WriteInteger(word, value);
                    project->bench.memory.WriteBit(bit, on);
                }
            }
            engine.driver.AdvanceTo(scan * 10.0);
            WalkScan(page, order);
            ASSERT_TRUE(engine.errors.empty()) << seed;
            for (const Area area : {Area::Q, Area::M}) {
                const auto a = engine.bench.memory.Bytes(area);
                const auto b = walk.bench.memory.Bytes(area);
                ASSERT_TRUE(std::equal(a.begin(), a.end(), b.begin(), b.end()))
                    << "seed " << seed << ", scan " << scan;
            }
            for (std::size_t i = 0; i < page.BlockCount(); ++i) {
                const auto a = engine.pages[0]->Block(i).Pins();
                const auto b = page.Block(i).Pins();
                for (std::size_t k = 0; k < a.size(); ++k) {
                    // Pins are compared by their bits, not as values.
                    ASSERT_TRUE(a[k].AnchorValue.SameBits(b[k].AnchorValue))
                        << "seed " << seed << ", scan " << scan << ", block " << page.Block(i).Name
                        << ", pin " << k;
                }
                ASSERT_EQ(engine.pages[0]->Block(i).InputEnabled, page.Block(i).InputEnabled);
            }
        }
    }
}

} // namespace
} // namespace vexa
