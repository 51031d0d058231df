#pragma once

#include "monkey_steps.h"

#include <optional>
#include <vector>

namespace vexa::test {

struct WalkResult {
    std::optional<Failure> failure;
    StepLog log;
};

// A fresh designer window, offscreen and on a clean slate, runs the steps as a user would and
// checks the invariants after each; the project's files go to a folder of the walk's own. It stops
// at the first failure. With `trace` each step is printed before it runs, so a crash shows where.
WalkResult Walk(const std::vector<MonkeyStep>& steps, bool trace);

} // namespace vexa::test
