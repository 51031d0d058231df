#pragma once

#include "scenario_runner.h"

#include <string>
#include <string_view>
#include <vector>

namespace vexa {

// What the test command prints for a scenario: "PASS NAME (N checks)", or "FAIL NAME" and one
// line per failure, each naming the file:
//   "  NAME.vxt:LINE: at MS ms: expected TARGET=VALUE, got VALUE" for a check,
//   "  NAME.vxt: at MS ms: MESSAGE" for a fault or a refused start,
//   "  NAME.vxt: warning: ..." for each controller warning when strict.
std::vector<std::string> ResultLines(const ScenarioResult& result, bool strict);

// A JUnit XML report: one testsuite named `suite`, one testcase per scenario, and in a failed one
// a failure element per line that ResultLines gives under FAIL.
std::string JUnitReport(const std::vector<ScenarioResult>& results, bool strict,
                        std::string_view suite = "scenarios");

} // namespace vexa
