#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vexa {

// One line of a scenario: a write, a key held, a value or panel line expected, or the end.
struct ScenarioStatement {
    enum Kind { Set, Expect, ExpectDuring, ExpectLcd, Press, End };
    Kind kind = Set;
    int line = 0;                    // 1-based line in the file
    double atMs = 0;                 // `at MS`, `from MS`, `end MS`
    double toMs = 0;                 // `to MS` of ExpectDuring; the release (atMs + for) of Press
    std::string target;              // TARGET as written, with its optional :TYPE (Set, Expect*)
    std::string value;               // VALUE as written, without ~TOL
    std::optional<double> tolerance; // ~TOL
    int lcdLine = 0;                 // ExpectLcd
    std::string text; // ExpectLcd text (UTF-8 as in the file), or the key name of Press
};

// A scenario file: what to write into a fresh run and when, and what the run must show.
struct Scenario {
    std::string name; // file name without .vxt
    std::filesystem::path file;
    std::vector<ScenarioStatement> statements; // file order
    double endMs = 0; // `end MS`, or the last instant named plus one free cycle
};

// A malformed or unreadable scenario; what() is the whole message, starting with the file's name
// and, for a line, its number: "traffic.vxt:7: unknown statement 'expext'".
class ScenarioError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// A scenario file that could not be read at all.
class ScenarioUnreadable : public ScenarioError {
public:
    using ScenarioError::ScenarioError;
};

// The longest instant a scenario may name: every free cycle up to it is a scan.
inline constexpr double kMaxScenarioMs = 1e10;
// The free cycle's period: a scenario without `end` runs one cycle past its last instant.
inline constexpr double kScenarioCycleMs = 10.0;
// The panel's display lines hold this many characters.
inline constexpr std::size_t kScenarioLcdWidth = 16;

// A key of the operator panel by its scenario name, and the input bit it holds.
struct PanelKey {
    const char* name;
    const char* address;
};
std::span<const PanelKey> PanelKeys();
// The input bit of a key named in any letter case; none for an unknown name.
std::optional<std::string> PanelKeyAddress(std::string_view name);

Scenario ParseScenario(std::string_view text, const std::filesystem::path& file);
// Reads and parses a file; one that cannot be read is a ScenarioUnreadable.
Scenario ReadScenario(const std::filesystem::path& file);

// A text as a scenario quotes it: between double quotes, with \" and \\ inside.
std::string QuotedScenarioText(std::string_view text);

} // namespace vexa
