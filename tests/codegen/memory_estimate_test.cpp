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

// The library's parts for a set of block types, as SDCC 4.2 placed them: the helpers that the
// routines share count once.
TEST(MemoryEstimate, TheLibrarysPartsShareTheirHelpers) {
    const struct {
        std::set<std::string, std::less<>> identifiers;
        std::size_t bytes;
    } cases[] = {
        {{}, 360},
        {{"TbIN", "TbOUT", "TiIN", "TiOUT", "TwIN", "TwOUT", "TrIN", "TrOUT", "TbAND"}, 360},
        {{"TiDIV", "TpTIMER"}, 395},
        {{"TpDPL_STR", "TpDPL_INT", "TpDPL_REAL", "TpDPL_WBUF"}, 513},
        {{"TpTimer", "TpTIMER"}, 395},
        {{"TpGEN", "TiMULL", "TFLT_TO_INT"}, 388},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LibraryMemoryBytes(c.identifiers), c.bytes) << c.bytes;
    }
}

// The examples' estimates are the external memory their builds took with SDCC 4.2.
TEST(MemoryEstimate, TheExamplesTakeWhatTheirBuildsTook) {
    const struct {
        const char* example;
        std::size_t bytes;
    } cases[] = {{"tank", 575}, {"limits", 438}, {"pid_loop", 514}, {"traffic_light", 472}};
    for (const auto& c : cases) {
        test::ProjectFixture designer;
        ASSERT_TRUE(designer.project.OpenProjectFile(kExamples / c.example /
                                                     (std::string(c.example) + ".prg")));
        const std::size_t estimate = EstimatedMemoryBytes(designer.project.Pages());
        EXPECT_EQ(estimate, c.bytes) << c.example;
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
