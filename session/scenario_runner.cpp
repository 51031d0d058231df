/*
 * Checks and runs scenarios against a designer session. A Resolver turns each statement into a
 * plan of timed writes and key presses, instant expectations and from-to intervals. It throws a
 * ScenarioError naming file and line for any target or value it refuses, before anything runs.
 * RunScenario then stops and restarts the simulation and walks the plan's instants in time order.
 * At each instant it advances the run, applies writes between the two advance steps, and checks
 * expectations. Subscriptions gather scans, the first fault and warnings into the result.
 */
#include "scenario_runner.h"

#include "address.h"
#include "address_blocks.h"
#include "code_page.h"
#include "controller_twin.h"
#include "fault.h"
#include "number_format.h"
#include "target.h"
#include "text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>

namespace vexa {

namespace {

// A write at an instant: a target's value, or a panel key held or let go.
struct Action {
    double ms = 0;
    int line = 0;
    std::optional<Target> target;
    std::string value;
    std::string key; // the key's input bit
    // True for the press and false for its release; unused when target is set.
    bool held = false;
};

// An expectation, resolved: what is read and what it must be.
struct Expectation {
    const ScenarioStatement* statement = nullptr;
    Target target;
    std::string expectedText; // a bit or an integer as the target reads when it holds
    double expectedReal = 0;
    std::string expectedLcd; // the panel's bytes, without trailing blanks
    std::string description; // for a failure line
    // from ... to: whether a scan of the interval was checked, and whether it failed there.
    bool scanned = false;
    bool failed = false;
};

struct Plan {
    std::vector<Action> actions; // by instant, then line
    // Sorted by instant, then line, so the run consumes them with one forward iterator.
    std::vector<Expectation> instants;
    // Kept in file order; every interval is looked at on each step of the run.
    std::vector<Expectation> intervals;
};

// A text of blanks only becomes empty, since find_last_not_of gives npos and npos + 1 wraps to 0.
std::string TrimmedRight(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

class Resolver {
public:
    // Keeps a reference to the session's workbench, so the resolver must not outlive the session.
    Resolver(const DesignerSession& session, const Scenario& scenario)
        : bench_(session.Bench()), fileName_(scenario.file.filename().string()) {}

    [[noreturn]] void Fail(const ScenarioStatement& statement, const std::string& message) const {
        throw ScenarioError(fileName_ + ":" + std::to_string(statement.line) + ": " + message);
    }

    // A TargetError becomes a ScenarioError with file and line. Fail never returns, so nothing
    // follows the catch.
    Target TargetOf(const ScenarioStatement& statement) const {
        try {
            return ParseTarget(statement.target, bench_.symbols, bench_.memory);
        } catch (const TargetError& error) {
            Fail(statement, error.what());
        }
    }

    // The value must be one a write of the target takes; an expected one must also be one the
    // target can read back, so that an integer cut to its width never passes for it.
    void CheckValue(const ScenarioStatement& statement, const Target& target,
                    const std::string& verb) const {
        const std::string written =
            verb + " " + statement.target + "=" + statement.value +
            (statement.tolerance ? "~" + FormatGeneral(*statement.tolerance) : "");
        // The message repeats the statement with its tolerance reformatted by FormatGeneral, not
        // as typed.
        if (const auto problem = WriteProblem(bench_.memory, target, statement.value)) {
            Fail(statement, written + ": " + *problem);
        }
        if (statement.tolerance && target.type != ValueType::Real) {
            Fail(statement, written + ": a tolerance (~) is for a REAL value, and '" +
                                target.given + "' is " + ValueTypeText(target.type));
        }
        // The width test applies only to expected INT and WORD values.
        if (verb != "expect" || (target.type != ValueType::Int && target.type != ValueType::Word)) {
            return;
        }
        const NumericAddress numeric = ParseNumericAddress(target.address);
        std::int32_t value = 0;
        ParseIntegerConstant(ToUpperAscii(statement.value), value);
        // Only a plain numeric address narrower than 4 bytes can cut a 32-bit integer.
        if (numeric.result == ParseResult::Address && numeric.width < 4) {
            // Both signed and unsigned readings are allowed. For a 1-byte address span is 256, so
            // -128 to 255 pass while 300 and -129 fail; 2 bytes allow -32768 to 65535.
            const std::int64_t span = std::int64_t{1} << (8 * numeric.width);
            if (value < -span / 2 || value >= span) {
                Fail(statement, written + ": " + target.address + " holds " +
                                    std::to_string(8 * numeric.width) + " bits");
            }
        }
    }

    // An lcd expectation keeps only the expected text in the panel's code page, trimmed like the
    // shown line it is compared with.
    Expectation Expect(const ScenarioStatement& statement) const {
        Expectation expectation;
        expectation.statement = &statement;
        if (statement.kind == ScenarioStatement::ExpectLcd) {
            expectation.expectedLcd = TrimmedRight(Utf8ToCp1251(statement.text));
            expectation.description = "lcd " + std::to_string(statement.lcdLine) + " " +
                                      QuotedScenarioText(statement.text);
            return expectation;
        }
        expectation.target = TargetOf(statement);
        CheckValue(statement, expectation.target, "expect");
        // The expected text is made by writing the value to a copy of memory and reading it back.
        // The comparison then is against the form a read gives, not the spelling in the scenario.
        ProcessImage scratch = bench_.memory;
        WriteTarget(scratch, expectation.target, statement.value);
        expectation.expectedText = ReadTarget(scratch, expectation.target);
        // The expected real is only used for REAL targets; for others its parse result does not
        // matter.
        ParseRealNumber(statement.value, expectation.expectedReal);
        expectation.description = statement.target + "=" + statement.value;
        if (statement.tolerance) {
            expectation.description += "~" + FormatGeneral(*statement.tolerance);
        }
        return expectation;
    }

    // Every statement is checked before anything runs, so one bad line fails the whole scenario
    // with no simulation started.
    Plan Resolve(const Scenario& scenario) const {
        Plan plan;
        for (const ScenarioStatement& statement : scenario.statements) {
            switch (statement.kind) {
            case ScenarioStatement::Set: {
                const Target target = TargetOf(statement);
                CheckValue(statement, target, "set");
                plan.actions.push_back(
                    {statement.atMs, statement.line, target, statement.value, "", false});
                break;
            }
            case ScenarioStatement::Press: {
                const std::string key = PanelKeyAddress(statement.text).value_or("");
                // A press becomes two actions: a hold at its start and a release at toMs.
                plan.actions.push_back({statement.atMs, statement.line, {}, {}, key, true});
                plan.actions.push_back({statement.toMs, statement.line, {}, {}, key, false});
                break;
            }
            case ScenarioStatement::Expect:
            case ScenarioStatement::ExpectLcd:
                plan.instants.push_back(Expect(statement));
                break;
            case ScenarioStatement::ExpectDuring:
                plan.intervals.push_back(Expect(statement));
                break;
            case ScenarioStatement::End:
                break;
            }
        }
        // A stable sort on (ms, line) keeps a press's hold ahead of its release even when both
        // fall at the same instant on the same line.
        const auto earlier = [](const auto& a, const auto& b) {
            return std::pair(a.ms, a.line) < std::pair(b.ms, b.line);
        };
        std::stable_sort(plan.actions.begin(), plan.actions.end(), earlier);
        std::stable_sort(plan.instants.begin(), plan.instants.end(),
                         [](const Expectation& a, const Expectation& b) {
                             return std::pair(a.statement->atMs, a.statement->line) <
                                    std::pair(b.statement->atMs, b.statement->line);
                         });
        return plan;
    }

private:
    const Workbench& bench_;
    std::string fileName_;
};

// Whether the expectation holds on the session as it stands; the value read when it does not.
std::optional<std::string> Mismatch(const DesignerSession& session,
                                    const Expectation& expectation) {
    const ScenarioStatement& statement = *expectation.statement;
    if (statement.kind == ScenarioStatement::ExpectLcd) {
        // Trailing blanks are dropped from the shown line as from the expected one. A mismatch is
        // reported back in UTF-8.
        const std::string shown = TrimmedRight(session.Bench().panel.ShownLine(statement.lcdLine));
        if (shown == expectation.expectedLcd) {
            return std::nullopt;
        }
        return QuotedScenarioText(Cp1251ToUtf8(shown));
    }
    const ProcessImage& memory = session.Bench().memory;
    const Target& target = expectation.target;
    if (target.type == ValueType::Real) {
        const auto read = memory.ReadReal(target.address);
        const double expected = expectation.expectedReal;
        // Without a tolerance, the allowance is 1e-6 of the larger magnitude. Expecting 100 passes
        // 100.00005 (gap 5e-5 within about 1e-4) but not 100.001, and expecting 0 passes only an
        // exact 0.
        const double allowed = statement.tolerance
                                   ? *statement.tolerance
                                   : 1e-6 * std::max(std::fabs(expected), std::fabs(read.value));
        // An invalid read fails even when its value lies within the allowance.
        if (read.status != AccessStatus::Invalid && std::fabs(read.value - expected) <= allowed) {
            return std::nullopt;
        }
        // The failure shows the formatted read, not the raw double.
        return ReadTarget(memory, target);
    }
    std::string got = ReadTarget(memory, target);
    if (got == expectation.expectedText) {
        return std::nullopt;
    }
    return got;
}

} // namespace

// Warnings fail a result only in a strict run.
bool ScenarioResult::Passed(bool strict) const {
    return failures.empty() && !fault && (!strict || warnings.empty());
}

// A bare file name searches the working folder.
std::vector<std::filesystem::path> ProjectScenarios(const std::filesystem::path& projectFile) {
    const std::filesystem::path folder =
        projectFile.has_parent_path() ? projectFile.parent_path() : std::filesystem::path(".");
    std::vector<std::filesystem::path> found;
    // Both the project's folder and its tests subfolder are listed, without recursion. A missing
    // folder or a read error ends that folder's listing without a message.
    for (const auto& place : {folder, folder / "tests"}) {
        std::error_code error;
        for (std::filesystem::directory_iterator entry(place, error), end; !error && entry != end;
             entry.increment(error)) {
            if (entry->path().extension() == ".vxt" && entry->is_regular_file(error)) {
                found.push_back(entry->path());
            }
        }
    }
    // Sorted by file name, then full path, so the order does not depend on which folder a file
    // sits in.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return std::pair(a.filename(), a) < std::pair(b.filename(), b);
    });
    return found;
}

