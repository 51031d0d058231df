#pragma once

#include "diagram.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vexa {

// The external memory the controller library takes whatever the program: its own variables
// (process image, module bus, display buffers, clock) and the parameters and locals of every
// routine, which SDCC keeps in external memory for the whole run in --model-large (a routine
// that is not reentrant) and links whether the program calls it or not.
//
// Measured with SDCC 4.2 as a build's EXTERNAL RAM size (its .mem file) less the structures of
// its blocks: the library's tests' every_block.c 1,441 - 564, the examples tank and limits
// 971 - 94, pid_loop 1,061 - 184, traffic_light 992 - 115, and 300 blocks of six identifiers
// (TiADD, TbAND, TpTimer, TpPID, TrADD, TbFP) 7,177 - 6,300: 877 bytes each time. When the
// library changes, build any program and take the difference again (runtime/README.md, "External
// memory").
inline constexpr std::size_t kLibraryMemoryBytes = 877;

// The bytes of the library's structure s<identifier>: the three enable bytes, then one byte per
// boolean and four per integer or real member (the timer's deadline four and its tick two);
// SDCC packs them without padding. None for an identifier the library does not have.
std::optional<std::size_t> ControllerStructureBytes(std::string_view identifier);

// What the program will take of the controller's external memory: the library's and one
// structure per block of its pages. An oscilloscope pen has no structure on the controller; a
// block whose identifier the library does not know counts nothing, since the compiler refuses it.
std::size_t EstimatedMemoryBytes(const std::vector<TatDiagram*>& pages);

// "warning: the program needs about M bytes of the controller's 2,000 bytes of memory" when an
// estimate is above the controller's memory; M is rounded up to ten bytes, as near as the
// library's measurement goes.
std::optional<std::string> MemoryWarning(std::size_t estimate);

} // namespace vexa
