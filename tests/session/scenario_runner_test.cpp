/*
 * Opens example projects in a headless session, runs scenario text on them and compares the lines
 * ResultLines renders. ParseScenario turns text into a Scenario, and CheckScenario resolves its
 * targets and values against the project. RunScenario plays it on the session and returns a
 * ScenarioResult, which ResultLines or JUnitReport then render. Further tests cover how
 * ProjectScenarios finds the scenario files of a project on disk.
 */
#include "code_page.h"
#include "headless_session.h"
#include "scenario_report.h"
#include "scenario_runner.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace vexa {
namespace {

// The examples folder is the sibling of the catalog folder, so every example resolves as
// examples/<name>/<name>.prg.
const std::filesystem::path kExamples =
    std::filesystem::path(VEXA_CATALOG_DIR).parent_path() / "examples";

// An example project open in a session for the tools.
struct Example {
    HeadlessSession tool{VEXA_CATALOG_DIR};

    explicit Example(const std::string& name) {
        // EXPECT rather than ASSERT keeps the test going with the failing example's name printed,
        // and later checks then fail on their own.
        const OpenResult opened = tool.Open(kExamples / name / (name + ".prg"));
        EXPECT_TRUE(opened.opened) << name;
    }
    ScenarioResult Run(const std::string& text) {
        // The file name is why reports say "case" as the scenario's name and prefix each message
        // with "case.vxt:" and its line.
        return RunScenario(tool.session, ParseScenario(text, "case.vxt"));
    }
};

std::vector<std::string> Lines(const ScenarioResult& result) {
    // Non-strict rendering, so controller warnings never appear in these lines; the strict form is
    // exercised further down.
    return ResultLines(result, false);
}

// Reals compare within a relative 1e-6, or within an absolute ~TOL; bits and integers exactly,
// whichever way the value is written.
TEST(ScenarioRunner, ValuesCompareByTheirType) {
    Example pid("pid_loop"); // the level at 30 s: 49.8767280578613
    EXPECT_EQ(
        Lines(pid.Run("at 30000 expect Level=49.8767280578613\n"
                      "at 30000 expect Level=49.87675\n"
                      "at 30000 expect Level=49.8768\n"
                      "at 30000 expect Level=50~0.2\n"
                      "at 30000 expect Level=50~0.1\n")),
        (std::vector<std::string>{
            "FAIL case", "  case.vxt:3: at 30000 ms: expected Level=49.8768, got 49.8767280578613",
            "  case.vxt:5: at 30000 ms: expected Level=50~0.1, got 49.8767280578613"}));
    Example tank("tank");
    // Every spelling of the same bit or integer passes, and the summary counts one check per
    // expect line.
    EXPECT_EQ(Lines(tank.Run("at 10 expect Pump=TRUE\n"
                             "at 10 expect Pump:BOOL=1\n"
                             "at 10 expect Q0.0=true\n"
                             "at 10 expect PumpStarts=$1\n"
                             "at 10 expect MW10:WORD=1\n"
                             "at 10 expect MB10=1\n")),
              (std::vector<std::string>{"PASS case (6 checks)"}));
}

// from ... to holds after every scan of the interval: the first scan that breaks it is told, once.
TEST(ScenarioRunner, AnIntervalTellsItsFirstFailingScan) {
    // Red holds until green comes at 4960, so the first interval's first failing scan is at 4960
    // and is reported only there.
    Example light("traffic_light"); // red from 10 ms, green from 4960 ms
    const ScenarioResult result = light.Run("at 0 set Enable=1\n"
                                            "from 10 to 6000 expect Red=1\n"
                                            "from 3000 to 3005 expect Red=1\n"
                                            "from 4955 to 4955 expect Green=0\n");
    EXPECT_EQ(Lines(result),
              (std::vector<std::string>{"FAIL case",
                                        "  case.vxt:2: at 4960 ms: expected Red=1, got False"}));
    // The 4955..4955 interval holds no scan, yet it is still checked once against the value at its
    // end, where Green is 0. Hence three checks, one per interval.
    EXPECT_EQ(result.checks, 3) << "an interval without a scan is held to its value at its end";
}

// Writes and key presses come before the ticks of their instant, expectations after them, and
// several statements at one instant apply in file order.
TEST(ScenarioRunner, WritesComeBeforeAndChecksAfterTheScansOfTheirInstant) {
    // Only expect lines count toward the 5 checks. The two sets at 2000 apply in file order, so
    // LowLevel ends at 1. A press of 20 from 3000 holds I0.1 through 3019 and releases it by 3020.
    Example tank("tank");
    EXPECT_EQ(Lines(tank.Run("at 500 set LowLevel=1\n"
                             "at 1000 set HighLevel=1\n"
                             "at 1000 expect Pump=0\n"
                             "at 1500 set HighLevel=0\n"
                             "at 2000 set LowLevel=0\n"
                             "at 2000 set LowLevel=1\n"
                             "at 2000 expect PumpStarts=1\n"
                             "at 3000 press UP for 20\n"
                             "at 3000 expect I0.1=1\n"
                             "at 3019 expect I0.1=1\n"
                             "at 3020 expect I0.1=0\n"
                             "at 3030 press DOWN for 100\n")),
              (std::vector<std::string>{"PASS case (5 checks)"}));
}

// A panel line compares as the panel shows it, in its code page, blanks at its end ignored; a
// failure shows the line too.
TEST(ScenarioRunner, PanelLinesCompareThroughTheCharacterSet) {
    Example tank("tank");
    // The panel string is stored in the code page, and the runner decodes it before comparing with
    // the UTF-8 text of the scenario.
    tank.tool.session.Bench().panel.SetDisplayStrings({Utf8ToCp1251("Пуски насоса:")});
    EXPECT_EQ(
        Lines(tank.Run("at 100 expect lcd 0 \"Пуски насоса:1  \"\n"
                       "at 100 expect lcd 1 \"\"\n"
                       "at 100 expect lcd 0 \"Пуски насоса:2\"\n"
                       "at 100 expect lcd 0 \"Пуски насоса:\"\n")),
        (std::vector<std::string>{
            "FAIL case",
            "  case.vxt:3: at 100 ms: expected lcd 0 \"Пуски насоса:2\", got \"Пуски насоса:1\"",
            "  case.vxt:4: at 100 ms: expected lcd 0 \"Пуски насоса:\", got \"Пуски насоса:1\""}));
}

// Each run starts as Play does, however the session was left, and ends stopped.
TEST(ScenarioRunner, EachRunStartsAsPlayDoesAndStops) {
    Example tank("tank");
    // The session is left running at 50 ms, yet PumpStarts=0 at 0 still passes, so each run
    // restarts from the beginning.
    ASSERT_TRUE(tank.tool.session.Run().Start());
    tank.tool.session.Run().AdvanceTo(50);
    // A second pass shows that a run left stopped by the first starts again the same way.
    for (int run = 0; run < 2; ++run) {
        EXPECT_EQ(Lines(tank.Run("at 0 expect PumpStarts=0\nat 500 set LowLevel=1\n"
                                 "at 700 expect Pump=1\n")),
                  (std::vector<std::string>{"PASS case (2 checks)"}));
        EXPECT_FALSE(tank.tool.session.Run().Running());
    }
}

// The controller's warnings are kept; only a strict run fails on them.
TEST(ScenarioRunner, ControllerWarningsFailOnlyAStrictRun) {
    Example limits("limits");
    // The expected sum is the simulation's value, which passes. The controller's wrapped values
    // come back only as warnings.
    const ScenarioResult result = limits.Run("at 100 expect Sum=2147483648\n");
    EXPECT_EQ(result.warnings.size(), 4u);
    EXPECT_TRUE(result.Passed(false));
    // The strict rendering turns the same result into FAIL and lists each warning under the
    // scenario's file name.
    EXPECT_EQ(
        ResultLines(result, true),
        (std::vector<std::string>{
            "FAIL case",
            "  case.vxt: warning: MAIN/MAIN_iMULL1 at t=10: simulation 4294967296, controller 0",
            "  case.vxt: warning: MAIN/MAIN_iADD1 at t=10: simulation 2147483648.0, controller "
            "-2147483648",
            "  case.vxt: warning: MAIN/MAIN_INT_TO_FLT1 at t=10: simulation 4294967296.0, "
            "controller 0.0",
            "  case.vxt: warning: MAIN/MAIN_INT_TO_FLT2 at t=10: simulation 2147483648.0, "
            "controller -2147483648.0"}));
}

// Targets and values are resolved on the project before anything runs.
TEST(ScenarioRunner, UnknownTargetsAndValuesAreRefusedBeforeTheRun) {
    Example tank("tank");
    // Each message names the file without its folder, though the scenario is parsed as
    // tests/case.vxt; the invalid boolean is quoted upper-cased.
    const std::pair<const char*, const char*> cases[] = {
        {"at 5 expect Nope=1",
         "case.vxt:1: 'Nope' is neither a symbol of the project nor an address"},
        {"at 5 set Pump:BYTE=1",
         "case.vxt:1: unknown type in 'Pump:BYTE': use BOOL, INT, WORD or REAL"},
        {"at 5 set Pump=maybe", "case.vxt:1: set Pump=maybe: 'MAYBE' is not a valid boolean value"},
        {"from 0 to 5 expect PumpStarts=1.5",
         "case.vxt:1: expect PumpStarts=1.5: '1.5' is not a valid integer value"},
        {"at 5 expect Pump=1~0.5",
         "case.vxt:1: expect Pump=1~0.5: a tolerance (~) is for a REAL value, and 'Pump' is BOOL"},
        {"at 5 expect PumpStarts=65536", "case.vxt:1: expect PumpStarts=65536: MW10 holds 16 bits"},
        {"at 5 expect MB3=-129", "case.vxt:1: expect MB3=-129: MB3 holds 8 bits"},
    };
    // Every case must throw from CheckScenario, and RunScenario must throw the same way and leave
    // the session stopped rather than half run.
    for (const auto& [text, message] : cases) {
        const Scenario scenario = ParseScenario(text, "tests/case.vxt");
        try {
            CheckScenario(tank.tool.session, scenario);
            ADD_FAILURE() << "accepted: " << text;
        } catch (const ScenarioError& error) {
            EXPECT_EQ(error.what(), std::string(message));
        }
        EXPECT_THROW(RunScenario(tank.tool.session, scenario), ScenarioError);
        EXPECT_FALSE(tank.tool.session.Run().Running());
    }
}

// The expected order a, b, c shows sorting by file name across both folders, not by path.
// deeper/d.vxt, notes.txt and the folder named e.vxt are all left out.
TEST(ScenarioRunner, ProjectScenariosAreBesideItAndInTestsInNameOrder) {
    test::TempFolder folder;
    std::filesystem::create_directories(folder / "tests" / "deeper");
    for (const char* name :
         {"b.vxt", "tests/a.vxt", "tests/c.vxt", "tests/deeper/d.vxt", "notes.txt", "tank.prg"}) {
        // Each file only needs to exist, so one newline is written to it; tank.prg is the project
        // that the scenarios belong to.
        std::ofstream(folder / name) << "\n";
    }
    // A directory with the scenario extension must not be taken for a scenario.
    std::filesystem::create_directories(folder / "e.vxt");
    EXPECT_EQ(ProjectScenarios(folder / "tank.prg"),
              (std::vector<std::filesystem::path>{folder / "tests/a.vxt", folder / "b.vxt",
                                                  folder / "tests/c.vxt"}));
}

// The report CI servers read: a testcase per scenario, a failure element per failed check, and
// the text escaped.
TEST(ScenarioReport, JUnitHasACasePerScenarioAndAFailurePerCheck) {
    // Fields in order: name, file, check count, failures (line, ms, expectation, got), fault text,
    // fault time in ms, warnings.
    ScenarioResult passed{"ok", "tests/ok.vxt", 3, {}, {}, 0, {"warning: w"}};
    ScenarioResult failed{"bad",
                          "bad.vxt",
                          2,
                          {{4, 10, "lcd 0 \"<&>\"", "\"\x01\""}},
                          "Simulation error and will be stop! Integer overflow",
                          20,
                          {}};
    // A fault is reported as a failure of type fault, not as an error, so errors stays 0 and
    // failures counts failed testcases. The control byte in the got text comes out as '?', and
    // markup characters are escaped in both the message attribute and the body.
    EXPECT_EQ(
        JUnitReport({passed, failed}, false, "tank"),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<testsuite name=\"tank\" tests=\"2\" failures=\"1\" errors=\"0\" skipped=\"0\">\n"
        "  <testcase name=\"ok\" classname=\"tank\" file=\"tests/ok.vxt\" assertions=\"3\"/>\n"
        "  <testcase name=\"bad\" classname=\"tank\" file=\"bad.vxt\" assertions=\"2\">\n"
        "    <failure type=\"check\" message=\"bad.vxt:4: at 10 ms: expected lcd 0 "
        "&quot;&lt;&amp;&gt;&quot;, got &quot;?&quot;\">bad.vxt:4: at 10 ms: expected lcd 0 "
        "&quot;&lt;&amp;&gt;&quot;, got &quot;?&quot;</failure>\n"
        "    <failure type=\"fault\" message=\"bad.vxt: at 20 ms: Simulation error and will be "
        "stop! Integer overflow\">bad.vxt: at 20 ms: Simulation error and will be stop! "
        "Integer overflow</failure>\n"
        "  </testcase>\n"
        "</testsuite>\n");
    // In strict mode a warning becomes its own failure element. Its message uses the bare file
    // name even though the file attribute keeps tests/ok.vxt.
    EXPECT_NE(JUnitReport({passed}, true)
                  .find("<failure type=\"warning\" message=\"ok.vxt: "
                        "warning: w\">"),
              std::string::npos);
}

} // namespace
} // namespace vexa
