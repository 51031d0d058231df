#include "bench_pages.h"
#include "block_test_support.h"
#include "function_file.h"
#include "route_checks.h"

#include <gtest/gtest.h>

namespace vexa {
namespace {

// Every function file of the examples as saved, and a page of 500 blocks and 500 links routed
// from scratch: no run through a block, every parting of a net's links at a dot, no two nets
// along one stretch, no label on a link or on another block's label; running, with a value
// five digits wide at every pin, no two labels overlap (a value goes on a link only where every
// place round its pin is taken).
TEST(RoutedPages, TheExamplesAndAFiveHundredBlockPageKeepEveryRule) {
    test::BlockBench bench;
    const auto examples = std::filesystem::path(VEXA_CATALOG_DIR).parent_path() / "examples";
    int pages = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(examples)) {
        if (entry.path().extension() != ".pou") {
            continue;
        }
        const auto page = LoadFunctionFile(entry.path(), bench.environment, {});
        EXPECT_EQ(test::RouteFaults(*page), std::vector<std::string>{}) << entry.path();
        EXPECT_EQ(test::LabelFaults(*page), std::vector<std::string>{}) << entry.path();
        test::ShowRunning(*page);
        EXPECT_EQ(test::LabelFaults(*page, false), std::vector<std::string>{})
            << entry.path() << " running";
        ++pages;
    }
    EXPECT_GE(pages, 5);

    TatDiagram big;
    big.SetFCName("BIG");
    bench::AddRoutedUnits(big, bench.environment, 50, bench::SpacedUnit);
    ASSERT_EQ(big.BlockCount(), 500U);
    ASSERT_EQ(big.LinkCount(), 500U);
    EXPECT_EQ(test::RouteFaults(big), std::vector<std::string>{});
    EXPECT_EQ(test::LabelFaults(big), std::vector<std::string>{});
    test::ShowRunning(big);
    EXPECT_EQ(test::LabelFaults(big, false), std::vector<std::string>{}) << "running";
}

} // namespace
} // namespace vexa
