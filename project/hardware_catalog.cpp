#include "hardware_catalog.h"

#include "numeric.h"
#include "text_file.h"

#include <algorithm>
#include <array>
#include <string>

namespace vexa {

namespace {

constexpr int kCpuRow = 1;
constexpr int kFirstModuleRow = 2;
constexpr int kLastModuleRow = 9;

// Area classes in pairs (1-2, 3-4, 5-6, 7-8). Every slot owns a fixed window whatever the
// module's own length: 2 bytes from 0 for digital modules, 8 bytes from 30 for analogue ones.
struct AreaRule {
    // The grid column that receives the slot's first byte.
    int column;
    // First byte of the slot on row 2.
    int base;
    // Bytes between neighbouring slots.
    int step;
};
constexpr std::array<AreaRule, 4> kAreaRules = {{
    {HardwareColumn::InputArea, 0, 2},
    {HardwareColumn::OutputArea, 0, 2},
    {HardwareColumn::InputArea, 30, 8},
    {HardwareColumn::OutputArea, 30, 8},
}};

} // namespace

int ModuleAreaClass(int id) {
    // For example, ID 32 gives 3.2, so the class is 3.
    return static_cast<int>(RoundToInt64(id / 10.0));
}

bool AcceptModuleDrop(std::string_view group, int row) {
    if (row == kCpuRow) {
        // The CPU slot takes only the group "CPU", compared case-sensitively.
        return group == "CPU";
    }
    constexpr std::array<std::string_view, 4> kModuleGroups = {"DI", "DO", "AI", "AO"};
    return row >= kFirstModuleRow && row <= kLastModuleRow &&
           std::ranges::find(kModuleGroups, group) != kModuleGroups.end();
}

void DropModule(TextGrid& hardware, int row, std::string_view module, const Catalog& hardwareIni) {
    const int id = hardwareIni.ReadInteger(module, "ID", 0);
    const int length = hardwareIni.ReadInteger(module, "Len", 0);
    const std::string comment = hardwareIni.ReadString(module, "Comment", "-");

    hardware.SetCell(HardwareColumn::Id, row, std::to_string(id));
    hardware.SetCell(HardwareColumn::Module, row, Cp1251ToUtf8(module));
    hardware.SetCell(HardwareColumn::Comment, row, Cp1251ToUtf8(comment));
    // Both area cells are emptied first, so a module dropped over another does not keep the old
    // one's area in the column it does not write.
    hardware.SetCell(HardwareColumn::InputArea, row, {});
    hardware.SetCell(HardwareColumn::OutputArea, row, {});

    const int areaClass = ModuleAreaClass(id);
    if (areaClass >= 1 && areaClass <= 8) {
        // For example, class 6 on row 9 uses index (6 - 1) / 2 = 2, the analogue inputs, so the
        // input area is (9 - 2) * 8 + 30 = 86.
        const AreaRule& rule = kAreaRules[static_cast<std::size_t>((areaClass - 1) / 2)];
        hardware.SetCell(rule.column, row,
                         std::to_string((row - kFirstModuleRow) * rule.step + rule.base));
    }
    if (length > 0) {
        hardware.SetCell(HardwareColumn::Length, row, std::to_string(length));
    }
}

int HighestAreaStart() {
    int highest = 0;
    for (const AreaRule& rule : kAreaRules) {
        // Each rule's window on the last slot row is 7 * step + base: 14 for the digital rules and
        // 86 for the analogue ones, so the result is 86.
        highest = std::max(highest, (kLastModuleRow - kFirstModuleRow) * rule.step + rule.base);
    }
    return highest;
}

void ClearHardwareRow(TextGrid& hardware, int row) {
    // Rows below 1, including negative ones, are left alone.
    if (row < 1) {
        return;
    }
    for (int column = 0; column < hardware.ColumnCount(); ++column) {
        hardware.SetCell(column, row, {});
    }
}

int ModuleIcon(const Catalog& hardwareIni, std::string_view node) {
    // 26 is the picture used when the node's section has no ICON key.
    return hardwareIni.ReadInteger(node, "ICON", 26);
}

} // namespace vexa
