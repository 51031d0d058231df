/*
 * Reads the linker's .mem file for the code and external memory a build takes, and turns those
 * figures into the memo's lines. ReadBuildCapacity scans every line for the two rows named in
 * kAreas, whose member pointers say which field of BuildCapacity each row fills. CapacityLine and
 * NoFitLines then format those figures. NoFitLines is driven by the linker's refusal texts rather
 * than by the figures, and falls back to the compile line's limits when an area's row was not
 * read.
 */
#include "controller_capacity.h"

#include "text_file.h"

#include <array>
#include <charconv>

namespace vexa {

namespace {

struct Area {
    // This member pointer lets one loop fill and read `code` and `memory` alike.
    std::optional<AreaUse> BuildCapacity::*use;
    std::string_view row;     // the .mem row
    std::string_view refusal; // what the linker says when it does not fit
    std::string_view noun;    // what the memo calls it
    std::size_t limit;        // what the compile line allows
};

constexpr std::array<Area, 2> kAreas = {{
    {&BuildCapacity::memory, "EXTERNAL RAM", "Insufficient EXTERNAL RAM memory", "memory",
     kControllerMemoryBytes},
    {&BuildCapacity::code, "ROM/EPROM/FLASH", "Insufficient ROM/EPROM/FLASH memory", "code",
     kControllerCodeBytes},
}};

std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t start = line.find_first_not_of(" \t\r", at);
        if (start == std::string_view::npos) {
            break;
        }
        // find_first_of gives npos at the end of the line; min clamps it to the size, so the
        // substring takes the rest and the loop ends.
        const std::size_t end = std::min(line.find_first_of(" \t\r", start), line.size());
        words.push_back(line.substr(start, end - start));
        at = end;
    }
    return words;
}

std::optional<std::size_t> Decimal(std::string_view word) {
    std::size_t value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // A word with trailing non-digits such as "12k", or one too large for size_t, is refused
    // rather than read in part.
    if (error != std::errc() || end != word.data() + word.size()) {
        return std::nullopt;
    }
    return value;
}

// The size and max that end the area's row; the row starts with its name, which the linker's
// own "*** ERROR: Insufficient ... memory." line does not.
std::optional<AreaUse> Row(std::string_view line, std::string_view name) {
    const std::size_t start = line.find_first_not_of(' ');
    if (start == std::string_view::npos || line.substr(start, name.size()) != name) {
        return std::nullopt;
    }
    const std::vector<std::string_view> words = Words(line.substr(start + name.size()));
    if (words.size() < 2) {
        return std::nullopt;
    }
    // Size and max are the last two words, whatever comes before them, so a row ending "... 292
    // 2000" gives used 292 and limit 2000, with or without a start and an end.
    const std::optional<std::size_t> used = Decimal(words[words.size() - 2]);
    const std::optional<std::size_t> limit = Decimal(words.back());
    if (!used || !limit) {
        return std::nullopt;
    }
    return AreaUse{*used, *limit};
}

std::string Share(const AreaUse& use) {
    // Integer division rounds down: 18455 of 32000 gives 1845500 / 32000 = 57 %. A zero limit
    // gives 0 instead of dividing by zero.
    const std::size_t percent = use.limit == 0 ? 0 : use.used * 100 / use.limit;
    return ByteCount(use.used) + " of " + ByteCount(use.limit) + " bytes (" +
           std::to_string(percent) + " %)";
}

} // namespace

BuildCapacity ReadBuildCapacity(std::string_view memFile) {
    BuildCapacity capacity;
    for (const std::string& line : SplitLines(memFile)) {
        for (const Area& area : kAreas) {
            if (std::optional<AreaUse> use = Row(line, area.row)) {
                // A later row with the same name overwrites an earlier one, so the last matching
                // row wins.
                capacity.*area.use = use;
            }
        }
    }
    return capacity;
}

std::string ByteCount(std::size_t bytes) {
    const std::string digits = std::to_string(bytes);
    std::string text;
    for (std::size_t at = 0; at < digits.size(); ++at) {
        // A comma goes before each group of three digits counted from the right: 18455 has five
        // digits, so at = 2 gives (5 - 2) % 3 == 0 and the text becomes "18,455".
        if (at > 0 && (digits.size() - at) % 3 == 0) {
            text += ',';
        }
        text += digits[at];
    }
    return text;
}

std::optional<std::string> CapacityLine(const BuildCapacity& capacity) {
    if (!capacity.code || !capacity.memory) {
        return std::nullopt;
    }
    return "Code: " + Share(*capacity.code) + ", memory: " + Share(*capacity.memory);
}

std::vector<std::string> NoFitLines(const std::vector<std::string>& messages,
                                    const BuildCapacity& capacity) {
    std::vector<std::string> lines;
    for (const Area& area : kAreas) {
        bool refused = false;
        for (const std::string& message : messages) {
            // An area counts as refused when any message contains its linker text, and both areas
            // can be reported from the same messages.
            refused = refused || message.find(area.refusal) != std::string::npos;
        }
        if (!refused) {
            continue;
        }
        const std::string noun(area.noun);
        const std::optional<AreaUse>& use = capacity.*area.use;
        lines.push_back(use ? "The program does not fit: it needs " + ByteCount(use->used) +
                                  " bytes of " + noun + " and the controller has " +
                                  ByteCount(use->limit) + "."
                            : "The program does not fit: it needs more than the controller's " +
                                  ByteCount(area.limit) + " bytes of " + noun + ".");
    }
    return lines;
}

} // namespace vexa
