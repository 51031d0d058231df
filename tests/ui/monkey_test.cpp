// The monkey test: a seeded random walk of the designer offscreen, with the model's invariants
// checked after every step. It catches the faults that live between windows and commands, which
// no single window's test sees.
//
// VEXA_MONKEY_SEED and VEXA_MONKEY_STEPS run another walk. A failing walk is shrunk to the
// shortest list of steps that still fails, printed one step a line; VEXA_MONKEY_REPLAY=file runs
// such a list instead of a seed's walk. A crash (SIGSEGV, an ASan report) ends the process before
// anything can be shrunk: VEXA_MONKEY_TRACE=1 prints each step before it runs, so the last lines
// show what led there, and VEXA_MONKEY_ISOLATE=1 runs the walk in a child process of this binary
// and shrinks a crash by replaying lists there. VEXA_MONKEY_LOG=1 prints the walk as it ran.
//
// The walker (monkey_walker.cpp) performs the steps with a user's hands (monkey_hands.cpp) on a
// clean slate (monkey_clean_slate.cpp), answering every dialog (monkey_modal_answers.cpp) and
// checking monkey_invariants.cpp after each; monkey_runner.cpp shrinks what fails.
#include "monkey_runner.h"
#include "monkey_steps.h"
#include "project_text_difference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace vexa {
namespace {

using test::MonkeyStep;
using test::StepKind;

TEST(Monkey, RandomWalkKeepsTheModelWhole) {
    const std::vector<MonkeyStep> steps = test::StepsToRun();
    ASSERT_FALSE(steps.empty());
    const char* isolate = std::getenv("VEXA_MONKEY_ISOLATE");
    const std::optional<std::string> report = isolate != nullptr && std::string(isolate) == "1"
                                                  ? test::WalkInChildAndShrink(steps)
                                                  : test::WalkAndShrink(steps);
    if (report) {
        ADD_FAILURE() << *report;
    }
}

// The walk's own machinery: a seed gives one list, its text reads back, and the shrinking finds
// the one step that matters.
TEST(Monkey, WalksAreDataThatShrink) {
    const auto walk = test::GenerateWalk(7, 300, 100);
    EXPECT_EQ(walk, test::GenerateWalk(7, 300, 100));
    EXPECT_NE(walk, test::GenerateWalk(8, 300, 100));
    EXPECT_EQ(test::ParseSteps(test::StepListing(walk)), walk);
    EXPECT_EQ(walk.back().kind, StepKind::SaveAndReopen);

    const MonkeyStep culprit = walk[123];
    const auto shrunk = test::ShrinkSteps(
        walk,
        [&](const std::vector<MonkeyStep>& steps) {
            return std::find(steps.begin(), steps.end(), culprit) != steps.end();
        },
        1000);
    EXPECT_EQ(shrunk, std::vector<MonkeyStep>{culprit});
}

// A broken round trip names the file and its line, not the size line in front of the file.
TEST(Monkey, ADifferenceNamesTheFileAndItsLine) {
    const auto content = [](const std::string& main, const std::string& project) {
        return "MAIN.pou\n" + std::to_string(main.size()) + "\n" + main + ".prg\n" +
               std::to_string(project.size()) + "\n" + project;
    };
    const std::string before = content("object\n  Left = 0\n  InsertType = 2\nend\n", "[MAIN]\n");
    EXPECT_EQ(test::ProjectTextDifference(
                  before, content("object\n  Left = 0\n  InsertType = 0\nend\n", "[MAIN]\n")),
              std::nullopt)
        << "the insertion state is no part of the diagram";
    EXPECT_EQ(test::ProjectTextDifference(
                  before, content("object\n  Left = 10\n  InsertType = 2\nend\n", "[MAIN]\n")),
              "MAIN.pou line 2: \"  Left = 0\" became \"  Left = 10\"");
    EXPECT_EQ(test::ProjectTextDifference(before, content("object\n  Left = 0\n  InsertType = "
                                                          "2\nend\n",
                                                          "[MAIN]\nFC0=MAIN.pou\n")),
              ".prg line 2: \"(end)\" became \"FC0=MAIN.pou\"");
}

} // namespace
} // namespace vexa
