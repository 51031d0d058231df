/*
 * Reads a scenario text into timed statements: set or expect a value, expect a display line, press
 * a panel key for a time, expect a value over a span, and at most one end. ParseScenario splits
 * the text into lines, checks that each is UTF-8, strips its comment and hands the rest to a
 * LineReader, whose words ReadAt and ReadFrom take in order. Every complaint throws a
 * ScenarioError that starts with the file name and line. The scenario's end is the end statement's
 * instant, or one cycle after the last instant named.
 */
#include "scenario_file.h"

#include "address.h"
#include "code_page.h"
#include "number_format.h"
#include "text.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace vexa {

namespace {

// Each panel key's name, matched without regard to case by PanelKeyAddress, with the input address
// a press of it drives.
constexpr PanelKey kPanelKeys[] = {
    {"LEFT", "I0.0"}, {"UP", "I0.1"},  {"RIGHT", "I0.2"}, {"DOWN", "I0.3"},
    {"ENT", "I0.4"},  {"ESC", "I0.5"}, {"F1", "I1.0"},    {"F2", "I1.1"},
    {"F3", "I1.2"},   {"F4", "I1.3"},  {"F5", "I1.4"},    {"F6", "I1.5"},
};

// A scenario file is small text; anything larger is not one.
constexpr std::uintmax_t kMaxScenarioBytes = 16 * 1024 * 1024;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// A line without its comment: a '#' outside a quoted text starts it.
std::string_view WithoutComment(std::string_view line) {
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        // Inside quotes a backslash skips the next character, so an escaped quote does not end the
        // text: in `"a\"#b" # c`, only the second '#' starts the comment.
        if (quoted && line[i] == '\\') {
            ++i;
        } else if (line[i] == '"') {
            quoted = !quoted;
        } else if (line[i] == '#' && !quoted) {
            return line.substr(0, i);
        }
    }
    return line;
}

// The words of one statement, read left to right; every complaint names the file and line.
class LineReader {
public:
    // The rest is trimmed at once, so Word never starts on a blank and returns an empty word only
    // when the line is at its end.
    LineReader(std::string_view rest, std::string prefix)
        : rest_(Trim(rest)), prefix_(std::move(prefix)) {}

    [[noreturn]] void Fail(const std::string& message) const {
        throw ScenarioError(prefix_ + message);
    }

    bool AtEnd() const { return rest_.empty(); }
    // What is left of the line, trimmed, and nothing after it.
    std::string_view Rest() {
        const std::string_view rest = rest_;
        rest_ = {};
        return rest;
    }
    std::string_view Word() {
        std::size_t end = 0;
        while (end < rest_.size() && !IsBlank(rest_[end])) {
            ++end;
        }
        const std::string_view word = rest_.substr(0, end);
        rest_ = Trim(rest_.substr(end));
        return word;
    }
    // Only looks at the next word and consumes nothing; ReadAt calls Word afterwards to take it.
    bool NextIs(std::string_view keyword) const {
        std::size_t end = 0;
        while (end < rest_.size() && !IsBlank(rest_[end])) {
            ++end;
        }
        return EqualsIgnoringCase(rest_.substr(0, end), keyword);
    }
    // The keyword that must come next, after `after`.
    void Keyword(std::string_view keyword, const std::string& after) {
        if (AtEnd()) {
            Fail("expected '" + std::string(keyword) + "' after '" + after + "'");
        }
        const std::string_view word = Word();
        if (!EqualsIgnoringCase(word, keyword)) {
            Fail("expected '" + std::string(keyword) + "' after '" + after + "', not '" +
                 std::string(word) + "'");
        }
    }
    // Whole milliseconds after the keyword `after`.
    double Milliseconds(const std::string& after) {
        if (AtEnd()) {
            Fail("expected a whole number of milliseconds after '" + after + "'");
        }
        const std::string_view word = Word();
        double ms = 0;
        for (char c : word) {
            if (c < '0' || c > '9') {
                Fail("expected a whole number of milliseconds after '" + after + "', not '" +
                     std::string(word) + "'");
            }
            // Capping at ten times the limit keeps a long digit string from growing without bound,
            // yet still fails the check below; 0 passes here, and callers that need more check it
            // themselves.
            ms = std::min(ms * 10 + (c - '0'), kMaxScenarioMs * 10);
        }
        if (ms > kMaxScenarioMs) {
            Fail("'" + after + " " + std::string(word) + "': a scenario runs at most " +
                 FormatGeneral(kMaxScenarioMs) + " ms");
        }
        return ms;
    }
    void Finished(const std::string& statement) {
        if (!AtEnd()) {
            Fail("unexpected '" + std::string(Rest()) + "' after '" + statement + "'");
        }
    }

private:
    std::string_view rest_;
    std::string prefix_;
};

