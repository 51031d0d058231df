#include "page_index.h"
#include "page_looks.h"
#include "recording_painter.h"
#include "two_pin_block.h"

#include <gtest/gtest.h>

#include <functional>

namespace vexa {
namespace {

using test::Place;
using test::TwoPinBlock;

bool Meets(const PixelRect& a, const PixelRect& b) {
    return a.left <= b.right && a.right >= b.left && a.top <= b.bottom && a.bottom >= b.top;
}

// A grid of blocks across many cells, each linked to its right neighbour, and one long link
// bent round a corner far from most of the page.
struct GridPage {
    GridPage() {
        for (int row = 0; row < 12; ++row) {
            for (int column = 0; column < 12; ++column) {
                Place(page, column * 90.0, row * 110.0);
                if (column > 0) {
                    page.DrawLink(page.Block(page.BlockCount() - 2), 0,
                                  page.Block(page.BlockCount() - 1), 1);
                }
            }
        }
        TDiagramSideLine& bent = page.DrawLink(page.Block(0), 0, page.Block(143), 1);
        bent.RoutePoints = {{2000, 30}, {2000, 1350}};
        bentLink = page.LinkCount() - 1;
    }
    TatDiagram page;
    std::size_t bentLink = 0;
};

// The index finds exactly what a look over every item finds, at zooms and in areas that cross
// cells, lie off the page or sit inside a bent link's box but away from its runs.
TEST(PageIndex, FindsWhatReachesAnAreaOnceInDrawingOrder) {
    GridPage grid;
    TatDiagram& page = grid.page;
    const PixelRect areas[] = {{0, 0, 1, 1},           {250, 250, 260, 700},
                               {-300, -300, -10, -10}, {100, 900, 900, 1000},
                               {1500, 600, 1600, 700}, {0, 0, 4000, 4000},
                               {1990, 400, 2010, 410}, {5000, 5000, 5100, 5100}};
    for (const int zoom : {100, 50, 200}) {
        page.Zoom = zoom;
        PageIndex index;
        ASSERT_TRUE(index.Update(page));
        EXPECT_FALSE(index.Update(page)) << "nothing moved";
        for (const PixelRect& area : areas) {
            PageItems expected;
            for (std::size_t i = 0; i < page.BlockCount(); ++i) {
                if (Meets(BlockReach(page.Block(i), zoom), area)) {
                    expected.blocks.push_back(i);
                }
            }
            for (std::size_t i = 0; i < page.LinkCount(); ++i) {
                const auto& runs = index.LinkArea(i);
                if (std::any_of(runs.begin(), runs.end(),
                                [&](const PixelRect& run) { return Meets(run, area); })) {
                    expected.links.push_back(i);
                }
            }
            const PageItems found = index.Query(area);
            const std::string where = "zoom " + std::to_string(zoom) + " at " +
                                      std::to_string(area.left) + "," + std::to_string(area.top);
            EXPECT_EQ(found.blocks, expected.blocks) << where;
            EXPECT_EQ(found.links, expected.links) << where;
        }
    }
    page.Zoom = 100;
    PageIndex index;
    index.Update(page);
    const auto links = index.Query({1500, 600, 1600, 700}).links;
    EXPECT_TRUE(std::find(links.begin(), links.end(), grid.bentLink) == links.end())
        << "inside the bent link's box, away from its runs";
    EXPECT_EQ(index.Query({1990, 600, 2010, 610}).links, std::vector<std::size_t>{grid.bentLink});

    page.Block(5).Left += 10;
    EXPECT_TRUE(index.Update(page)) << "a block moved";
    page.Link(3).RoutePoints.push_back({400, 400});
    EXPECT_TRUE(index.Update(page)) << "a link bent";
}

// After a scan only the blocks and links that look otherwise are reported, where they are drawn.
TEST(PageLooks, ReportsOnlyWhatLooksOtherwise) {
    TatDiagram page;
    auto& a = Place(page, 0, 0);
    auto& b = Place(page, 200, 0);
    auto& c = Place(page, 0, 300);
    TDiagramSideLine& ab = page.DrawLink(a, 0, b, 1);
    for (auto* block : {&a, &b, &c}) {
        block->RunMode = 1;
    }
    PageIndex index;
    index.Update(page);
    test::RecordingPainter measure;
    PageLooks looks(measure);
    const PixelRect everything{-1000, -1000, 5000, 5000};
    EXPECT_TRUE(looks.Update(page, index, index.Query(everything)).areas.empty())
        << "seen for the first time";

    // Each changed block is reported by the box of its drawing, before and after: its rectangle
    // and what stands around it, within its reach; a changed link by its runs.
    const auto expectBlock = [&](const PixelRect& area, std::size_t block, const char* what) {
        const PixelRect drawn = BlockPixelRect(page.Block(block), page.Zoom);
        const PixelRect reach = index.BlockArea(block);
        EXPECT_TRUE(area.left <= drawn.left && area.top <= drawn.top && area.right >= drawn.right &&
                    area.bottom >= drawn.bottom)
            << what;
        EXPECT_TRUE(area.left >= reach.left && area.top >= reach.top && area.right <= reach.right &&
                    area.bottom <= reach.bottom)
            << what;
    };
    struct Case {
        const char* what;
        std::function<void()> change;
        std::vector<std::size_t> blocks;
        bool link;
    };
    const Case cases[] = {
        {"nothing", [] {}, {}, false},
        {"a value", [&] { b.Pins()[1].AnchorValue = PinValue::Boolean(true); }, {1}, false},
        {"the same value again",
         [&] { b.Pins()[1].AnchorValue = PinValue::Boolean(true); },
         {},
         false},
        {"a link's colour", [&] { ab.PenColor = 0x008000; }, {}, true},
        {"a selection", [&] { c.Selected = true; }, {2}, false},
        {"values on two blocks",
         [&] {
             a.Pins()[0].AnchorValue = PinValue::Integer(7);
             c.Pins()[0].AnchorValue = PinValue::Integer(7);
         },
         {0, 2},
         false},
    };
    for (const Case& test : cases) {
        test.change();
        const PageLooks::Changes changes = looks.Update(page, index, index.Query(everything));
        EXPECT_TRUE(changes.settled);
        std::vector<PixelRect> expected = test.link ? index.LinkArea(0) : std::vector<PixelRect>{};
        ASSERT_EQ(changes.areas.size(), test.link ? expected.size() : test.blocks.size())
            << test.what;
        if (test.link) {
            EXPECT_EQ(changes.areas, expected) << test.what;
        }
        for (std::size_t i = 0; i < test.blocks.size(); ++i) {
            expectBlock(changes.areas[i], test.blocks[i], test.what);
        }
    }
    // A change outside the area asked about waits until that area is looked at.
    c.Pins()[1].AnchorValue = PinValue::Boolean(true);
    EXPECT_TRUE(looks.Update(page, index, index.Query({0, 0, 10, 10})).areas.empty());
    const auto later = looks.Update(page, index, index.Query(everything)).areas;
    ASSERT_EQ(later.size(), 1U);
    expectBlock(later[0], 2, "later");
}

} // namespace
} // namespace vexa
