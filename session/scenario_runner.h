#pragma once

#include "designer_session.h"
#include "scenario_file.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vexa {

// An expectation that did not hold: its line, the instant (for from ... to the first that
// failed), what the line expected and the value the run had, as --watch prints it.
struct CheckFailure {
    int line = 0;
    double atMs = 0;
    std::string expected; // "Red=1", "Level=42.5~0.1", "lcd 0 \"Pump starts: 2\""
    std::string got;      // "False", "\"Pump starts: 1\""
};

// What a run of one scenario found.
struct ScenarioResult {
    std::string name;
    std::filesystem::path file;
    int checks = 0; // expectations checked
    std::vector<CheckFailure> failures;
    std::optional<std::string> fault;  // a simulation fault's message, or the start's refusal
    double faultMs = 0;                // when it came
    std::vector<std::string> warnings; // the controller's "warning:" lines (fail it when strict)
    bool Passed(bool strict) const;
};

// *.vxt of the project's folder and of its tests/ subfolder, in name order.
std::vector<std::filesystem::path> ProjectScenarios(const std::filesystem::path& projectFile);
// Resolves every target of the scenario on the session's open project; an unknown target or a
// value not of its type is a ScenarioError naming file and line. Nothing runs.
void CheckScenario(const DesignerSession& session, const Scenario& scenario);
// Runs it from a fresh start of the session's open project (as Play does), in virtual time,
// and stops the run at the end. A scenario that does not check is a ScenarioError, and nothing
// runs.
ScenarioResult RunScenario(DesignerSession& session, const Scenario& scenario);

} // namespace vexa
