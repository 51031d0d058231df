#include "memory_estimate.h"
#include "project_fixture.h"
#include "registry.h"

#include <gtest/gtest.h>

namespace vexa {
namespace {

const std::filesystem::path kExamples =
    std::filesystem::path(VEXA_CATALOG_DIR).parent_path() / "examples";

// A block the library has no structure for would make every estimate of it short.
TEST(MemoryEstimate, EveryBlockButThePenHasAStructure) {
    for (const BlockClass& block : BlockClasses()) {
        EXPECT_EQ(ControllerStructureBytes(block.name).has_value(), block.name != "TOscPen")
            << block.name;
    }
    EXPECT_EQ(ControllerStructureBytes("TpTIMER"), ControllerStructureBytes("TpTimer"));
    EXPECT_EQ(ControllerStructureBytes("TNoSuchRoutine"), std::nullopt);
}

// The structures of the examples add up to what SDCC 4.2 placed beside the library's own memory:
// their builds took 971, 971, 1,061 and 992 bytes of external memory.
TEST(MemoryEstimate, TheExamplesTakeTheLibraryAndTheirStructures) {
    const struct {
        const char* example;
        std::size_t structures;
    } cases[] = {{"tank", 94}, {"limits", 94}, {"pid_loop", 184}, {"traffic_light", 115}};
    for (const auto& c : cases) {
        test::ProjectFixture designer;
        ASSERT_TRUE(designer.project.OpenProjectFile(kExamples / c.example /
                                                     (std::string(c.example) + ".prg")));
        const std::size_t estimate = EstimatedMemoryBytes(designer.project.Pages());
        EXPECT_EQ(estimate, kLibraryMemoryBytes + c.structures) << c.example;
        EXPECT_EQ(MemoryWarning(estimate), std::nullopt) << c.example;
    }
}

TEST(MemoryEstimate, WarnsAboveTheControllersMemoryRoundedUpToTen) {
    EXPECT_EQ(MemoryWarning(2000), std::nullopt);
    EXPECT_EQ(MemoryWarning(2001),
              "warning: the program needs about 2,010 bytes of the controller's 2,000 bytes of "
              "memory");
    EXPECT_EQ(MemoryWarning(5380),
              "warning: the program needs about 5,380 bytes of the controller's 2,000 bytes of "
              "memory");
}

} // namespace
} // namespace vexa