std::string Ms(double ms) {
    return FormatGeneral(ms);
}

// TARGET=VALUE, and for an expectation an optional ~TOL.
void ReadTargetValue(LineReader& reader, ScenarioStatement& statement, const std::string& after,
                     bool tolerated) {
    const std::string_view rest = reader.Rest();
    const auto equals = rest.find('=');
    // The first '=' splits the target from the value: "x = 1.5 ~ 0.1" gives target "x", value
    // "1.5" and tolerance 0.1. Without a '=' the whole rest is the target and the value stays
    // empty, so it fails below.
    std::string_view target = Trim(rest.substr(0, equals));
    std::string_view value = equals == std::string_view::npos ? "" : Trim(rest.substr(equals + 1));
    if (equals == std::string_view::npos || target.empty() || value.empty()) {
        reader.Fail("expected TARGET=VALUE after '" + after + "'" +
                    (rest.empty() ? "" : ", not '" + std::string(rest) + "'"));
    }
    if (const auto tilde = value.find('~'); tilde != std::string_view::npos) {
        if (!tolerated) {
            reader.Fail("a tolerance (~) belongs to an expect, not to '" + after + "'");
        }
        const std::string tolerance(Trim(value.substr(tilde + 1)));
        value = Trim(value.substr(0, tilde));
        double number = 0;
        // The tolerance is checked before the value in front of it, so "x=~abc" fails on the
        // tolerance, not on the missing value.
        if (!ParseRealNumber(tolerance, number) || number < 0 || !std::isfinite(number)) {
            reader.Fail("expected a tolerance (a number, at least 0) after '~', not '" + tolerance +
                        "'");
        }
        if (value.empty()) {
            reader.Fail("expected a value before '~" + tolerance + "'");
        }
        statement.tolerance = number;
    }
    statement.target = target;
    statement.value = value;
}

// "TEXT" with \" and \\, as UTF-8 of characters the panel has, at most a display line long.
std::string ReadLcdText(LineReader& reader, const std::string& after) {
    const std::string_view rest = reader.Rest();
    if (rest.empty() || rest.front() != '"') {
        reader.Fail("expected \"TEXT\" after '" + after + "'" +
                    (rest.empty() ? "" : ", not '" + std::string(rest) + "'"));
    }
    std::string text;
    std::size_t i = 1;
    for (; i < rest.size() && rest[i] != '"'; ++i) {
        // A backslash takes the next character as it stands; a backslash that ends the line is
        // kept as itself and leaves the text unclosed.
        if (rest[i] == '\\' && i + 1 < rest.size()) {
            ++i;
        }
        text += rest[i];
    }
    if (i >= rest.size()) {
        reader.Fail("the text after '" + after + "' has no closing '\"'");
    }
    if (const std::string_view tail = Trim(rest.substr(i + 1)); !tail.empty()) {
        reader.Fail("unexpected '" + std::string(tail) + "' after the text");
    }
    // Blanks at the end are not compared, so they do not count towards the line's width.
    std::size_t characters = 0;
    // When the text is all blanks, find_last_not_of gives npos and npos + 1 wraps to 0, so nothing
    // counts; "ab  " counts 2.
    const std::size_t shown = text.find_last_not_of(' ') + 1;
    for (std::size_t at = 0; at < text.size();) {
        // Width counts characters, not bytes: a character of several UTF-8 bytes counts once, and
        // each must be one the panel's code page has.
        const auto [character, length] = DecodeUtf8(std::string_view(text).substr(at));
        if (!InCodePage(character)) {
            reader.Fail("'" + text.substr(at, length) + "' is not a character of the panel");
        }
        characters += at < shown ? 1 : 0;
        at += length;
    }
    if (characters > kScenarioLcdWidth) {
        reader.Fail("a display line holds " + std::to_string(kScenarioLcdWidth) +
                    " characters, the text has " + std::to_string(characters));
    }
    return text;
}

