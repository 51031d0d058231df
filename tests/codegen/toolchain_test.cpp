/*
 * Tests the build around the SDCC compiler. It covers the command lines, CompileWatcher's polling
 * of the files a compile leaves behind, and CompileProject, which validates the project, writes
 * pump.c with its display-string and library-part headers, and then starts the compile script.
 * Most tests replace the shell with a starter that records each script path and returns a FakeRun
 * whose running flag and stop count live in the fixture. The test therefore decides when a compile
 * has ended by writing error.txt, pump.ihx and pump.mem itself and then calling Tick. Two tests
 * run the real ShellStarter with PATH or CPATH changed, and they restore the variable before any
 * assertion.
 */
#include "arithmetic_blocks.h"
#include "block_test_support.h"
#include "compile_command.h"
#include "display_strings_header.h"
#include "element_names.h"
#include "hardware_catalog.h"
#include "library_parts_header.h"
#include "memory_estimate.h"
#include "numeric_blocks.h"
#include "project_fixture.h"
#include "scripted_prompts.h"
#include "temp_folder.h"
#include "text_file.h"
#include "toolchain.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace vexa {
namespace {

// A script that "runs" until the test says it has ended, and a record of what was started.
struct FakeRun : RunningScript {
    // Both pointers point into the fixture, which outlives every run it starts.
    bool* running;
    int* stops;
    FakeRun(bool* flag, int* stopped) : running(flag), stops(stopped) {}
    // Follows the fixture's compiling flag, so a test ends a run by setting that flag to false.
    bool Running() override { return *running; }
    // Counts the stops instead of stopping anything, so a test can see how many runs were stopped.
    void Stop() override { ++*stops; }
};

struct Fixture {
    test::TempFolder folder;
    std::vector<std::filesystem::path> started;
    bool compiling = false;
    int stops = 0;
    // The starter captures this, so it records into the fixture it was built in. It is declared
    // after started, compiling and stops, so those members exist before it does.
    CompileWatcher watcher{[this](const std::filesystem::path& script) {
        started.push_back(script);
        return std::make_unique<FakeRun>(&compiling, &stops);
    }};
    // The output files (pump.c, pump.ihx, pump.hex, pump.mem and error.txt) all sit in the temp
    // folder next to pump.prg.
    BuildFiles files{folder / "pump.prg"};
};

TEST(Toolchain, CommandLinesQuoteEveryPath) {
    const BuildFiles files("/home/plc/my plant/pump.prg");
    // Every path is quoted because the folder name contains a space. The -o argument is the folder
    // with a trailing slash, and compiler messages go to error.txt through the shell redirect.
    EXPECT_EQ(CompileCommand(files),
              "sdcc --model-large --xram-size 2000 --code-size 32000 --use-stdout>"
              "\"/home/plc/my plant/error.txt\" -o \"/home/plc/my plant/\" "
              "\"/home/plc/my plant/pump.c\"");
    EXPECT_EQ(HexCommand(files),
              "packihx \"/home/plc/my plant/pump.ihx\">\"/home/plc/my plant/pump.hex\"");
}

TEST(Toolchain, StartDeletesOldOutputsAndWritesTheScript) {
    Fixture f;
    for (const char* old : {"error.txt", "pump.ihx", "pump.hex", "pump.mem", "pump.c"}) {
        WriteFileAtomic(f.folder / old, "old");
    }
    // Start removes the old outputs but keeps pump.c, which is the compiler's input. It writes
    // Compile.sh holding the command and a newline, starts it once, and opens the memo with
    // "Processing.".
    ASSERT_TRUE(f.watcher.Start(f.files));
    EXPECT_FALSE(std::filesystem::exists(f.folder / "pump.hex"));
    EXPECT_FALSE(std::filesystem::exists(f.folder / "error.txt"));
    EXPECT_TRUE(std::filesystem::exists(f.folder / "pump.c"));
    EXPECT_EQ(ReadFileBytes(f.folder / "Compile.sh"), CompileCommand(f.files) + "\n");
    EXPECT_EQ(f.started, std::vector<std::filesystem::path>{f.folder / "Compile.sh"});
    EXPECT_EQ(f.watcher.Memo(), std::vector<std::string>{"Processing."});
}

TEST(Toolchain, GivesUpAfterFiftyTicksWithoutMessages) {
    Fixture f;
    f.watcher.Start(f.files);
    // Each tick with no messages adds one dot to the first memo line, so after 50 ticks the line
    // is "Processing." followed by 50 dots.
    for (int tick = 1; tick <= 50; ++tick) {
        f.watcher.Tick();
    }
    EXPECT_TRUE(f.watcher.Active());
    EXPECT_EQ(f.watcher.Memo().front(), "Processing." + std::string(50, '.'));
    // The 51st tick without messages gives up and ends the watch with the error line.
    f.watcher.Tick();
    EXPECT_FALSE(f.watcher.Active());
    EXPECT_EQ(f.watcher.Memo().back(), "ERROR: Do not create out file. May be SDCC compiler not "
                                       "instailed. Please install SDCC again!");
}

TEST(Toolchain, CompileErrorsShowTheMessagesAndTheErrorLine) {
    Fixture f;
    f.compiling = true;
    f.watcher.Start(f.files);
    WriteFileAtomic(f.folder / "error.txt", "pump.c:5: syntax error\n");
    // While the run still reports Running, error.txt may be incomplete, so this tick neither reads
    // it nor ends the watch.
    f.watcher.Tick(); // still compiling: the messages are not final yet
    EXPECT_TRUE(f.watcher.Active());
    f.compiling = false;
    // Once the run has ended, the messages go into the memo line by line. Since no pump.ihx was
    // written, the error line follows them.
    f.watcher.Tick();
    EXPECT_FALSE(f.watcher.Active());
    EXPECT_EQ(f.watcher.Memo(), (std::vector<std::string>{"pump.c:5: syntax error",
                                                          "ERROR: IHX and HEX file not create."}));
}

// The end of the linker's .mem file: what the program takes of the controller.
const char* const kMemRows = "   EXTERNAL RAM     0x0001   0x03cb     971     2000   \n"
                             "   ROM/EPROM/FLASH  0x0000   0x4e17   19992    32000   \n";

TEST(Toolchain, SuccessShowsTheMemorySummaryInFiguresAndStartsThePacker) {
    Fixture f;
    f.watcher.Start(f.files);
    WriteFileAtomic(f.folder / "error.txt", "");
    WriteFileAtomic(f.folder / "pump.ihx", ":00000001FF\n");
    // The CR before the newline is dropped, and the first memo line becomes "Internal RAM
    // layout:".
    WriteFileAtomic(f.folder / "pump.mem", std::string("Internal RAM layout:\r\n") + kMemRows);
    f.watcher.Tick();
    EXPECT_FALSE(f.watcher.Active());
    // The figures come from the .mem rows: 19,992 of 32,000 is 62.475 % and is shown as 62 %, and
    // 971 of 2,000 is 48.55 % and is shown as 48 %, so the percentages are cut, not rounded. On
    // success, the memo no longer starts with "Processing.".
    EXPECT_EQ(f.watcher.Memo(),
              (std::vector<std::string>{
                  "Internal RAM layout:", "   EXTERNAL RAM     0x0001   0x03cb     971     2000   ",
                  "   ROM/EPROM/FLASH  0x0000   0x4e17   19992    32000   ",
                  "Code: 19,992 of 32,000 bytes (62 %), memory: 971 of 2,000 bytes (48 %)",
                  "--File was compiled succesfully!   " + (f.folder / "pump.c").string(),
                  "--Create file " + (f.folder / "pump.ihx").string(),
                  "--Create file " + (f.folder / "pump.hex").string()}));
    // Success writes CreatHex.sh holding the packer command and starts it as the last script.
    EXPECT_EQ(ReadFileBytes(f.folder / "CreatHex.sh"), HexCommand(f.files) + "\n");
    EXPECT_EQ(f.started.back(), f.folder / "CreatHex.sh");
}

// A program the linker cannot place: its messages stay as they are, the words follow them with
// the figures of the .mem file it left, as far as it left one, and the error line ends the memo.
TEST(Toolchain, AProgramThatDoesNotFitIsToldInWords) {
    const std::string refusal = "?ASlink-Error-Insufficient EXTERNAL RAM memory.";
    // Both cases run: once with a .mem file whose EXTERNAL RAM row gives the 5,377 bytes quoted in
    // the words, and once without a .mem file, when only the controller's 2,000 bytes can be
    // named.
    for (const bool withMem : {true, false}) {
        Fixture f;
        f.watcher.Start(f.files);
        // The empty line before the refusal is kept as the first memo line.
        WriteFileAtomic(f.folder / "error.txt", "\n" + refusal + "\n");
        if (withMem) {
            WriteFileAtomic(f.folder / "pump.mem",
                            "   EXTERNAL RAM     0x0001   0x1501    5377     2000   \n"
                            "   ROM/EPROM/FLASH  0x0000   0x5996   22935    32000   \n"
                            "*** ERROR: Insufficient EXTERNAL RAM memory.\n");
        }
        f.watcher.Tick();
        EXPECT_FALSE(f.watcher.Active());
        EXPECT_EQ(f.watcher.Memo(),
                  (std::vector<std::string>{
                      "", refusal,
                      withMem ? "The program does not fit: it needs 5,377 bytes of memory and the "
                                "controller has 2,000."
                              : "The program does not fit: it needs more than the controller's "
                                "2,000 bytes of memory.",
                      "ERROR: IHX and HEX file not create."}));
    }
}

// The compiler's success line, once the compile script has left its files.
std::string SuccessLine(Fixture& f) {
    // The .mem file holds one line and no memory rows, so a successful tick leaves four memo
    // lines: that line, the success line and the two created-file lines.
    WriteFileAtomic(f.folder / "error.txt", "");
    WriteFileAtomic(f.folder / "pump.ihx", ":00000001FF\n");
    WriteFileAtomic(f.folder / "pump.mem", "stack: 10\n");
    f.watcher.Tick();
    // Index 1 is the success line only when there are exactly four memo lines; any other count
    // returns "no success", which fails the comparison.
    return f.watcher.Memo().size() == 4 ? f.watcher.Memo()[1] : "no success";
}

TEST(Toolchain, TheSuccessLineCountsTheWarningsOfTheBuild) {
    Fixture f;
    // The second argument is the number of warnings; a count of 1 gives the singular "warning".
    f.watcher.Start(f.files, 1);
    EXPECT_EQ(SuccessLine(f), "--File was compiled succesfully with 1 warning!   " +
                                  (f.folder / "pump.c").string());
}

TEST(Toolchain, ASecondCompileStopsTheFirst) {
    Fixture f;
    f.compiling = true;
    ASSERT_TRUE(f.watcher.Start(f.files));
    EXPECT_EQ(f.stops, 0);
    // A Start while the first run still reports Running stops that run once before starting again.
    ASSERT_TRUE(f.watcher.Start(f.files));
    EXPECT_EQ(f.stops, 1);
}

// The real shell without a compiler on its path: the script ends at once, leaving the empty
// message file the shell made, and that is no compile error.
TEST(Toolchain, AMissingCompilerGivesUpWithTheShellsMessage) {
    test::TempFolder folder;
    const BuildFiles files(folder / "pump.prg");
    WriteFileAtomic(files.File(".c"), "void main(void) {}\n");
    const char* path = std::getenv("PATH");
    const std::string savedPath = path != nullptr ? path : "";
    ::setenv("PATH", folder.Path().c_str(), 1);
    // PATH now names only the empty temp folder, so the shell cannot find sdcc.
    CompileWatcher watcher(ShellStarter(folder.Path()));
    // PATH is restored before the first assertion, so a failed ASSERT does not leave the process
    // with the changed PATH.
    const bool started = watcher.Start(files);
    ::setenv("PATH", savedPath.c_str(), 1);
    ASSERT_TRUE(started);
    // Waits at most 200 ticks of 10 ms, about two seconds, for the script to end.
    for (int tick = 0; tick < 200 && watcher.Active(); ++tick) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        watcher.Tick();
    }
    ASSERT_FALSE(watcher.Active());
    const std::vector<std::string>& memo = watcher.Memo();
    ASSERT_GE(memo.size(), 3u);
    EXPECT_EQ(memo.front().rfind("Processing.", 0), 0u);
    // The second memo line is the shell's own message about sdcc, taken from error.txt.
    EXPECT_NE(memo[1].find("sdcc"), std::string::npos) << memo[1];
    EXPECT_EQ(memo.back(), "ERROR: Do not create out file. May be SDCC compiler not instailed. "
                           "Please install SDCC again!");
}

