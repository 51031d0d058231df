#pragma once

#include "diagram.h"

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vexa {

// The external memory of the controller library a build compiles: what every program takes
// (the process image and the module bus) and what the block types
// the program uses add: the library's routines keep their parameters and locals on the stack,
// but the compiler's own routines they call (division, long multiplication, sine) keep theirs in
// external memory for the whole run in --model-large, as do the display's buffers. Measured with
// SDCC 4.2 as the EXTERNAL RAM of builds that select one block type, all of them, and all but one
// (runtime/README.md, "External memory"); re-measure when the library changes.
inline constexpr std::size_t kLibraryBaseMemoryBytes = 360;

// The library's part for the block types `identifiers` (the control identifiers of a program's
// blocks); an identifier the library does not have adds nothing.
std::size_t LibraryMemoryBytes(const std::set<std::string, std::less<>>& identifiers);

// The bytes of the library's structure s<identifier>: the byte of the three enable bits (which
// also holds a gate's five pins), then one byte per boolean and four per integer or real member
// (the timer's time left two more);
// SDCC packs them without padding. None for an identifier the library does not have.
std::optional<std::size_t> ControllerStructureBytes(std::string_view identifier);

// What the program will take of the controller's external memory: the library's for its block
// types and one structure per block of its pages. An oscilloscope pen has no structure on the
// controller; a block whose identifier the library does not know counts nothing, since the compiler
// refuses it.
std::size_t EstimatedMemoryBytes(const std::vector<TatDiagram*>& pages);

// "warning: the program needs about M bytes of the controller's 2,000 bytes of memory" when an
// estimate is above the controller's memory; M is rounded up to ten bytes, as near as the
// library's measurement goes.
std::optional<std::string> MemoryWarning(std::size_t estimate);

} // namespace vexa