ScenarioStatement ReadAt(LineReader& reader, int line) {
    ScenarioStatement statement;
    statement.line = line;
    statement.atMs = reader.Milliseconds("at");
    const std::string at = "at " + Ms(statement.atMs);
    if (reader.AtEnd()) {
        reader.Fail("expected set, expect or press after '" + at + "'");
    }
    const std::string_view verb = reader.Word();
    if (EqualsIgnoringCase(verb, "set")) {
        statement.kind = ScenarioStatement::Set;
        ReadTargetValue(reader, statement, "set", false);
    } else if (EqualsIgnoringCase(verb, "expect") && reader.NextIs("lcd")) {
        statement.kind = ScenarioStatement::ExpectLcd;
        reader.Word();
        if (reader.AtEnd()) {
            reader.Fail("expected a display line (0 to 3) after 'lcd'");
        }
        const std::string_view number = reader.Word();
        // One digit from 0 to 3 only, so "00" or "4" fail.
        if (number.size() != 1 || number[0] < '0' || number[0] > '3') {
            reader.Fail("expected a display line (0 to 3) after 'lcd', not '" +
                        std::string(number) + "'");
        }
        statement.lcdLine = number[0] - '0';
        statement.text = ReadLcdText(reader, "lcd " + std::string(number));
    } else if (EqualsIgnoringCase(verb, "expect")) {
        statement.kind = ScenarioStatement::Expect;
        ReadTargetValue(reader, statement, "expect", true);
    } else if (EqualsIgnoringCase(verb, "press")) {
        statement.kind = ScenarioStatement::Press;
        if (reader.AtEnd()) {
            reader.Fail("expected a key after 'press'");
        }
        const std::string_view key = reader.Word();
        if (!PanelKeyAddress(key)) {
            reader.Fail("unknown key '" + std::string(key) +
                        "': expected F1 to F6, UP, DOWN, LEFT, RIGHT, ENT or ESC");
        }
        // Stored in upper case whatever the case written, so the key's name is the same for every
        // spelling.
        statement.text = ToUpperAscii(key);
        reader.Keyword("for", "press " + std::string(key));
        const double held = reader.Milliseconds("for");
        // Milliseconds accepts 0, so the at-least-1 rule for a hold is enforced here; "press F1
        // for 50" at 100 gives toMs 150.
        if (held < 1) {
            reader.Fail("a key is held for at least 1 ms");
        }
        statement.toMs = statement.atMs + held;
        reader.Finished("for " + Ms(held));
    } else {
        reader.Fail("unknown statement '" + std::string(verb) + "'");
    }
    return statement;
}

ScenarioStatement ReadFrom(LineReader& reader, int line) {
    ScenarioStatement statement;
    statement.kind = ScenarioStatement::ExpectDuring;
    statement.line = line;
    statement.atMs = reader.Milliseconds("from");
    const std::string from = "from " + Ms(statement.atMs);
    reader.Keyword("to", from);
    statement.toMs = reader.Milliseconds("to");
    const std::string to = "to " + Ms(statement.toMs);
    // Equal instants are allowed: "from 100 to 100" expects the value at one instant.
    if (statement.toMs < statement.atMs) {
        reader.Fail("'" + to + "' comes before '" + from + "'");
    }
    reader.Keyword("expect", from + " " + to);
    // NextIs rejects a display line here before ReadTargetValue would take "lcd ..." as a target.
    if (reader.NextIs("lcd")) {
        reader.Fail("a display line is expected at an instant (at MS expect lcd), not from ... to");
    }
    ReadTargetValue(reader, statement, "expect", true);
    return statement;
}

// The instant a statement names last, and its word, for the end's check.
std::pair<double, std::string> LastNamed(const ScenarioStatement& statement) {
    // An expectation over a span names its closing instant last; every other statement is judged
    // by its atMs.
    if (statement.kind == ScenarioStatement::ExpectDuring) {
        return {statement.toMs, "to " + Ms(statement.toMs)};
    }
    return {statement.atMs, "at " + Ms(statement.atMs)};
}

} // namespace

std::span<const PanelKey> PanelKeys() {
    return kPanelKeys;
}

std::optional<std::string> PanelKeyAddress(std::string_view name) {
    for (const PanelKey& key : kPanelKeys) {
        if (EqualsIgnoringCase(name, key.name)) {
            return key.address;
        }
    }
    return std::nullopt;
}

