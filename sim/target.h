#pragma once

#include "diagram.h"
#include "process_image.h"
#include "symbol_values.h"
#include "text_grid.h"

#include <optional>
#include <stdexcept>
#include <string>

namespace vexa {

// A place in the process image that someone names to watch or write: a symbol of the project or
// an address, and the kind of value read or written there. Parsed once, then read and written
// without looking at the symbol table again.
struct Target {
    std::string given;   // as it was named, without the type
    std::string address; // the symbol resolved
    ValueType type = ValueType::Bool;
};

// A named target that cannot be watched or written; the text says why.
class TargetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "ADDR[:TYPE]": without a type the symbol table's row on the address decides, else the type the
// table would detect. A TargetError when the type is unknown or the name is neither a symbol nor
// a valid address.
Target ParseTarget(const std::string& text, const TextGrid& symbols, const ProcessImage& memory);
// The target a row of the symbol table modifies; none when it has no Address or its Type names
// no kind.
std::optional<Target> RowTarget(const TextGrid& symbols, int row);

// Modify for one row of the table: its Modify text written to its target. A row without a target
// or Modify text writes nothing.
void ModifySymbolRow(const TextGrid& symbols, ProcessImage& memory, int row);

// What an input or output block reads or writes, named as it shows it (its symbol or address);
// none for another block or a constant.
std::optional<Target> BlockTarget(const TCustomDiagramBlock& block);

// The bits of the process image the target reads and writes; none for a constant.
std::optional<Reach> TargetReach(const Target& target);

// As the symbol table shows the value.
std::string ReadTarget(const ProcessImage& memory, const Target& target);
// As Modify writes it; a text that does not convert is a Fault.
void WriteTarget(ProcessImage& memory, const Target& target, const std::string& text);
// Whether `text` would be written: the Fault's text when it would not.
std::optional<std::string> WriteProblem(const ProcessImage& memory, const Target& target,
                                        const std::string& text);

} // namespace vexa
