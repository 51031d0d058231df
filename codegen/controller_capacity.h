#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vexa {

// The controller's code memory and external memory, as the compile line gives them to the linker.
inline constexpr std::size_t kControllerCodeBytes = 32000;
inline constexpr std::size_t kControllerMemoryBytes = 2000;

// One area of a build: the bytes the program takes and the most the area holds.
struct AreaUse {
    std::size_t used = 0;
    std::size_t limit = 0;
};

// A build's code and external memory, as the linker's .mem file ends: rows "ROM/EPROM/FLASH" and
// "EXTERNAL RAM" (start, end, size, max; an empty area has no start and end). The linker writes
// the file also when the program does not fit, with what it would need. A row that is missing or
// unreadable is none.
struct BuildCapacity {
    std::optional<AreaUse> code;
    std::optional<AreaUse> memory;
};

BuildCapacity ReadBuildCapacity(std::string_view memFile);

// Bytes as the memo writes them: "18,455", the thousands separated by commas.
std::string ByteCount(std::size_t bytes);

// The summary after a successful build, "Code: N of 32,000 bytes (P %), memory: M of 2,000 bytes
// (Q %)", the shares in whole percent rounded down (100 % only when full to the last byte); none
// unless both rows were read.
std::optional<std::string> CapacityLine(const BuildCapacity& capacity);

// What a linker's "Insufficient ... memory" among the compiler's messages means, in words: a line
// for each area it found too small, with what the program needs and what the controller has, or,
// without the area's row, only what it has.
std::vector<std::string> NoFitLines(const std::vector<std::string>& messages,
                                    const BuildCapacity& capacity);

} // namespace vexa
