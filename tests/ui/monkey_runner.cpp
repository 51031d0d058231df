/*
 * Picks the steps of a run from the environment and, when a walk fails, shrinks it into a report.
 * WalkAndShrink walks in this process and keeps a shorter candidate only if it breaks the same
 * invariant. WalkInChildAndShrink reruns this test binary on a written step list and keeps a
 * candidate only if it gives the same exit status, so crashes shrink too. Both first drop the
 * steps after the failing one, then hand the rest to ShrinkSteps with kShrinkBudget as its limit;
 * each candidate it tries costs a whole walk.
 */
#include "monkey_runner.h"

#include "monkey_walker.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace vexa::test {

namespace {

constexpr std::uint64_t kDefaultSeed = 20240611;
constexpr int kDefaultSteps = 2000;
constexpr int kRoundTripEvery = 150;
constexpr int kShrinkBudget = 400;

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable and an empty one read the same, so either selects the defaults below.
    return value != nullptr ? value : "";
}

// Runs the steps in a child process of this binary: its exit code, or 1000 when a signal ended
// it.
int WalkInChild(const std::vector<MonkeyStep>& steps, const TempFolder& folder,
                std::string* output = nullptr) {
    const auto list = folder / "steps.txt";
    // Rewritten on each call, so shrinking reuses one folder and one file for every candidate.
    std::ofstream(list) << StepListing(steps);
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Without this the child would see isolation asked for and spawn a child of its own instead of
    // walking.
    environment.remove("VEXA_MONKEY_ISOLATE");
    environment.insert("VEXA_MONKEY_REPLAY", QString::fromStdString(list.string()));
    // Tracing makes the child print "monkey step N" before each step, which WalkInChildAndShrink
    // reads back.
    environment.insert("VEXA_MONKEY_TRACE", "1");
    child.setProcessEnvironment(environment);
    // The trace goes to stderr; merging it with stdout lets readAll return it.
    child.setProcessChannelMode(QProcess::MergedChannels);
    const ::testing::TestInfo& test = *::testing::UnitTest::GetInstance()->current_test_info();
    // The filter runs only the current test in the child, so it walks just this list.
    child.start(QCoreApplication::applicationFilePath(),
                {QString("--gtest_filter=%1.%2").arg(test.test_suite_name(), test.name())});
    child.waitForFinished(-1);
    if (output != nullptr) {
        *output = child.readAll().toStdString();
    }
    // A crash gives no meaningful exit code, so 1000 stands apart from any code a normal exit
    // returns.
    return child.exitStatus() == QProcess::CrashExit ? 1000 : child.exitCode();
}

} // namespace

std::vector<MonkeyStep> StepsToRun() {
    // A replay file takes precedence over any seed or step count.
    if (const std::string replay = Env("VEXA_MONKEY_REPLAY"); !replay.empty()) {
        std::ostringstream text;
        text << std::ifstream(replay).rdbuf();
        return ParseSteps(text.str());
    }
    const std::string seed = Env("VEXA_MONKEY_SEED");
    const std::string count = Env("VEXA_MONKEY_STEPS");
    return GenerateWalk(seed.empty() ? kDefaultSeed : std::stoull(seed),
                        count.empty() ? kDefaultSteps : std::stoi(count), kRoundTripEvery);
}

std::optional<std::string> WalkAndShrink(const std::vector<MonkeyStep>& steps) {
    const WalkResult walked = Walk(steps, Env("VEXA_MONKEY_TRACE") == "1");
    if (Env("VEXA_MONKEY_LOG") == "1") {
        for (const std::string& line : walked.log.lines) {
            std::fprintf(stderr, "%s\n", line.c_str());
        }
    }
    if (!walked.failure) {
        return std::nullopt;
    }
    const Failure& failure = *walked.failure;
    // The steps after the failing one play no part; then delta debugging on the rest.
    std::vector<MonkeyStep> failing(steps.begin(),
                                    steps.begin() + static_cast<std::ptrdiff_t>(failure.step) + 1);
    const auto shrunk = ShrinkSteps(
        failing,
        [&](const std::vector<MonkeyStep>& candidate) {
            // Only the same check counts; a candidate that breaks a different invariant is
            // rejected, though its detail may differ.
            const auto again = Walk(candidate, false).failure;
            return again && again->check == failure.check;
        },
        kShrinkBudget);
    // Walked once more for the log of the shrunk list, since ShrinkSteps returns only the steps.
    const WalkResult last = Walk(shrunk, false);
    std::string described;
    for (const std::string& line : last.log.lines) {
        described += line + "\n";
    }
    std::ostringstream report;
    report << "step " << failure.step << " of " << steps.size() << " broke \"" << failure.check
           << "\": " << failure.detail << "\nshrunk to " << shrunk.size()
           << " steps (VEXA_MONKEY_REPLAY=file runs them):\n"
           << StepListing(shrunk) << "as they ran:\n"
           << described << "which broke \"" << (last.failure ? last.failure->check : "nothing")
           << "\"" << (last.failure ? ": " + last.failure->detail : "");
    return report.str();
}

std::optional<std::string> WalkInChildAndShrink(const std::vector<MonkeyStep>& steps) {
    const TempFolder folder;
    std::string output;
    const int status = WalkInChild(steps, folder, &output);
    if (status == 0) {
        return std::nullopt;
    }
    // The trace names the step the child died in; those after it play no part.
    std::vector<MonkeyStep> failing = steps;
    // "monkey step " is 12 characters, and stoul stops at the colon. For "monkey step 57: ..." ran
    // is 58.
    if (const auto last = output.rfind("monkey step "); last != std::string::npos) {
        const std::size_t ran = std::stoul(output.substr(last + 12)) + 1;
        // min keeps the list from growing; with no trace line the whole list is shrunk.
        failing.resize(std::min(ran, failing.size()));
    }
    const auto shrunk = ShrinkSteps(
        failing,
        [&](const std::vector<MonkeyStep>& candidate) {
            // Same status means the same way of ending, for example 1000 for a signal.
            return WalkInChild(candidate, folder) == status;
        },
        kShrinkBudget);
    // Only the last 4000 characters of the child's output are kept.
    return "the walk ended with status " + std::to_string(status) + "; the last lines:\n" +
           output.substr(output.size() > 4000 ? output.size() - 4000 : 0) +
           "\nthe shortest list that still does (VEXA_MONKEY_REPLAY=file):\n" + StepListing(shrunk);
}

} // namespace vexa::test
