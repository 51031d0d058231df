/*
 * Checks the scenario file parser. ParseScenario turns text and a path into a Scenario named after
 * the file's stem, with statements in file order, their line numbers and an end time. A malformed
 * line throws ScenarioError prefixed with the file name without its folder and the line number.
 * ReadScenario reads a path and throws ScenarioUnreadable when it cannot. Panel key names map to
 * the panel's input bits.
 */
#include "scenario_file.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace vexa {
namespace {

using Kind = ScenarioStatement::Kind;

TEST(ScenarioFile, ReadsEveryStatementInFileOrder) {
    const Scenario scenario = ParseScenario("# the tank, filled once\r\n"
                                            "\r\n"
                                            "at 500 set LowLevel:BOOL=1   # the switch\r\n"
                                            "AT 500 Expect Level = 42.5~0.1\r\n"
                                            "from 100 to 900 expect Pump=True\r\n"
                                            "at 700 expect lcd 3 \"Бак \\\"#1\\\" №\"\r\n"
                                            "at 800 press ent for 250\r\n"
                                            "end 2000",
                                            "tests/tank_fill.vxt");
    EXPECT_EQ(scenario.name, "tank_fill");
    EXPECT_EQ(scenario.endMs, 2000);
    const auto& s = scenario.statements;
    ASSERT_EQ(s.size(), 6u);
    EXPECT_EQ(s[0].kind, Kind::Set);
    EXPECT_EQ(s[0].line, 3);
    EXPECT_EQ(s[0].atMs, 500);
    EXPECT_EQ(s[0].target, "LowLevel:BOOL");
    EXPECT_EQ(s[0].value, "1");
    EXPECT_FALSE(s[0].tolerance);
    EXPECT_EQ(s[1].kind, Kind::Expect);
    EXPECT_EQ(s[1].target, "Level");
    EXPECT_EQ(s[1].value, "42.5");
    EXPECT_EQ(s[1].tolerance, 0.1);
    EXPECT_EQ(s[2].kind, Kind::ExpectDuring);
    EXPECT_EQ(s[2].atMs, 100);
    EXPECT_EQ(s[2].toMs, 900);
    EXPECT_EQ(s[2].value, "True");
    EXPECT_EQ(s[3].kind, Kind::ExpectLcd);
    EXPECT_EQ(s[3].lcdLine, 3);
    EXPECT_EQ(s[3].text, "Бак \"#1\" №") << "quotes escaped, a # inside the text is no comment";
    EXPECT_EQ(s[4].kind, Kind::Press);
    EXPECT_EQ(s[4].text, "ENT");
    // A press records its release: 800 + 250 = 1050, with the key name upper-cased.
    EXPECT_EQ(s[4].toMs, 1050);
    EXPECT_EQ(s[5].kind, Kind::End);
    // The end is kept as a statement as well as setting endMs.
    EXPECT_EQ(s[5].line, 8);
}

TEST(ScenarioFile, WithoutEndRunsOneCyclePastTheLastInstantNamed) {
    // Only at and to instants count: the press held to 5300 does not, so the end is 900 + 10 =
    // 910, and a file with no instants ends at 10.
    EXPECT_EQ(ParseScenario("from 0 to 900 expect A=1\nat 300 press F1 for 5000\n", "a.vxt").endMs,
              910);
    EXPECT_EQ(ParseScenario("# nothing\n", "a.vxt").endMs, 10);
}

TEST(ScenarioFile, KeysAreThePanelsInputBits) {
    const std::pair<const char*, const char*> keys[] = {
        {"LEFT", "I0.0"}, {"up", "I0.1"},  {"RIGHT", "I0.2"}, {"DOWN", "I0.3"},
        {"ENT", "I0.4"},  {"Esc", "I0.5"}, {"F1", "I1.0"},    {"F6", "I1.5"}};
    for (const auto& [name, address] : keys) {
        // Key names ignore case, and F1 to F6 map to I1.0 to I1.5.
        EXPECT_EQ(PanelKeyAddress(name), address) << name;
    }
    EXPECT_FALSE(PanelKeyAddress("F7"));
    // The six arrow and action keys and F1 to F6 make 12.
    EXPECT_EQ(PanelKeys().size(), 12u);
}

// Each malformed line is refused with the file, the line and what was expected there.
TEST(ScenarioFile, MalformedLinesNameFileLineAndWhatWasExpected) {
    const std::pair<const char*, const char*> cases[] = {
        {"at 0 expext X=1", "unknown statement 'expext'"},
        {"wait 5", "unknown statement 'wait'"},
        {"at", "expected a whole number of milliseconds after 'at'"},
        {"at 1.5 set X=1", "expected a whole number of milliseconds after 'at', not '1.5'"},
        {"at -5 set X=1", "expected a whole number of milliseconds after 'at', not '-5'"},
        {"at 99999999999 set X=1", "'at 99999999999': a scenario runs at most 10000000000 ms"},
        {"at 5", "expected set, expect or press after 'at 5'"},
        {"at 5 set X", "expected TARGET=VALUE after 'set', not 'X'"},
        {"at 5 set =1", "expected TARGET=VALUE after 'set', not '=1'"},
        {"at 5 expect X=", "expected TARGET=VALUE after 'expect', not 'X='"},
        {"at 5 set X=1~2", "a tolerance (~) belongs to an expect, not to 'set'"},
        {"at 5 expect X=1~wide",
         "expected a tolerance (a number, at least 0) after '~', not 'wide'"},
        {"at 5 expect X=1~-1", "expected a tolerance (a number, at least 0) after '~', not '-1'"},
        {"at 5 expect X=~1", "expected a value before '~1'"},
        {"from 5 expect X=1", "expected 'to' after 'from 5', not 'expect'"},
        {"from 5 to 3 expect X=1", "'to 3' comes before 'from 5'"},
        {"from 5 to 9 set X=1", "expected 'expect' after 'from 5 to 9', not 'set'"},
        {"from 5 to 9 expect lcd 0 \"A\"",
         "a display line is expected at an instant (at MS expect lcd), not from ... to"},
        {"at 5 expect lcd 4 \"A\"", "expected a display line (0 to 3) after 'lcd', not '4'"},
        {"at 5 expect lcd 0 A", "expected \"TEXT\" after 'lcd 0', not 'A'"},
        {"at 5 expect lcd 0 \"A", "the text after 'lcd 0' has no closing '\"'"},
        {"at 5 expect lcd 0 \"A\" B", "unexpected 'B' after the text"},
        {"at 5 expect lcd 0 \"12345678901234567\"",
         "a display line holds 16 characters, the text has 17"},
        {"at 5 expect lcd 0 \"☃\"", "'☃' is not a character of the panel"},
        {"at 5 press F7 for 10", "unknown key 'F7': expected F1 to F6, UP, DOWN, LEFT, RIGHT, ENT "
                                 "or ESC"},
        {"at 5 press F1", "expected 'for' after 'press F1'"},
        {"at 5 press F1 for 0", "a key is held for at least 1 ms"},
        {"at 5 press F1 for 10 ms", "unexpected 'ms' after 'for 10'"},
        {"end 5 6", "unexpected '6' after 'end 5'"},
        {"at 5 set X=\xff", "the line is not UTF-8 text"},
    };
    for (const auto& [line, message] : cases) {
        try {
            ParseScenario(std::string("# a comment\n") + line + "\n", "dir/traffic.vxt");
            ADD_FAILURE() << "accepted: " << line;
        } catch (const ScenarioError& error) {
            EXPECT_EQ(error.what(), std::string("traffic.vxt:2: ") + message) << line;
        }
    }
}

TEST(ScenarioFile, TheEndComesOnceAndAfterEveryInstant) {
    const std::pair<const char*, const char*> cases[] = {
        {"end 100\nat 5 set X=1\nend 200\n",
         "traffic.vxt:3: a second end (the first is on line 1)"},
        {"from 0 to 150 expect X=1\nend 100\n",
         "traffic.vxt:1: 'to 150' comes after the end at 100 ms (line 2)"},
    };
    for (const auto& [text, message] : cases) {
        try {
            // A second end is reported on its own line, naming the first; a 'to' past the end is
            // reported on the line of the 'to', naming the end's line, so the end is checked
            // against instants that come before it in the file.
            ParseScenario(text, "traffic.vxt");
            ADD_FAILURE() << "accepted: " << text;
        } catch (const ScenarioError& error) {
            EXPECT_EQ(error.what(), std::string(message));
        }
    }
}

TEST(ScenarioFile, AFileThatCannotBeReadIsUnreadable) {
    test::TempFolder folder;
    EXPECT_THROW(ReadScenario(folder / "missing.vxt"), ScenarioUnreadable);
    // A folder path is unreadable just as a missing file is.
    EXPECT_THROW(ReadScenario(folder.Path()), ScenarioUnreadable);
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // ReadScenario opens it.
    std::ofstream(folder / "ok.vxt") << "at 5 set X=1\n";
    EXPECT_EQ(ReadScenario(folder / "ok.vxt").statements.size(), 1u);
}

} // namespace
} // namespace vexa
