#include "commands.h"
#include "scenario_report.h"
#include "scenario_runner.h"
#include "text_file.h"
#include "tool_session.h"

#include <cstdio>

namespace vexa::cli {

namespace {

void PrintLines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        std::printf("%s\n", line.c_str());
    }
    std::fflush(stdout);
}

} // namespace

int TestCommand(const TestArguments& arguments) {
    HeadlessSession tool(ProgramFolder());
    if (!OpenProject(tool, arguments.project)) {
        return kExitUnreadable;
    }
    std::vector<std::filesystem::path> files(arguments.scenarios.begin(),
                                             arguments.scenarios.end());
    if (files.empty()) {
        files = ProjectScenarios(arguments.project);
    }
    if (files.empty()) {
        std::fprintf(stderr,
                     "vexaplc-cli test: no scenario (*.vxt) beside %s or in its tests folder\n",
                     arguments.project.c_str());
        return kExitRefused;
    }

    // Every scenario is read and its targets resolved before the first one runs: a typing slip in
    // the last file must not cost the whole run.
    std::vector<Scenario> scenarios;
    bool unreadable = false;
    bool malformed = false;
    for (const std::filesystem::path& file : files) {
        try {
            scenarios.push_back(ReadScenario(file));
            CheckScenario(tool.session, scenarios.back());
        } catch (const ScenarioUnreadable& error) {
            std::fprintf(stderr, "%s\n", error.what());
            unreadable = true;
        } catch (const ScenarioError& error) {
            std::fprintf(stderr, "%s\n", error.what());
            malformed = true;
        }
    }
    if (unreadable || malformed) {
        return unreadable ? kExitUnreadable : kExitRefused;
    }

    std::vector<ScenarioResult> results;
    bool passed = true;
    for (const Scenario& scenario : scenarios) {
        // A start is Play's: what the blocks keep across a stop and start (the previous input of
        // an edge, a timer's deadline) would carry one scenario's end into the next. Each runs
        // on the project as opened.
        HeadlessSession fresh(ProgramFolder());
        if (!OpenProject(fresh, arguments.project)) {
            return kExitUnreadable;
        }
        results.push_back(RunScenario(fresh.session, scenario));
        const ScenarioResult& result = results.back();
        passed = passed && result.Passed(arguments.strict);
        PrintLines(ResultLines(result, arguments.strict));
        // Strict, they are failure lines already.
        for (const std::string& warning :
             arguments.strict ? std::vector<std::string>{} : result.warnings) {
            std::fprintf(stderr, "%s: %s\n", result.file.filename().c_str(), warning.c_str());
        }
    }
    if (arguments.junit) {
        try {
            WriteFileAtomic(*arguments.junit,
                            JUnitReport(results, arguments.strict,
                                        std::filesystem::path(arguments.project).stem().string()));
        } catch (const FileError& error) {
            std::fprintf(stderr, "vexaplc-cli test: %s\n", error.what());
            return kExitRefused;
        }
    }
    return passed ? kExitSuccess : kExitFailed;
}

} // namespace vexa::cli