// Resolves only: the first bad statement throws ScenarioError, and no simulation is touched.
void CheckScenario(const DesignerSession& session, const Scenario& scenario) {
    Resolver(session, scenario).Resolve(scenario);
}

ScenarioResult RunScenario(DesignerSession& session, const Scenario& scenario) {
    Plan plan = Resolver(session, scenario).Resolve(scenario);
    ScenarioResult result;
    result.name = scenario.name;
    result.file = scenario.file;

    // A simulation already running is stopped, so the Start below begins this run.
    SimulationRun& run = session.Run();
    if (run.Running()) {
        run.Stop();
    }
    std::uint64_t scans = 0;
    // Only the first fault is kept, stamped with the clock time it came at; later ones are
    // dropped.
    const auto faulted = [&](std::string message) {
        if (!result.fault) {
            result.fault = std::move(message);
            result.faultMs = session.Bench().clock.Ms();
        }
    };
    // The handlers capture locals by reference. These subscriptions end when the array goes out of
    // scope at return, so none of them is called after RunScenario returns.
    const Subscription subscriptions[] = {
        run.Scanned.Subscribe([&](TatDiagram&) { ++scans; }),
        run.Refused.Subscribe([&](const AddressCheck& check) {
            faulted(RefusalLine(check, session.CurrentProject().Pages()));
        }),
        run.Faulted.Subscribe([&](const std::string& message, const std::string& error) {
            faulted(message + " " + error);
        }),
        run.Diverged.Subscribe([&](const Divergence& divergence) {
            result.warnings.push_back(DivergenceWarning(divergence));
        }),
        session.Warned.Subscribe(
            [&](const std::string& warning) { result.warnings.push_back(warning); })};
    // When Refused has already recorded a fault, this generic message is dropped.
    if (!run.Start()) {
        faulted("the start was refused");
        return result;
    }

    // Each instant the scenario names, ascending and without duplicates; the end is always among
    // them.
    std::set<double> instants{scenario.endMs};
    for (const Action& action : plan.actions) {
        instants.insert(action.ms);
    }
    for (const Expectation& expectation : plan.instants) {
        instants.insert(expectation.statement->atMs);
    }
    for (const Expectation& interval : plan.intervals) {
        instants.insert(interval.statement->atMs);
        instants.insert(interval.statement->toMs);
    }
    // Only unfailed intervals count, so after an interval fails the loop stops stepping tick by
    // tick for it.
    const auto inInterval = [&](double ms) {
        return std::any_of(plan.intervals.begin(), plan.intervals.end(), [ms](const auto& e) {
            return !e.failed && e.statement->atMs <= ms && ms <= e.statement->toMs;
        });
    };
    const auto check = [&](Expectation& expectation, double ms) {
        if (const auto got = Mismatch(session, expectation)) {
            result.failures.push_back(
                {expectation.statement->line, ms, expectation.description, *got});
            expectation.failed = true;
        }
    };

    auto action = plan.actions.begin();
    auto expectation = plan.instants.begin();
    auto named = instants.begin();
    // Named instants in order, and while a from ... to is open every instant a tick falls due,
    // so that it is checked after each of its scans.
    while (named != instants.end() && *named <= scenario.endMs) {
        double ms = *named;
        // A tick due inside an open interval and before the next named instant is stepped to
        // first, without consuming that instant. With the next named instant at 50 and a tick due
        // at 20, this pass goes to 20, and 50 stays next.
        if (const double due = run.Driver().NextDueMs(); due < ms && inInterval(due)) {
            ms = due;
        } else {
            ++named;
        }
        // The run is advanced before the writes and to ms after them, so a write stamped ms lands
        // between those two steps. Actions match ms exactly, and none apply once the run has
        // stopped.
        bool running = run.AdvanceBefore(ms);
        for (; running && action != plan.actions.end() && action->ms == ms; ++action) {
            if (action->target) {
                run.Write(*action->target, action->value);
            } else {
                run.HoldKey(action->key, action->held);
            }
        }
        // The Scanned handler counts scans, so comparing the count before and after AdvanceTo
        // tells whether this step held a scan.
        const std::uint64_t before = scans;
        // A stopped run or a failed advance ends the loop before any check at this instant.
        if (!running || !run.AdvanceTo(ms)) {
            break;
        }
        // Each instant expectation counts as one check, whether it holds or not.
        for (; expectation != plan.instants.end() && expectation->statement->atMs == ms;
             ++expectation) {
            ++result.checks;
            check(*expectation, ms);
        }
        const bool scanned = scans != before;
        for (Expectation& interval : plan.intervals) {
            const ScenarioStatement& during = *interval.statement;
            // An interval no scan falls in is held to its value once, at its end.
            if (interval.failed || ms < during.atMs || ms > during.toMs ||
                (!scanned && (ms != during.toMs || interval.scanned))) {
                continue;
            }
            // An interval counts as one check at its first evaluation, however many scans then
            // test it.
            if (!interval.scanned) {
                ++result.checks;
            }
            interval.scanned = true;
            check(interval, ms);
        }
    }
    // A run that is no longer running here, with no fault recorded, stopped by itself, and that
    // fails the scenario.
    if (run.Running()) {
        run.Stop();
    } else if (!result.fault) {
        faulted("the simulation stopped");
    }
    return result;
}

} // namespace vexa
