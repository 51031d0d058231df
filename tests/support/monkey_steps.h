#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vexa::test {

// What a user of the designer can do, one command a step.
enum class StepKind {
    NewFunction,
    DeleteFunction,
    FunctionProperty,
    SwitchTab,
    MoveTab,
    PlaceBlock,
    Click,
    Drag,
    Link,
    EditInPlace,
    ContextMenu,
    Key,
    Undo,
    Redo,
    Cut,
    Copy,
    Paste,
    SelectAll,
    Order,
    Zoom,
    SymbolSwitch,
    Simulate,
    Pause,
    Step,
    Wait,
    Open,
    Save,
    SaveAs,
    AddFunction,
    NewProject,
    SaveAndReopen,
};

inline constexpr std::array<std::pair<StepKind, std::string_view>, 31> kStepNames{{
    {StepKind::NewFunction, "NewFunction"},
    {StepKind::DeleteFunction, "DeleteFunction"},
    {StepKind::FunctionProperty, "FunctionProperty"},
    {StepKind::SwitchTab, "SwitchTab"},
    {StepKind::MoveTab, "MoveTab"},
    {StepKind::PlaceBlock, "PlaceBlock"},
    {StepKind::Click, "Click"},
    {StepKind::Drag, "Drag"},
    {StepKind::Link, "Link"},
    {StepKind::EditInPlace, "EditInPlace"},
    {StepKind::ContextMenu, "ContextMenu"},
    {StepKind::Key, "Key"},
    {StepKind::Undo, "Undo"},
    {StepKind::Redo, "Redo"},
    {StepKind::Cut, "Cut"},
    {StepKind::Copy, "Copy"},
    {StepKind::Paste, "Paste"},
    {StepKind::SelectAll, "SelectAll"},
    {StepKind::Order, "Order"},
    {StepKind::Zoom, "Zoom"},
    {StepKind::SymbolSwitch, "SymbolSwitch"},
    {StepKind::Simulate, "Simulate"},
    {StepKind::Pause, "Pause"},
    {StepKind::Step, "Step"},
    {StepKind::Wait, "Wait"},
    {StepKind::Open, "Open"},
    {StepKind::Save, "Save"},
    {StepKind::SaveAs, "SaveAs"},
    {StepKind::AddFunction, "AddFunction"},
    {StepKind::NewProject, "NewProject"},
    {StepKind::SaveAndReopen, "SaveAndReopen"},
}};

// A step is its kind and four raw random numbers. The walker maps the numbers onto what the
// window shows when the step runs (the n-th pin, a point of the visible paper), so any subset of
// a walk still replays, which is what shrinking a failure needs.
struct MonkeyStep {
    StepKind kind = StepKind::Wait;
    std::array<std::uint32_t, 4> r{};
    friend bool operator==(const MonkeyStep&, const MonkeyStep&) = default;
};

inline std::string_view StepName(StepKind kind) {
    for (const auto& [k, name] : kStepNames) {
        if (k == kind) {
            return name;
        }
    }
    return "?";
}

// One line, "Link 12 345 6 7", that ParseStep reads back.
inline std::string StepText(const MonkeyStep& step) {
    std::ostringstream text;
    text << StepName(step.kind);
    for (std::uint32_t value : step.r) {
        text << ' ' << value;
    }
    return text.str();
}

inline std::optional<MonkeyStep> ParseStep(const std::string& line) {
    std::istringstream in(line);
    std::string name;
    if (!(in >> name)) {
        return std::nullopt;
    }
    for (const auto& [kind, known] : kStepNames) {
        if (known == name) {
            MonkeyStep step{kind, {}};
            for (std::uint32_t& value : step.r) {
                if (!(in >> value)) {
                    return std::nullopt;
                }
            }
            return step;
        }
    }
    return std::nullopt;
}

// A list of steps one a line, as ParseSteps reads it.
inline std::string StepListing(const std::vector<MonkeyStep>& steps) {
    std::string text;
    for (const MonkeyStep& step : steps) {
        text += StepText(step) + "\n";
    }
    return text;
}

inline std::vector<MonkeyStep> ParseSteps(const std::string& text) {
    std::vector<MonkeyStep> steps;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (const auto step = ParseStep(line)) {
            steps.push_back(*step);
        }
    }
    return steps;
}

// An invariant a walk broke.
struct Failure {
    std::size_t step = 0;
    // A shrunk list must break the same one.
    std::string check;
    std::string detail;
};

