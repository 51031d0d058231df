/*
 * Converts between the symbol table's Type texts and ValueType, reads an address of the process
 * image as the table's Value text, and writes a Modify text to it. DetectType probes the bit,
 * signed and real readers in turn and keeps the first that does not answer Invalid.
 * SymbolTableType instead takes the type from the first matching table row. RefreshSymbolValues
 * walks the rows from 1, so row 0 is never read, and reads each value through ValueText.
 */
#include "symbol_values.h"

#include "address_blocks.h"

#include "number_format.h"
#include "text.h"

namespace vexa {

// Real breaks out of the switch so that every path reaches a return; a value outside the four
// named kinds also gives "REAL".
const char* ValueTypeText(ValueType type) {
    switch (type) {
    case ValueType::Bool:
        return "BOOL";
    case ValueType::Int:
        return "INT";
    case ValueType::Word:
        return "WORD";
    case ValueType::Real:
        break;
    }
    return "REAL";
}

std::optional<ValueType> ValueTypeFromText(const std::string& text) {
    // Case is ignored, so "bool", "Bool" and "BOOL" all give Bool; any other text, such as
    // "DWORD", gives none.
    const std::string upper = ToUpperAscii(text);
    if (upper == "BOOL") {
        return ValueType::Bool;
    }
    if (upper == "INT") {
        return ValueType::Int;
    }
    if (upper == "WORD") {
        return ValueType::Word;
    }
    if (upper == "REAL") {
        return ValueType::Real;
    }
    return std::nullopt;
}

// Order decides: an address that reads as a bit is Bool even if a later reader would also accept
// it. Word is never returned, because unsigned reads are not probed.
std::optional<ValueType> DetectType(const ProcessImage& memory, const std::string& address) {
    if (memory.ReadBit(address).status != AccessStatus::Invalid) {
        return ValueType::Bool;
    }
    if (memory.ReadSigned(address).status != AccessStatus::Invalid) {
        return ValueType::Int;
    }
    if (memory.ReadReal(address).status != AccessStatus::Invalid) {
        return ValueType::Real;
    }
    return std::nullopt;
}

std::optional<ValueType> SymbolTableType(const TextGrid& symbols, const std::string& address) {
    // Row 0 is skipped. The first row whose Address matches in any letter case decides, and if its
    // Type names no kind the result is none even when a later row would name one.
    for (int row = 1; row < symbols.RowCount(); ++row) {
        if (EqualsIgnoringCase(symbols.Cell(SymbolColumn::Address, row), address)) {
            return ValueTypeFromText(symbols.Cell(SymbolColumn::Type, row));
        }
    }
    return std::nullopt;
}

std::string ValueText(const ProcessImage& memory, const std::string& address, ValueType type) {
    switch (type) {
    case ValueType::Bool: {
        const auto read = memory.ReadBit(address);
        return read.status == AccessStatus::Invalid ? "ERROR" : (read.value ? "True" : "False");
    }
    case ValueType::Int:
    case ValueType::Word: {
        // Int and Word differ only in the reader used; both print through std::to_string.
        const auto read =
            type == ValueType::Int ? memory.ReadSigned(address) : memory.ReadUnsigned(address);
        return read.status == AccessStatus::Invalid ? "ERROR" : std::to_string(read.value);
    }
    case ValueType::Real:
        break;
    }
    const auto read = memory.ReadReal(address);
    return read.status == AccessStatus::Invalid ? "ERROR" : FormatGeneral(read.value);
}

void WriteValue(ProcessImage& memory, const std::string& address, ValueType type,
                const std::string& text) {
    // Upper-casing first lets constants be written in any case, and the thrown error names the
    // upper-cased text.
    const std::string upper = ToUpperAscii(text);
    switch (type) {
    case ValueType::Bool: {
        bool value = false;
        if (!ParseBooleanConstant(upper, value)) {
            throw NotABoolean(upper);
        }
        memory.WriteBit(address, value);
        return;
    }
    case ValueType::Int:
    case ValueType::Word: {
        std::int32_t value = 0;
        if (!ParseIntegerConstant(upper, value)) {
            throw NotAnInteger(upper);
        }
        memory.WriteInteger(address, value);
        return;
    }
    case ValueType::Real:
        break;
    }
    double value = 0.0;
    if (!ParseRealNumber(upper, value)) {
        throw NotAReal(upper);
    }
    memory.WriteReal(address, value);
}

void RefreshSymbolValues(TextGrid& symbols, const ProcessImage& memory) {
    // A row with an empty Address keeps its Value cell unchanged. A Type that names no kind writes
    // "ERROR" without reading memory.
    for (int row = 1; row < symbols.RowCount(); ++row) {
        const std::string& address = symbols.Cell(SymbolColumn::Address, row);
        if (address.empty()) {
            continue;
        }
        const auto type = ValueTypeFromText(symbols.Cell(SymbolColumn::Type, row));
        symbols.SetCell(SymbolColumn::Value, row,
                        type ? ValueText(memory, address, *type) : "ERROR");
    }
}

} // namespace vexa