// The compiler finds the library through SDCC_INCLUDE and, before it, through CPATH the
// program's own function.h in the parts folder and the project's display strings in the
// script's folder, whatever the designer itself was started with.
TEST(Toolchain, TheScriptSearchesTheProjectFolderBeforeTheLibrary) {
    test::TempFolder folder;
    const std::filesystem::path script = folder / "Compile.sh";
    WriteFileAtomic(script,
                    "echo \"$CPATH|$SDCC_INCLUDE\" > \"" + (folder / "env.txt").string() + "\"\n");
    const char* inherited = std::getenv("CPATH");
    const std::string saved = inherited != nullptr ? inherited : "";
    ::setenv("CPATH", "/somewhere/else", 1);
    // The environment is read when the script starts, so CPATH is restored right after this call
    // and removed again if it was not set before.
    const auto run = ShellStarter("/opt/runtime")(script);
    if (inherited != nullptr) {
        ::setenv("CPATH", saved.c_str(), 1);
    } else {
        ::unsetenv("CPATH");
    }
    ASSERT_NE(run, nullptr);
    // Waits up to 500 × 10 ms, about five seconds, for the script to write env.txt.
    for (int wait = 0; wait < 500 && run->Running(); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // CPATH becomes the library_parts folder and then the script's folder, with the inherited
    // /somewhere/else dropped. SDCC_INCLUDE is the folder given to ShellStarter.
    EXPECT_EQ(ReadFileBytes(folder / "env.txt"), folder.Path().string() + "/library_parts:" +
                                                     folder.Path().string() + "|/opt/runtime\n");
}

TEST(CompileCommand, GuardsValidationAndTheSourceFile) {
    Fixture f;
    test::ProjectFixture designer;
    Project& project = designer.project;
    TextGrid& hardware = designer.hardware;
    test::ScriptedPrompts& prompts = designer.prompts;

    // With the fourth argument set to true, the call is Ignored. With it false and the project
    // never saved, the call is Refused with the prompt checked below.
    EXPECT_EQ(CompileProject(project, hardware, prompts, true, f.watcher), CompileOutcome::Ignored);
    EXPECT_EQ(CompileProject(project, hardware, prompts, false, f.watcher),
              CompileOutcome::Refused);
    EXPECT_EQ(prompts.messages.back(),
              "Please Save File befor compile! (Create folder in english!)");

    for (const char* name : {"FIRST", "SECOND"}) {
        auto page = std::make_unique<TatDiagram>();
        page->SetFCName(name);
        project.AddPage(std::move(page));
    }
    // The output on page 1 has no address yet, so validation fails there.
    auto& bad = project.Page(1).AddBlock(std::make_unique<TiOUT>(designer.bench.environment));
    bad.Name = "SECOND_iOUT1";
    project.SaveProjectTo(f.folder / "pump.prg");
    project.SetActivePage(0);
    // Validation fails even though page 0 is the active page.
    EXPECT_EQ(CompileProject(project, hardware, prompts, false, f.watcher),
              CompileOutcome::Refused);
    // The refusal switches to the page of the failing block and writes no pump.c.
    EXPECT_EQ(project.ActivePage(), 1u);
    EXPECT_FALSE(std::filesystem::exists(f.folder / "pump.c"));

    bad.StrAddress = "QW0";
    designer.panel.SetDisplayStrings({"Pump on"});
    // Once the address is valid, pump.c, display_strings.h and library_parts/function.h are
    // written, and Compile.sh is started last.
    EXPECT_EQ(CompileProject(project, hardware, prompts, false, f.watcher),
              CompileOutcome::Started);
    EXPECT_TRUE(std::filesystem::exists(f.folder / "pump.c"));
    // The display strings go with the program, under the name the library includes.
    EXPECT_EQ(ReadFileBytes(f.folder / "display_strings.h"),
              DisplayStringsHeaderBytes({"Pump on"}));
    // And the parts of the library the program uses, where the build looks first.
    EXPECT_EQ(ReadFileBytes(f.folder / "library_parts" / "function.h"),
              LibraryPartsHeaderBytes({"TiOUT"}));
    EXPECT_EQ(f.started.back(), f.folder / "Compile.sh");
}

// Addresses that no module transfers are warnings: the program is still built, and the
// compiler's success line counts them.
TEST(CompileCommand, HardwareWarningsGoWithTheBuild) {
    Fixture f;
    test::ProjectFixture designer;
    Project& project = designer.project;
    designer.NewFunction("MAIN");
    const auto add = [&](std::unique_ptr<TAddressBlock> block, const char* address) {
        // A new ElementNamer is made from the names currently in use, so each block gets the next
        // free name, such as MAIN_bOUT1 and then MAIN_bOUT2.
        block->Name = ElementNamer(project.ElementNamesInUse()).Next("MAIN", block->ClassName());
        block->StrAddress = address;
        project.Page(0).AddBlock(std::move(block));
    };
    add(std::make_unique<TbIN>(designer.bench.environment), "I0.0");
    add(std::make_unique<TbOUT>(designer.bench.environment), "Q0.0");
    add(std::make_unique<TbOUT>(designer.bench.environment), "Q1.0");
    // With only this output module in slot 2, Q0.0 is covered, while I0.0 and Q1.0 are warned
    // below.
    DropModule(designer.hardware, 2, "DO8-24V", Catalog::FromFile(VEXA_CATALOG_DIR "/HW.ini"));
    project.SaveProjectTo(f.folder / "pump.prg");

    CompileFindings findings;
    EXPECT_EQ(
        CompileProject(project, designer.hardware, designer.prompts, false, f.watcher, &findings),
        CompileOutcome::Started);
    EXPECT_TRUE(findings.refusal.passed);
    EXPECT_EQ(findings.warnings,
              (std::vector<std::string>{
                  "warning: MAIN/MAIN_bIN1: I0.0 is not on any configured module",
                  "warning: MAIN/MAIN_bOUT2: Q1.0 is not on any configured module"}));
    EXPECT_TRUE(std::filesystem::exists(f.folder / "pump.c"));
    // Both warnings are counted in the success line of the build that CompileProject started.
    EXPECT_EQ(SuccessLine(f), "--File was compiled succesfully with 2 warnings!   " +
                                  (f.folder / "pump.c").string());
}

// 300 integer additions need more external memory than the controller has: the build warns
// before compiling, after the hardware's warnings, and still goes ahead.
TEST(CompileCommand, AProgramTooBigForTheMemoryWarnsBeforeTheBuild) {
    Fixture f;
    test::ProjectFixture designer;
    Project& project = designer.project;
    designer.NewFunction("MAIN");
    for (int block = 0; block < 300; ++block) {
        auto adder = std::make_unique<TiADD>(designer.bench.environment);
        adder->Name = ElementNamer(project.ElementNamesInUse()).Next("MAIN", "TiADD");
        // The adders are placed 60 apart vertically, and each one gets a unique name from the
        // namer.
        adder->Top = 60 * block;
        project.Page(0).AddBlock(std::move(adder));
    }
    project.SaveProjectTo(f.folder / "pump.prg");

    CompileFindings findings;
    EXPECT_EQ(
        CompileProject(project, designer.hardware, designer.prompts, false, f.watcher, &findings),
        CompileOutcome::Started);
    ASSERT_EQ(findings.warnings.size(), 2u);
    // The first warning is the empty hardware table, which comes before the memory warning.
    EXPECT_EQ(findings.warnings[0].rfind("warning: the hardware table is empty", 0), 0u);
    // The estimate is the TiADD library part plus 13 bytes for each of the 300 adders, rounded up
    // to the next ten by adding 9 and then dividing and multiplying by 10; for example, 4,261
    // would become 4,270.
    EXPECT_EQ(findings.warnings[1],
              "warning: the program needs about " +
                  ByteCount((LibraryMemoryBytes({"TiADD"}) + 300 * 13 + 9) / 10 * 10) +
                  " bytes of the controller's 2,000 bytes of memory");
}

// A hardware cell that is no byte number would be pasted into main as it stands: the
// command refuses with what is wrong and touches no file.
TEST(CompileCommand, ADamagedHardwareCellRefuses) {
    Fixture f;
    test::ProjectFixture designer;
    Project& project = designer.project;
    TextGrid& hardware = designer.hardware;
    test::ScriptedPrompts& prompts = designer.prompts;
    auto page = std::make_unique<TatDiagram>();
    page->SetFCName("MAIN");
    project.AddPage(std::move(page));
    project.SaveProjectTo(f.folder / "pump.prg");
    hardware.SetCell(HardwareColumn::OutputArea, 2, "0");
    // The Length cell is no byte count, so the whole command is refused.
    hardware.SetCell(HardwareColumn::Length, 2, "1); P1 = 0xFF; while(1); (0");

    EXPECT_EQ(CompileProject(project, hardware, prompts, false, f.watcher),
              CompileOutcome::Refused);
    // The damage line is the only prompt shown.
    EXPECT_EQ(
        prompts.messages,
        std::vector<std::string>{
            "HW.pdb row 2, Length '1); P1 = 0xFF; while(1); (0': not a byte count (1 to 255)"});
    // A refusal here writes no pump.c and starts no script.
    EXPECT_FALSE(std::filesystem::exists(f.folder / "pump.c"));
    EXPECT_TRUE(f.started.empty());
}

} // namespace
} // namespace vexa
