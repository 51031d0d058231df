#include "designer_session.h"
#include "diagram_builder.h"
#include "headless_session.h"
#include "numeric_blocks.h"
#include "pid.h"
#include "scripted_prompts.h"
#include "target.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <functional>

namespace vexa {
namespace {

const std::filesystem::path kExamples =
    std::filesystem::path(VEXA_CATALOG_DIR).parent_path() / "examples";

class FakeWall : public WallClock {
public:
    double NowMs() const override { return ms; }
    double ms = 5000.0;
};

struct FakeScript : RunningScript {
    bool Running() override { return false; }
};

// A session on the installed catalogue with scripted answers, a wall clock the test moves and
// build scripts that only say which ran.
struct Designer {
    test::ScriptedPrompts prompts;
    FakeWall wall;
    std::vector<std::filesystem::path> scripts;
    DesignerSession session{VEXA_CATALOG_DIR, prompts,
                            [this](const std::filesystem::path& script) {
                                scripts.push_back(script);
                                return std::make_unique<FakeScript>();
                            },
                            &wall};

    void NewFunction(const std::string& name) {
        prompts.functions.push_back({name, "", FreeCycle});
        session.NewFunction();
    }
    std::string Value(const std::string& target) const {
        const Workbench& bench = session.Bench();
        return ReadTarget(bench.memory, ParseTarget(target, bench.symbols, bench.memory));
    }
};

// The text a copy of "7 into MW20" puts on the clipboard.
std::string SevenIntoMw20(const BlockEnvironment& environment) {
    TatDiagram scratch;
    test::DiagramBuilder page(scratch, environment);
    page.Link(page.Io<TiIN>("7", 20, 20), 0, page.Io<TiOUT>("MW20", 200, 20), 0);
    PageEditor editor(scratch, environment, [] { return std::set<std::string>{}; });
    editor.SelectAll();
    return editor.CopyText();
}

// One way in for every face: a damaged catalogue opens nothing, a missing function file opens
// the rest and names it; the tools take any problem as an unreadable project.
TEST(DesignerSession, OpensThroughOnePathAndReturnsItsProblems) {
    const test::TempFolder folder;
    std::filesystem::copy(kExamples / "traffic_light", folder.Path());
    std::filesystem::remove(folder / "MAIN.pou");
    const test::TempFolder noCatalogue;
    struct Case {
        std::filesystem::path programs;
        std::filesystem::path project;
        bool opened;
        bool toolsOpen;
        std::string problem;
    } cases[] = {
        {VEXA_CATALOG_DIR, kExamples / "traffic_light" / "traffic_light.prg", true, true, ""},
        {noCatalogue.Path(), kExamples / "traffic_light" / "traffic_light.prg", false, false,
         "The block catalogue " + (noCatalogue / "FB.ini").string() + " is missing"},
        {VEXA_CATALOG_DIR, folder / "traffic_light.prg", true, false, "MAIN.pou"},
    };
    for (const Case& c : cases) {
        test::ScriptedPrompts prompts;
        DesignerSession session(c.programs, prompts);
        const OpenResult result = session.Open(c.project);
        EXPECT_EQ(result.opened, c.opened) << c.project;
        if (c.problem.empty()) {
            EXPECT_TRUE(result.problems.empty()) << c.project;
        } else {
            ASSERT_FALSE(result.problems.empty()) << c.project;
            EXPECT_NE(result.problems.back().find(c.problem), std::string::npos)
                << result.problems.back();
        }
        HeadlessSession tool(c.programs);
        EXPECT_EQ(tool.Open(c.project).opened, c.toolsOpen) << c.project;
    }
}

// Play on the wall clock, Pause, Step; a paste while the run stands still is scanned at the next
// step, and the memory shows it.
TEST(DesignerSession, EditsDuringARunAreScannedAtTheNextStep) {
    Designer d;
    ASSERT_TRUE(d.session.Open(kExamples / "traffic_light" / "traffic_light.prg").opened);
    SimulationRun& run = d.session.Run();
    ASSERT_TRUE(run.Start());
    WriteTarget(d.session.Bench().memory,
                ParseTarget("Enable", d.session.Bench().symbols, d.session.Bench().memory), "1");
    d.wall.ms += 2500;
    run.Wake();
    run.Pause();
    EXPECT_EQ(d.Value("Red"), "True");

    ASSERT_TRUE(d.session.May(Command::EditMenu));
    ASSERT_TRUE(d.session.ActiveEditor()->Paste(SevenIntoMw20(d.session.Bench().environment)));
    EXPECT_EQ(d.Value("MW20:INT"), "0");
    run.Step();
    EXPECT_EQ(d.Value("MW20:INT"), "7");
    EXPECT_EQ(run.NowMs(), 2510.0);
}

// Undo never reaches back past a page change, on any page.
TEST(DesignerSession, UndoStopsAtAPageChange) {
    Designer d;
    d.NewFunction("FIRST");
    d.NewFunction("SECOND");
    d.session.SetActivePage(0);
    PageEditor& first = *d.session.ActiveEditor();
    ASSERT_TRUE(first.Paste(SevenIntoMw20(d.session.Bench().environment)));
    ASSERT_TRUE(first.Undo());
    ASSERT_TRUE(first.Redo());
    std::vector<std::size_t> told;
    const Subscription active =
        d.session.ActivePageChanged.Subscribe([&](std::size_t page) { told.push_back(page); });
    d.session.SetActivePage(1);
    d.session.SetActivePage(0);
    EXPECT_FALSE(first.Undo());
    EXPECT_EQ(first.Page().BlockCount(), 2u);
    EXPECT_EQ(told, (std::vector<std::size_t>{1, 0}));
}

// What each command does while a run goes on: Open, Add function and Compile wait for the stop;
// the function commands and the editing act on the running project. Stopped, every one acts.
TEST(DesignerSession, WhatActsWhileRunning) {
    struct Case {
        Command command;
        std::function<void(Designer&)> act;
        std::function<bool(const Designer&)> acted;
    } cases[] = {
        {Command::OpenProject,
         [](Designer& d) {
             d.prompts.files.push_back(kExamples / "tank" / "tank.prg");
             d.session.OpenWithDialog();
         },
         [](const Designer& d) { return d.prompts.files.empty(); }},
        {Command::AddFunction,
         [](Designer& d) {
             d.prompts.files.push_back(kExamples / "tank" / "TANK.pou");
             d.session.AddFunction();
         },
         [](const Designer& d) { return d.prompts.files.empty(); }},
        {Command::Compile, [](Designer& d) { d.session.Compile(); },
         [](const Designer& d) { return !d.scripts.empty(); }},
        {Command::NewFunction, [](Designer& d) { d.NewFunction("MORE"); },
         [](const Designer& d) { return d.session.CurrentProject().PageCount() == 3; }},
        {Command::DeleteFunction,
         [](Designer& d) {
             d.prompts.answers.push_back(Prompts::Answer::Yes);
             d.session.DeleteFunction();
         },
         [](const Designer& d) { return d.session.CurrentProject().PageCount() == 1; }},
        {Command::FunctionProperty,
         [](Designer& d) {
             d.prompts.functions.push_back({"LIGHTS", "changed", FreeCycle});
             d.session.FunctionProperty();
         },
         [](const Designer& d) {
             return d.session.CurrentProject().Page(0).FCComment() == "changed";
         }},
        {Command::EditMenu,
         [](Designer& d) {
             d.session.ActiveEditor()->Paste(SevenIntoMw20(d.session.Bench().environment));
         },
         [](const Designer& d) { return d.session.CurrentProject().Page(0).BlockCount() > 0; }},
    };
    const test::TempFolder folder;
    for (const bool running : {true, false}) {
        for (const Case& c : cases) {
            Designer d;
            d.NewFunction("LIGHTS");
            d.NewFunction("PUMPS");
            d.session.SetActivePage(0);
            ASSERT_TRUE(d.session.CurrentProject().SaveProjectTo(folder / "plant.prg"));
            if (running) {
                ASSERT_TRUE(d.session.Run().Start());
            }
            c.act(d);
            const bool expected = !running || AllowedWhileRunning(c.command);
            EXPECT_EQ(c.acted(d), expected)
                << static_cast<int>(c.command) << (running ? " while running" : " stopped");
            EXPECT_EQ(d.session.Run().Running(), running) << "no command stops the run";
        }
    }
}

// Compile goes through the session's build job: the scripts are the ones its starter was given.
TEST(DesignerSession, CompileRunsTheBuildScripts) {
    Designer d;
    const test::TempFolder folder;
    d.NewFunction("MAIN");
    ASSERT_TRUE(d.session.CurrentProject().SaveProjectTo(folder / "pump.prg"));
    ASSERT_EQ(d.session.Compile(), CompileOutcome::Started);
    EXPECT_EQ(d.scripts, (std::vector<std::filesystem::path>{folder / "Compile.sh"}));
    EXPECT_TRUE(std::filesystem::exists(folder / "pump.c"));
    EXPECT_TRUE(d.session.Build().Active());
}

// A program whose blocks will not fit the controller's memory is warned of when its simulation
// starts, once per start; an example fits and starts without a word.
TEST(DesignerSession, ASimulationStartWarnsOfAProgramTooBigForTheController) {
    Designer d;
    std::vector<std::string> warnings;
    const Subscription told =
        d.session.Warned.Subscribe([&](const std::string& line) { warnings.push_back(line); });
    ASSERT_TRUE(d.session.Open(kExamples / "tank" / "tank.prg").opened);
    ASSERT_TRUE(d.session.Run().Start());
    d.session.Run().Stop();
    EXPECT_TRUE(warnings.empty());

    d.NewFunction("MAIN");
    test::DiagramBuilder page(*d.session.CurrentProject().Pages().back(),
                              d.session.Bench().environment);
    for (int block = 0; block < 100; ++block) {
        page.Add<TpPID>(0, 100 * block);
    }
    ASSERT_TRUE(d.session.Run().Start());
    d.session.Run().Pause();
    d.session.Run().Resume();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].rfind("warning: the program needs about ", 0), 0u) << warnings[0];
    EXPECT_TRUE(warnings[0].ends_with(" bytes of the controller's 2,000 bytes of memory"));
}

// Stepped from its start on the wall clock, a run keeps the pens' record the command line's
// run writes for as many milliseconds.
TEST(DesignerSession, ASteppedRunRecordsWhatAnAdvancedRunRecords) {
    Designer stepped;
    Designer advanced;
    for (Designer* d : {&stepped, &advanced}) {
        ASSERT_TRUE(d->session.Open(kExamples / "pid_loop" / "pid_loop.prg").opened);
        ASSERT_TRUE(d->session.Run().Start());
    }
    stepped.session.Run().Pause();
    for (int step = 0; step < 30; ++step) {
        stepped.session.Run().Step();
    }
    advanced.session.Run().AdvanceTo(300);
    EXPECT_EQ(stepped.session.Run().Trace().RowCount(), 12u);
    EXPECT_EQ(stepped.session.Run().Trace().Text(), advanced.session.Run().Trace().Text());
    EXPECT_EQ(stepped.Value("Level"), advanced.Value("Level"));
}

} // namespace
} // namespace vexa
