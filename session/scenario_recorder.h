#pragma once

#include "process_image.h"
#include "target.h"
#include "text_grid.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vexa {

// The name a scenario gives a panel key held on an input bit ("F1", "UP", "ENT"); none for another
// address.
std::optional<std::string> PanelKeyName(const std::string& address);

// What a person does to a running simulation, kept as scenario lines: a value written from
// outside the program becomes "at MS set TARGET=VALUE", a panel key held and let go "at MS press
// KEY for MS". A write is stamped with the first whole millisecond after the last tick that ran,
// so that played back it is first seen by the same tick as it was here.
class ScenarioRecorder {
public:
    // `symbols` and `memory` name targets as a scenario reads them back.
    ScenarioRecorder(const TextGrid& symbols, const ProcessImage& memory)
        : symbols_(symbols), memory_(memory) {}

    void Written(double lastTickMs, const Target& target, const std::string& value);
    void KeyHeld(double lastTickMs, const std::string& address, bool held);
    // The scenario: a heading, the lines kept, a key still held let go at the end, and an
    // "expect" line for every row of the symbol table with a value at `lastTickMs`.
    std::string Finish(double lastTickMs) const;

private:
    // The target as a scenario names it: its symbol, else the name given, with its type when the
    // name alone would read another one.
    std::string TargetText(const Target& target) const;

    const TextGrid& symbols_;
    const ProcessImage& memory_;
    std::vector<std::string> lines_;
    // The keys held: where their line goes and when they went down.
    struct Held {
        std::size_t line;
        long long atMs;
    };
    std::map<std::string, Held> held_;
};

} // namespace vexa
