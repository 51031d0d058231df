/*
 * Tests reading and writing symbol-table rows against process memory. RefreshSymbolValues fills
 * each entry's Value cell by reading its Address as its Type, or writes "ERROR". ModifySymbolRow
 * writes a row's Modify text into memory as its Type says. A byte number beyond 32 bits, or Modify
 * text that does not parse, throws Fault.
 */
#include "symbol_values.h"
#include "target.h"

#include "fault.h"

#include <gtest/gtest.h>

namespace vexa {
namespace {

TEST(SymbolValues, RefreshWritesEachEntryValueOrError) {
    ProcessImage memory;
    memory.WriteBit("M0.1", true);
    memory.WriteInteger("IB3", 200);
    memory.WriteInteger("MW10", -2);
    memory.WriteReal("MD20", 0.1);
    struct Row {
        const char* address;
        const char* type;
        const char* value;
    };
    // Worked cases: byte 200 read as Int is 200−256 = −56, and −2 read as WORD is 65534. 0.1
    // stored as a single-precision REAL reads back as 0.100000001490116. Lower-case addresses and
    // types are accepted, a bare number reads as itself, and an empty or mismatched Type shows
    // ERROR.
    const Row rows[] = {
        {"M0.1", "BOOL", "True"},  {"m0.2", "bool", "False"},
        {"IB3", "WORD", "200"},    {"IB3", "Int", "-56"},
        {"MW10", "WORD", "65534"}, {"MD20", "REAL", "0.100000001490116"},
        {"7", "INT", "7"},         {"MW10", "", "ERROR"},
        {"MW10", "DINT", "ERROR"}, {"Q50.0", "BOOL", "ERROR"},
        {"MD20", "BOOL", "ERROR"},
    };
    TextGrid symbols = MakeSymbolTable();
    // The grid's last row, filled below to show that refresh reaches the end of the table.
    const int last = symbols.RowCount() - 1;
    int row = 1;
    for (const Row& entry : rows) {
        symbols.SetCell(SymbolColumn::Address, row, entry.address);
        symbols.SetCell(SymbolColumn::Type, row, entry.type);
        // Prefilling "stale" proves that the refresh wrote each cell rather than leaving it.
        symbols.SetCell(SymbolColumn::Value, row, "stale");
        ++row;
    }
    // A row without an Address is no entry; the last row is one.
    symbols.SetCell(SymbolColumn::Type, row, "BOOL");
    symbols.SetCell(SymbolColumn::Value, row, "stale");
    symbols.SetCell(SymbolColumn::Address, last, "M0.1");
    symbols.SetCell(SymbolColumn::Type, last, "BOOL");

    RefreshSymbolValues(symbols, memory);
    for (int r = 1; r <= static_cast<int>(std::size(rows)); ++r) {
        const Row& entry = rows[r - 1];
        EXPECT_EQ(symbols.Cell(SymbolColumn::Value, r), entry.value)
            << entry.address << " as " << entry.type;
    }
    EXPECT_EQ(symbols.Cell(SymbolColumn::Value, row), "stale");
    EXPECT_EQ(symbols.Cell(SymbolColumn::Value, last), "True");
    // The header row is never treated as an entry.
    EXPECT_EQ(symbols.Cell(SymbolColumn::Value, 0), "Value");

    memory.WriteBit("M0.1", false);
    // A second refresh rereads memory, so the changed bit shows at once.
    RefreshSymbolValues(symbols, memory);
    EXPECT_EQ(symbols.Cell(SymbolColumn::Value, 1), "False");
}

TEST(SymbolValues, ByteNumberBeyond32BitsIsAFault) {
    ProcessImage memory;
    TextGrid symbols = MakeSymbolTable();
    // Unlike a bad Type, which shows ERROR, an address that cannot be parsed throws and aborts the
    // refresh.
    symbols.SetCell(SymbolColumn::Address, 1, "MB99999999999");
    symbols.SetCell(SymbolColumn::Type, 1, "INT");
    EXPECT_THROW(RefreshSymbolValues(symbols, memory), Fault);
}

// One row's Modify: written as its Type says; nothing without Address, Modify text or a kind
// (so a row without Address never converts its text).
TEST(SymbolValues, ModifyRowWritesAsTheTypeSays) {
    struct Row {
        const char* address;
        const char* type;
        const char* modify;
        const char* readAs; // the Type the result is read back with
        const char* value;
    };
    // 300 written to a byte as INT wraps to 300−256 = 44. A DINT Type, an empty Modify or an empty
    // Address writes nothing, so memory keeps 0.
    const Row rows[] = {
        {"M0.0", "bool", "TRUE", "BOOL", "True"},
        {"MW2", "WORD", "65535", "WORD", "65535"},
        {"MB4", "INT", "300", "INT", "44"},
        {"MD6", "Real", "2.5", "REAL", "2.5"},
        {"MW10", "DINT", "5", "INT", "0"},
        {"MW12", "INT", "", "INT", "0"},
        {"", "INT", "x", "INT", "0"},
    };
    ProcessImage memory;
    TextGrid symbols = MakeSymbolTable();
    int row = 1;
    for (const Row& entry : rows) {
        symbols.SetCell(SymbolColumn::Address, row, entry.address);
        symbols.SetCell(SymbolColumn::Type, row, entry.type);
        symbols.SetCell(SymbolColumn::Modify, row, entry.modify);
        ModifySymbolRow(symbols, memory, row++);
    }
    for (const Row& entry : rows) {
        // Rows without an Address are not read back; there is nothing to read.
        if (*entry.address != '\0') {
            EXPECT_EQ(ValueText(memory, entry.address, *ValueTypeFromText(entry.readAs)),
                      entry.value)
                << entry.address << " as " << entry.type << " with " << entry.modify;
        }
    }

    symbols.SetCell(SymbolColumn::Modify, 2, "x");
    // Text that does not parse throws, and MW2 keeps the 65535 written before.
    EXPECT_THROW(ModifySymbolRow(symbols, memory, 2), Fault);
    EXPECT_EQ(ValueText(memory, "MW2", ValueType::Word), "65535");
}

} // namespace
} // namespace vexa
