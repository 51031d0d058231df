#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vexa::cli {

// Exit codes of the tool.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitRefused = 1;
inline constexpr int kExitFault = 2;
inline constexpr int kExitUnreadable = 3;
// test: a scenario failed.
inline constexpr int kExitFailed = 4;

// The longest run simulate takes, and the longest time any of its options names, in ms.
inline constexpr double kMaxSimulateMs = 1e10;

// The options of simulate as given; their meaning is checked once the project is open, since a
// symbol of its table may stand for an address.
struct SimulateArguments {
    std::string project;
    std::optional<std::string> ms;
    std::vector<std::string> sets;
    std::vector<std::string> forces;
    std::vector<std::string> releases;
    std::vector<std::string> watches;
    std::optional<std::string> sample;
    std::vector<std::string> dumps;
    bool lcd = false;
    std::optional<std::string> trace;
};

// The options of test as given.
struct TestArguments {
    std::string project;
    std::vector<std::string> scenarios;
    std::optional<std::string> junit;
    bool strict = false;
};

int AddressCommand(const std::vector<std::string>& texts);
int CheckCommand(const std::string& project);
int SimulateCommand(const SimulateArguments& arguments);
int GenerateCommand(const std::string& project, const std::string& output);
int BuildCommand(const std::string& project);
int TestCommand(const TestArguments& arguments);

} // namespace vexa::cli