// What each step resolved to and any dialog it raised, for the printed list.
struct StepLog {
    std::vector<std::string> lines;
    void Add(std::string line) { lines.push_back(std::move(line)); }
};

// The walk of a seed: commands drawn by weight, editing far more often than the project
// commands, with a save-and-reopen every `roundTripEvery` steps and at the end. It does not look
// at the window, so the seed alone gives the same list on any machine.
inline std::vector<MonkeyStep> GenerateWalk(std::uint64_t seed, int count, int roundTripEvery) {
    static constexpr std::array<std::pair<StepKind, int>, 30> kWeights{{
        {StepKind::NewFunction, 3}, {StepKind::DeleteFunction, 1}, {StepKind::FunctionProperty, 1},
        {StepKind::SwitchTab, 3},   {StepKind::MoveTab, 1},        {StepKind::PlaceBlock, 16},
        {StepKind::Click, 10},      {StepKind::Drag, 8},           {StepKind::Link, 14},
        {StepKind::EditInPlace, 5}, {StepKind::ContextMenu, 4},    {StepKind::Key, 5},
        {StepKind::Undo, 5},        {StepKind::Redo, 3},           {StepKind::Cut, 2},
        {StepKind::Copy, 2},        {StepKind::Paste, 3},          {StepKind::SelectAll, 1},
        {StepKind::Order, 1},       {StepKind::Zoom, 2},           {StepKind::SymbolSwitch, 1},
        {StepKind::Simulate, 3},    {StepKind::Pause, 1},          {StepKind::Step, 1},
        {StepKind::Wait, 2},        {StepKind::Open, 1},           {StepKind::Save, 1},
        {StepKind::SaveAs, 1},      {StepKind::AddFunction, 1},    {StepKind::NewProject, 1},
    }};
    int total = 0;
    for (const auto& [kind, weight] : kWeights) {
        total += weight;
    }
    // The engine's raw output, not a distribution: those differ between standard libraries.
    std::mt19937_64 random(seed);
    const auto numbers = [&random] {
        std::array<std::uint32_t, 4> r{};
        for (std::uint32_t& value : r) {
            value = static_cast<std::uint32_t>(random() >> 32);
        }
        return r;
    };
    std::vector<MonkeyStep> steps;
    // A walk starts with a page to work on; shrinking may still take it away.
    steps.push_back({StepKind::NewFunction, numbers()});
    for (int i = 1; i < count; ++i) {
        if (roundTripEvery > 0 && i % roundTripEvery == 0) {
            steps.push_back({StepKind::SaveAndReopen, numbers()});
            continue;
        }
        int pick = static_cast<int>(random() % static_cast<std::uint64_t>(total));
        for (const auto& [kind, weight] : kWeights) {
            if (pick < weight) {
                steps.push_back({kind, numbers()});
                break;
            }
            pick -= weight;
        }
    }
    steps.push_back({StepKind::SaveAndReopen, numbers()});
    return steps;
}

// Delta debugging: removes chunks of steps, then single steps, as long as the rest still fails.
// `fails` replays a list from a fresh start; at most `budget` replays are spent.
inline std::vector<MonkeyStep>
ShrinkSteps(std::vector<MonkeyStep> steps,
            const std::function<bool(const std::vector<MonkeyStep>&)>& fails, int budget) {
    std::size_t parts = 2;
    while (steps.size() >= 2 && budget > 0) {
        const std::size_t chunk = (steps.size() + parts - 1) / parts;
        bool reduced = false;
        for (std::size_t start = 0; start < steps.size() && budget > 0; start += chunk) {
            std::vector<MonkeyStep> rest(steps.begin(),
                                         steps.begin() + static_cast<std::ptrdiff_t>(start));
            rest.insert(rest.end(),
                        steps.begin() +
                            static_cast<std::ptrdiff_t>(std::min(start + chunk, steps.size())),
                        steps.end());
            --budget;
            if (fails(rest)) {
                steps = std::move(rest);
                parts = std::max<std::size_t>(parts - 1, 2);
                reduced = true;
                break;
            }
        }
        if (!reduced) {
            if (parts >= steps.size()) {
                break;
            }
            parts = std::min(steps.size(), parts * 2);
        }
    }
    if (steps.size() == 1 && budget > 0 && fails({})) {
        steps.clear();
    }
    return steps;
}

} // namespace vexa::test
