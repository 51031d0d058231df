#pragma once

#include "block_test_support.h"
#include "diagram_builder.h"
#include "gates.h"
#include "link_router.h"
#include "numeric_blocks.h"
#include "registry.h"

#include <string>
#include <string_view>

namespace vexa::bench {

inline TCustomDiagramBlock& Place(TatDiagram& page, const BlockEnvironment& environment,
                                  std::string_view className, double left, double top) {
    auto& block = page.AddBlock(CreateBlock(className, environment));
    block.Left = left;
    block.Top = top;
    block.Name =
        page.FCName() + "_" + std::string(className.substr(1)) + std::to_string(page.BlockCount());
    return block;
}

// Where a unit's blocks go: its first block's corner and the step from one block to the next.
struct UnitPlace {
    double left = 0.0;
    double top = 0.0;
    double pitch = 60.0;
};

// Units packed as tightly as a scan benchmark wants them, four to a band of 250 units: their
// blocks overlap.
inline UnitPlace PackedUnit(int unit) {
    return {0.0, (unit / 4) * 250.0 + (unit % 4) * 60.0, 60.0};
}

// Units laid out as a person would draw them: two side by side per row, room between the blocks.
inline UnitPlace SpacedUnit(int unit) {
    return {(unit % 2) * 1600.0, (unit / 2) * 160.0, 150.0};
}

// One unit of ten blocks and ten links: bit logic driving a timer and a counter, integer
// arithmetic, a comparison.
inline void AddUnit(TatDiagram& page, const BlockEnvironment& environment, int unit, UnitPlace at) {
    const int bit = unit % 8;
    auto place = [&](std::string_view className, int column) -> TCustomDiagramBlock& {
        return Place(page, environment, className, at.left + column * at.pitch, at.top);
    };
    auto& in1 = dynamic_cast<TbIN&>(place("TbIN", 0));
    in1.StrAddress = "I0." + std::to_string(bit);
    auto& in2 = dynamic_cast<TbIN&>(place("TbIN", 1));
    in2.StrAddress = "M1." + std::to_string(bit);
    auto& gate = place("TbAND", 2);
    auto& out = dynamic_cast<TbOUT&>(place("TbOUT", 3));
    out.StrAddress = "Q0." + std::to_string(bit);
    auto& number = dynamic_cast<TiIN&>(place("TiIN", 4));
    number.StrAddress = "MW10";
    auto& add = place("TiADD", 5);
    auto& store = dynamic_cast<TiOUT&>(place("TiOUT", 6));
    store.StrAddress = "MW" + std::to_string(20 + 2 * (unit % 30));
    auto& timer = place("TpTimer", 7);
    auto& counter = place("TpCOUNT", 8);
    auto& compare = place("TiGT", 9);

    test::DiagramBuilder links(page, environment);
    links.Link(in1, 0, gate, 1);
    links.Link(in2, 0, gate, 2);
    links.Link(gate, 0, out, 0);
    links.Link(gate, 0, timer, 0);
    links.Link(number, 0, add, 0);
    links.Link(number, 0, add, 1);
    links.Link(add, 2, store, 0);
    links.Link(timer, 2, counter, 0);
    links.Link(counter, 6, compare, 0);
    links.Link(add, 2, compare, 1);
}

inline void AddUnit(TatDiagram& page, const BlockEnvironment& environment, int unit) {
    AddUnit(page, environment, unit, PackedUnit(unit));
}

// `units` units, every link routed as the editor routes it.
inline void AddRoutedUnits(TatDiagram& page, const BlockEnvironment& environment, int units,
                           UnitPlace (*place)(int) = PackedUnit) {
    for (int unit = 0; unit < units; ++unit) {
        AddUnit(page, environment, unit, place(unit));
    }
    RouteAllLinks(page);
}

} // namespace vexa::bench