Scenario ParseScenario(std::string_view text, const std::filesystem::path& file) {
    Scenario scenario;
    scenario.name = file.stem().string();
    scenario.file = file;
    const std::string fileName = file.filename().string();
    // A UTF-8 byte order mark at the start is dropped so that the first word is read as typed.
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    std::optional<std::size_t> end; // the index of the end statement
    int number = 0;
    // The loop runs while start is at most the size, so a last line with no line feed is still
    // read; a text ending in a line feed yields one more empty line, which is skipped as blank.
    for (std::size_t start = 0; start <= text.size(); ++number) {
        const std::size_t stop = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, stop - start);
        start = stop + 1;
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        // number counts lines from 0, so messages and statements carry number + 1.
        const std::string prefix = fileName + ":" + std::to_string(number + 1) + ": ";
        for (std::size_t at = 0; at < line.size();) {
            const std::size_t length = DecodeUtf8(line.substr(at)).second;
            // The whole line, comment included, must decode; a length of 0 from DecodeUtf8 stops
            // at the first byte that does not.
            if (length == 0) {
                throw ScenarioError(prefix + "the line is not UTF-8 text");
            }
            at += length;
        }
        LineReader reader(WithoutComment(line), prefix);
        if (reader.AtEnd()) {
            continue;
        }
        const std::string_view first = reader.Word();
        if (EqualsIgnoringCase(first, "at")) {
            scenario.statements.push_back(ReadAt(reader, number + 1));
        } else if (EqualsIgnoringCase(first, "from")) {
            scenario.statements.push_back(ReadFrom(reader, number + 1));
        } else if (EqualsIgnoringCase(first, "end")) {
            ScenarioStatement statement;
            statement.kind = ScenarioStatement::End;
            statement.line = number + 1;
            // The end's own words are checked before the duplicate, so a malformed second end is
            // reported for its syntax first.
            statement.atMs = reader.Milliseconds("end");
            reader.Finished("end " + Ms(statement.atMs));
            if (end) {
                reader.Fail("a second end (the first is on line " +
                            std::to_string(scenario.statements[*end].line) + ")");
            }
            // The index into statements, so that the first end's line can be named by a later
            // duplicate and its instant read after the loop.
            end = scenario.statements.size();
            scenario.statements.push_back(statement);
        } else {
            reader.Fail("unknown statement '" + std::string(first) + "'");
        }
    }

    double last = 0;
    for (const ScenarioStatement& statement : scenario.statements) {
        // The end itself is left out, so with no end the last instant comes only from the other
        // statements.
        if (statement.kind != ScenarioStatement::End) {
            last = std::max(last, LastNamed(statement).first);
        }
    }
    if (!end) {
        // With no end statement, a last instant of 500 ms gives an end at 500 plus one cycle, so
        // the last statement still gets its scan.
        scenario.endMs = last + kScenarioCycleMs;
        return scenario;
    }
    const ScenarioStatement& named = scenario.statements[*end];
    scenario.endMs = named.atMs;
    for (const ScenarioStatement& statement : scenario.statements) {
        // The end statement names its own atMs, which is not later than itself, so it passes this
        // check.
        if (const auto [ms, words] = LastNamed(statement); ms > named.atMs) {
            throw ScenarioError(fileName + ":" + std::to_string(statement.line) + ": '" + words +
                                "' comes after the end at " + Ms(named.atMs) + " ms (line " +
                                std::to_string(named.line) + ")");
        }
    }
    return scenario;
}

Scenario ReadScenario(const std::filesystem::path& file) {
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    if (error) {
        throw ScenarioUnreadable(file.string() + ": cannot read: " + error.message());
    }
    if (!std::filesystem::is_regular_file(status)) {
        throw ScenarioUnreadable(file.string() + ": cannot read: not a file");
    }
    // The size check comes before the read, so a huge file is refused without loading it into
    // memory.
    if (std::filesystem::file_size(file, error) > kMaxScenarioBytes) {
        throw ScenarioUnreadable(file.string() + ": cannot read: larger than a scenario can be");
    }
    // Binary mode keeps every byte as it is; ParseScenario itself removes the carriage return
    // before each line feed.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw ScenarioUnreadable(file.string() + ": cannot read: " + std::strerror(errno));
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // bad() tells a read error apart from reaching the end of the file, which sets only eof and
    // fail.
    if (in.bad()) {
        throw ScenarioUnreadable(file.string() + ": cannot read: " + std::strerror(errno));
    }
    return ParseScenario(text, file);
}

std::string QuotedScenarioText(std::string_view text) {
    std::string quoted = "\"";
    for (char c : text) {
        // The escapes ReadLcdText undoes: the text a"b becomes "a\"b", which reads back as a"b.
        if (c == '"' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
    }
    return quoted + "\"";
}

} // namespace vexa
