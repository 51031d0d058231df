#pragma once

#include "monkey_steps.h"

#include <optional>
#include <string>
#include <vector>

namespace vexa::test {

// The steps of this run: the list VEXA_MONKEY_REPLAY names, else the walk of VEXA_MONKEY_SEED
// with VEXA_MONKEY_STEPS steps (a default seed and length when unset).
std::vector<MonkeyStep> StepsToRun();

// Walks the steps in this process. On a failure, the report: the invariant broken, the shortest
// list that still breaks it and what that list did.
std::optional<std::string> WalkAndShrink(const std::vector<MonkeyStep>& steps);

// Walks the steps in a child process of this binary running the current test, so that a crash
// (a signal, an ASan report) is shrunk too. On a failure, the report: the child's status and last
// lines, and the shortest list that still ends the same way.
std::optional<std::string> WalkInChildAndShrink(const std::vector<MonkeyStep>& steps);

} // namespace vexa::test
