#include "controller_capacity.h"

#include <gtest/gtest.h>

namespace vexa {
namespace {

// The end of a .mem file as SDCC 4.2's linker writes it for a program that does not fit.
const char* const kTooBig = "Other memory:\n"
                            "   Name             Start    End      Size     Max     \n"
                            "   ---------------- -------- -------- -------- --------\n"
                            "   PAGED EXT. RAM                         0      256   \n"
                            "   EXTERNAL RAM     0x0001   0x1501    5377     2000   \n"
                            "   ROM/EPROM/FLASH  0x0000   0x853f   34112    32000   \n"
                            "*** ERROR: Insufficient EXTERNAL RAM memory.\n"
                            "*** ERROR: Insufficient ROM/EPROM/FLASH memory.\n";

TEST(ControllerCapacity, ReadsTheRowsOfTheMemFile) {
    const BuildCapacity capacity = ReadBuildCapacity(kTooBig);
    ASSERT_TRUE(capacity.code && capacity.memory);
    EXPECT_EQ(capacity.code->used, 34112u);
    EXPECT_EQ(capacity.code->limit, 32000u);
    EXPECT_EQ(capacity.memory->used, 5377u);
    EXPECT_EQ(capacity.memory->limit, 2000u);

    // An empty area has no start and end; a damaged row and a missing one are no figures.
    const BuildCapacity odd =
        ReadBuildCapacity("   EXTERNAL RAM                  0     2000\r\n"
                          "   ROM/EPROM/FLASH  0x0000   0x4e17   19,992 32000\n");
    ASSERT_TRUE(odd.memory);
    EXPECT_EQ(odd.memory->used, 0u);
    EXPECT_FALSE(odd.code);
    EXPECT_FALSE(ReadBuildCapacity("Internal RAM layout:\n").memory);
}

TEST(ControllerCapacity, TheSummaryLineInFiguresAndWholePercentRoundedDown) {
    struct Case {
        std::size_t code, memory;
        const char* line;
    };
    for (const Case& c : {
             Case{19992, 971,
                  "Code: 19,992 of 32,000 bytes (62 %), memory: 971 of 2,000 bytes (48 %)"},
             Case{0, 1999, "Code: 0 of 32,000 bytes (0 %), memory: 1,999 of 2,000 bytes (99 %)"},
             Case{32000, 2000,
                  "Code: 32,000 of 32,000 bytes (100 %), memory: 2,000 of 2,000 bytes (100 %)"},
         }) {
        BuildCapacity capacity{AreaUse{c.code, 32000}, AreaUse{c.memory, 2000}};
        EXPECT_EQ(CapacityLine(capacity), c.line);
    }
    EXPECT_EQ(CapacityLine(BuildCapacity{AreaUse{1, 32000}, std::nullopt}), std::nullopt);
    EXPECT_EQ(ByteCount(1234567), "1,234,567");
    EXPECT_EQ(ByteCount(100), "100");
}

TEST(ControllerCapacity, ALinkerRefusalInWords) {
    const std::vector<std::string> both = {"?ASlink-Error-Insufficient EXTERNAL RAM memory.", "",
                                           "?ASlink-Error-Insufficient ROM/EPROM/FLASH memory."};
    EXPECT_EQ(NoFitLines(both, ReadBuildCapacity(kTooBig)),
              (std::vector<std::string>{
                  "The program does not fit: it needs 5,377 bytes of memory and the controller "
                  "has 2,000.",
                  "The program does not fit: it needs 34,112 bytes of code and the controller has "
                  "32,000."}));
    // Without the .mem file only the limit is known.
    EXPECT_EQ(NoFitLines({both[2]}, {}),
              (std::vector<std::string>{"The program does not fit: it needs more than the "
                                        "controller's 32,000 bytes of code."}));
    // A compile error is no refusal of the linker, whatever the .mem file says.
    EXPECT_TRUE(NoFitLines({"pump.c:5: syntax error"}, ReadBuildCapacity(kTooBig)).empty());
}

} // namespace
} // namespace vexa
