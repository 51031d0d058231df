#include "scenario_recorder.h"

#include <gtest/gtest.h>

namespace vexa {
namespace {

struct Recording {
    ProcessImage memory;
    TextGrid symbols = MakeSymbolTable();
    ScenarioRecorder recorder{symbols, memory};

    Recording() {
        const char* rows[][3] = {
            {"I2.0", "Enable", "BOOL"}, {"MW10", "Count", "WORD"}, {"MD4", "", "REAL"}};
        for (int row = 1; const auto& [address, symbol, type] : rows) {
            symbols.SetCell(SymbolColumn::Address, row, address);
            symbols.SetCell(SymbolColumn::Symbol, row, symbol);
            symbols.SetCell(SymbolColumn::Type, row, type);
            ++row;
        }
    }
    Target Named(const std::string& text) { return ParseTarget(text, symbols, memory); }
};

// Writes are stamped just after the tick that ran last, keys become presses of the time they
// were held, and the end expects what every row of the table shows.
TEST(ScenarioRecorder, KeepsWritesAndKeysAndExpectsTheTableAtTheEnd) {
    Recording r;
    r.recorder.Written(120.0, r.Named("Enable"), "1");
    r.recorder.KeyHeld(300.0, "I1.0", true);
    r.recorder.Written(310.0, r.Named("MW20:WORD"), "65535");
    r.recorder.KeyHeld(450.0, "I1.0", false);
    r.recorder.KeyHeld(460.0, "Q0.0", true); // no key of the panel
    r.recorder.KeyHeld(470.0, "I0.4", true);
    r.recorder.KeyHeld(475.0, "I0.4", false);
    r.recorder.KeyHeld(480.0, "I0.1", true); // still held at the end
    r.memory.WriteBit("I2.0", true);
    r.memory.WriteInteger("MW10", -1);
    r.memory.WriteReal("MD4", 2.5);
    EXPECT_EQ(r.recorder.Finish(500.0),
              "# Recorded in VexaPLC Designer: what was done, then what the symbol table showed "
              "at the end.\n"
              "at 121 set Enable=1\n"
              "at 301 press F1 for 150\n"
              "at 311 set MW20:WORD=65535\n"
              "at 471 press ENT for 5\n"
              "at 481 press UP for 20\n"
              "at 500 expect Enable=True\n"
              "at 500 expect Count=65535\n"
              "at 500 expect MD4=2.5\n"
              "end 500\n");
}

} // namespace
} // namespace vexa
