/*
 * Turns a name typed by a user, a symbol-table row or a diagram block into a Target, then reads
 * and writes it through the conversions in symbol_values. ParseTarget resolves the name once,
 * fixes its type and tries one read, so a bad address fails there rather than on a later read.
 * WriteProblem tries the write on a copy, so a text can be checked without changing the real
 * memory.
 */
#include "target.h"

#include "fault.h"
#include "numeric_blocks.h"

namespace vexa {

Target ParseTarget(const std::string& text, const TextGrid& symbols, const ProcessImage& memory) {
    Target target;
    target.given = text;
    // The text is split at the last colon, so "X:Y:INT" takes "X:Y" as the name. With no colon,
    // npos makes substr keep the whole text.
    const auto colon = text.rfind(':');
    const std::string name = text.substr(0, colon);
    std::optional<ValueType> type;
    if (colon != std::string::npos) {
        type = ValueTypeFromText(text.substr(colon + 1));
        if (!type) {
            throw TargetError("unknown type in '" + text + "': use BOOL, INT, WORD or REAL");
        }
        target.given = name;
    }
    target.address = SymbolToAddress(symbols, name).text;
    // Precedence: a type written after the colon wins over the table's, and the table's wins over
    // detection.
    if (!type) {
        type = SymbolTableType(symbols, target.address);
    }
    try {
        if (!type) {
            type = DetectType(memory, target.address);
        }
        if (type) {
            // The result is discarded; only a Fault matters, and it becomes a TargetError that
            // quotes the text as given.
            ValueText(memory, target.address, *type); // a byte number beyond 32 bits faults
        }
    } catch (const Fault& fault) {
        throw TargetError("'" + text + "': " + fault.what());
    }
    // Reached when no type was written, the table gave none and no reader accepted the address.
    if (!type) {
        throw TargetError("'" + target.given +
                          "' is neither a symbol of the project nor an address");
    }
    target.type = *type;
    return target;
}

std::optional<Target> RowTarget(const TextGrid& symbols, int row) {
    const std::string& address = symbols.Cell(SymbolColumn::Address, row);
    const auto type = ValueTypeFromText(symbols.Cell(SymbolColumn::Type, row));
    if (address.empty() || !type) {
        return std::nullopt;
    }
    return Target{address, address, *type};
}

void ModifySymbolRow(const TextGrid& symbols, ProcessImage& memory, int row) {
    const std::string& text = symbols.Cell(SymbolColumn::Modify, row);
    if (const auto target = RowTarget(symbols, row); target && !text.empty()) {
        WriteTarget(memory, *target, text);
    }
}

std::optional<Target> BlockTarget(const TCustomDiagramBlock& block) {
    const auto* io = dynamic_cast<const TAddressBlock*>(&block);
    if (io == nullptr || !io->AddressReach()) {
        return std::nullopt;
    }
    Target target{io->ShownText(), io->StrAddress, ValueType::Bool};
    if (const auto* number = dynamic_cast<const TNumericBlock*>(io)) {
        static constexpr ValueType kTypes[] = {ValueType::Int, ValueType::Word, ValueType::Real};
        // Kind's underlying value indexes the table: 0 gives Int, 1 Word and 2 Real.
        target.type = kTypes[static_cast<int>(number->Kind())];
    }
    return target;
}

std::optional<Reach> TargetReach(const Target& target) {
    switch (target.type) {
    case ValueType::Bool:
        // Each kind parses the address with its own parser, so one address text may give a
        // different reach as a bit than as a number.
        return ProcessImage::ReachOf(ParseBitAddress(target.address));
    case ValueType::Int:
    case ValueType::Word:
        return ProcessImage::ReachOf(ParseNumericAddress(target.address));
    case ValueType::Real:
        break;
    }
    return ProcessImage::ReachOf(ParseRealAddress(target.address));
}

std::string ReadTarget(const ProcessImage& memory, const Target& target) {
    return ValueText(memory, target.address, target.type);
}

void WriteTarget(ProcessImage& memory, const Target& target, const std::string& text) {
    WriteValue(memory, target.address, target.type, text);
}

std::optional<std::string> WriteProblem(const ProcessImage& memory, const Target& target,
                                        const std::string& text) {
    // The copy takes the write, so memory is untouched whether the text converts or not. Only a
    // Fault is caught; any other exception passes on to the caller.
    ProcessImage scratch = memory;
    try {
        WriteTarget(scratch, target, text);
    } catch (const Fault& fault) {
        return fault.what();
    }
    return std::nullopt;
}

} // namespace vexa
