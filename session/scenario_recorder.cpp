#include "scenario_recorder.h"

#include "fault.h"
#include "scenario_file.h"
#include "symbol_values.h"

#include <cmath>

namespace vexa {

namespace {

// The first whole millisecond after the tick.
long long StampAfter(double lastTickMs) {
    return static_cast<long long>(std::floor(lastTickMs + 1e-9)) + 1;
}

std::string At(long long ms) {
    return "at " + std::to_string(ms) + " ";
}

std::string PressLine(long long atMs, const std::string& key, long long forMs) {
    return At(atMs) + "press " + key + " for " + std::to_string(std::max(1LL, forMs));
}

} // namespace

std::optional<std::string> PanelKeyName(const std::string& address) {
    for (const PanelKey& key : PanelKeys()) {
        if (key.address == address) {
            return std::string(key.name);
        }
    }
    return std::nullopt;
}

void ScenarioRecorder::Written(double lastTickMs, const Target& target, const std::string& value) {
    lines_.push_back(At(StampAfter(lastTickMs)) + "set " + TargetText(target) + "=" + value);
}

void ScenarioRecorder::KeyHeld(double lastTickMs, const std::string& address, bool held) {
    const auto key = PanelKeyName(address);
    if (!key) {
        return;
    }
    const long long at = StampAfter(lastTickMs);
    const auto down = held_.find(*key);
    if (held && down == held_.end()) {
        held_[*key] = {lines_.size(), at};
        lines_.emplace_back();
    } else if (!held && down != held_.end()) {
        // A key let go before any tick saw it is pressed for a millisecond, which no tick sees
        // either.
        lines_[down->second.line] = PressLine(down->second.atMs, *key, at - down->second.atMs);
        held_.erase(down);
    }
}

std::string ScenarioRecorder::Finish(double lastTickMs) const {
    const long long end = StampAfter(lastTickMs) - 1;
    std::string text = "# Recorded in VexaPLC Designer: what was done, then what the symbol "
                       "table showed at the end.\n";
    // A key still held is let go at the end.
    std::vector<std::string> lines = lines_;
    for (const auto& [key, down] : held_) {
        lines[down.line] = PressLine(down.atMs, key, end + 1 - down.atMs);
    }
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    for (int row = 1; row < symbols_.RowCount(); ++row) {
        const auto target = RowTarget(symbols_, row);
        if (!target) {
            continue;
        }
        try {
            const std::string value = ReadTarget(memory_, *target);
            if (value == "ERROR") {
                continue;
            }
            text += At(end) + "expect " + TargetText(*target) + "=" + value + "\n";
        } catch (const Fault&) {
            continue; // an address whose byte number does not fit: it has no value to expect
        }
    }
    return text + "end " + std::to_string(end) + "\n";
}

std::string ScenarioRecorder::TargetText(const Target& target) const {
    // By its symbol when the address has one that leads back to it.
    std::string name = AddressToSymbol(symbols_, target.address).text;
    if (name.empty() || SymbolToAddress(symbols_, name).text != target.address) {
        name = target.given;
    }
    try {
        if (ParseTarget(name, symbols_, memory_).type == target.type) {
            return name;
        }
    } catch (const TargetError&) {
    }
    return name + ":" + ValueTypeText(target.type);
}

} // namespace vexa
