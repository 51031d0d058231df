/*
 * Tests BuildJob on a saved project with one input block, through a starter lambda that records
 * each script path it is given and returns a FakeScript whose Running() reads a flag the test
 * owns. Start writes the generated sources into the project folder and returns a CompileOutcome.
 * Each Tick polls the current script; once it reports stopped, the job reads the files the
 * compiler left and goes on to the next script. The memo collects the hardware warning, the
 * compiler's lines and a size summary.
 */
#include "address_blocks.h"
#include "build_job.h"
#include "element_names.h"
#include "project_fixture.h"
#include "text_file.h"

#include <gtest/gtest.h>

namespace vexa {
namespace {

// A script that runs until the test ends it.
struct FakeScript : RunningScript {
    // Keeps only a pointer, so the flag must outlive the script.
    explicit FakeScript(const bool* flag) : running(flag) {}
    // Read afresh at every poll, so clearing the flag ends the script at the next Tick.
    bool Running() override { return *running; }
    const bool* running;
};

// A build through scripts the test plays: the memo shows the hardware warning above the
// compiler's lines from the start to the success line, which counts it and follows what the
// program takes of the controller.
TEST(BuildJob, TheMemoShowsTheWarningsAboveTheCompilersLines) {
    test::ProjectFixture designer;
    designer.NewFunction("MAIN");
    auto block = std::make_unique<TbIN>(designer.bench.environment);
    block->Name = ElementNamer(designer.project.ElementNamesInUse()).Next("MAIN", "TbIN");
    block->StrAddress = "I0.0";
    designer.project.Page(0).AddBlock(std::move(block));
    const std::filesystem::path folder = designer.folder.Path();
    ASSERT_TRUE(designer.project.SaveProjectTo(folder / "pump.prg"));

    // Stays true through the first Tick, so Compile.sh still counts as running there.
    bool compiling = true;
    std::vector<std::filesystem::path> started;
    BuildJob build([&](const std::filesystem::path& script) {
        started.push_back(script);
        return std::make_unique<FakeScript>(&compiling);
    });
    ASSERT_EQ(build.Start(designer.project, designer.hardware, designer.prompts, false),
              CompileOutcome::Started);
    const std::string warning =
        "warning: the hardware table is empty: the program reads no inputs and writes no outputs";
    EXPECT_EQ(build.Memo(), (std::vector<std::string>{warning, "Processing."}));
    EXPECT_TRUE(std::filesystem::exists(folder / "pump.c"));
    EXPECT_TRUE(std::filesystem::exists(folder / "display_strings.h"));
    EXPECT_TRUE(std::filesystem::exists(folder / "library_parts" / "function.h"));

    build.Tick();
    EXPECT_TRUE(build.Active());
    // The compiler's files are written before the flag clears, because the job reads them only
    // after the script stops.
    WriteFileAtomic(folder / "error.txt", "");
    WriteFileAtomic(folder / "pump.ihx", ":00000001FF\n");
    WriteFileAtomic(folder / "pump.mem",
                    "   EXTERNAL RAM     0x0001   0x049c    1180     2000   \n"
                    "   ROM/EPROM/FLASH  0x0000   0x4819   18458    32000   \n");
    compiling = false;
    build.Tick();
    EXPECT_FALSE(build.Active());
    const std::vector<std::string> memo = build.Memo();
    EXPECT_EQ(memo.front(), warning);
    const auto success = std::find(memo.begin(), memo.end(),
                                   "--File was compiled succesfully with 1 warning!   " +
                                       (folder / "pump.c").string());
    ASSERT_NE(success, memo.end());
    // Percentages are truncated: 18458 of 32000 is 57.68 %, shown as 57 %; 1180 of 2000 is 59 %.
    EXPECT_EQ(*(success - 1),
              "Code: 18,458 of 32,000 bytes (57 %), memory: 1,180 of 2,000 bytes (59 %)");
    // The one line beyond the compiler's lines is the hardware warning on top.
    EXPECT_EQ(build.CompilerLines().size() + 1, build.Memo().size());
    EXPECT_EQ(started,
              (std::vector<std::filesystem::path>{folder / "Compile.sh", folder / "CreatHex.sh"}));
}

// While the simulation runs Compile does nothing; a project never saved is refused.
TEST(BuildJob, IgnoredWhileRunningRefusedWithoutAFile) {
    test::ProjectFixture designer;
    designer.NewFunction("MAIN");
    // Neither Start below launches a script, so this starter is never used.
    BuildJob build([](const std::filesystem::path&) { return nullptr; });
    EXPECT_EQ(build.Start(designer.project, designer.hardware, designer.prompts, true),
              CompileOutcome::Ignored);
    EXPECT_EQ(build.Start(designer.project, designer.hardware, designer.prompts, false),
              CompileOutcome::Refused);
    EXPECT_TRUE(build.Findings().refusal.passed);
    EXPECT_FALSE(build.Active());
}

} // namespace
} // namespace vexa
