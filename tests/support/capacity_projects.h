#pragma once

// Programs that measure what the controller holds and how fast it runs them: the build tests,
// the capacity script (tests/runtime/capacity.sh) and the scan time script (scan_time.sh beside
// it) compile them with the real SDCC.
#include "example_projects.h"

#include <string>
#include <vector>

namespace vexa::test {

// Bit blocks only, inputs to outputs through AND, OR and NOT: no real number anywhere.
inline void BitsOnly(ExampleSink& example) {
    StandardRack(example);
    DiagramBuilder page = example.AddPage("MAIN", FreeCycle);
    auto& start = page.Io<TbIN>("I2.0", 0, 0);
    auto& stop = page.Io<TbIN>("I2.1", 0, 60);
    auto& held = page.Io<TbIN>("Q0.0", 0, 120);
    auto& notStop = page.Add<TbNOT>(60, 60);
    auto& either = page.Add<TbOR>(60, 0);
    auto& run = page.Add<TbAND>(140, 0);
    auto& motor = page.Io<TbOUT>("Q0.0", 220, 0);
    page.Link(start, 0, either, 1);
    page.Link(held, 0, either, 2);
    page.Link(stop, 0, notStop, 0);
    page.Link(either, 0, run, 1);
    page.Link(notStop, 1, run, 2);
    page.Link(run, 0, motor, 0);
}

// `groups` times four blocks: a bit input and the AND of it with the previous group's AND into a
// bit output, and an integer addition that adds on the previous group's sum.
inline void BlockMix(ExampleSink& example, int groups) {
    StandardRack(example);
    DiagramBuilder page = example.AddPage("MAIN", FreeCycle);
    TbAND* previousAnd = nullptr;
    TiADD* previousAdd = nullptr;
    for (int g = 0; g < groups; ++g) {
        const double x = (g % 10) * 400;
        const double y = (g / 10) * 150;
        const std::string bit = std::to_string(g / 8) + "." + std::to_string(g % 8);
        auto& in = page.Io<TbIN>("I" + bit, x, y);
        auto& gate = page.Add<TbAND>(x + 80, y);
        auto& out = page.Io<TbOUT>("Q" + bit, x + 200, y);
        auto& add = page.Add<TiADD>(x + 80, y + 70);
        page.Link(in, 0, gate, 1);
        page.Link(gate, 0, out, 0);
        if (previousAnd != nullptr) {
            page.Link(*previousAnd, 0, gate, 2);
            page.Link(*previousAdd, 2, add, 0);
        }
        previousAnd = &gate;
        previousAdd = &add;
    }
}

// `groups` times four bit blocks: two bit inputs, their AND and a bit output, with no link
// between the groups. The inputs take I0.0 upward, two a group, and the outputs Q0.0 upward.
inline void BitChain(ExampleSink& example, int groups) {
    StandardRack(example);
    DiagramBuilder page = example.AddPage("MAIN", FreeCycle);
    const auto bit = [](int k) { return std::to_string(k / 8) + "." + std::to_string(k % 8); };
    for (int g = 0; g < groups; ++g) {
        const double x = (g % 10) * 400;
        const double y = (g / 10) * 150;
        auto& first = page.Io<TbIN>("I" + bit(2 * g), x, y);
        auto& second = page.Io<TbIN>("I" + bit(2 * g + 1), x, y + 60);
        auto& gate = page.Add<TbAND>(x + 80, y);
        auto& out = page.Io<TbOUT>("Q" + bit(g), x + 200, y);
        page.Link(first, 0, gate, 1);
        page.Link(second, 0, gate, 2);
        page.Link(gate, 0, out, 0);
    }
}

// `units` times ten blocks of I/O, gates and integer additions, each unit on its own bits: two
// bit inputs into an AND, the AND and the second input into an OR, the OR to a bit output; a word
// and a constant added, the sum added to the word again and stored. Pens 1 to 8 watch the first
// units' sums. The simulation's speed is measured on it against the compiled program's.
inline void ScanMix(ExampleSink& example, int units) {
    StandardRack(example);
    DiagramBuilder page = example.AddPage("MAIN", FreeCycle);
    std::vector<TiADD*> sums;
    for (int u = 0; u < units; ++u) {
        const double x = (u % 10) * 500;
        const double y = (u / 10) * 200;
        const std::string bit = std::to_string(u / 8) + "." + std::to_string(u % 8);
        auto& first = page.Io<TbIN>("I" + bit, x, y);
        auto& second = page.Io<TbIN>("M" + bit, x, y + 60);
        auto& gate = page.Add<TbAND>(x + 80, y);
        auto& either = page.Add<TbOR>(x + 180, y);
        auto& out = page.Io<TbOUT>("Q" + bit, x + 280, y);
        auto& word = page.Io<TiIN>("MW60", x, y + 120);
        auto& step = page.Io<TiIN>("3", x, y + 160);
        auto& sum = page.Add<TiADD>(x + 80, y + 120);
        auto& again = page.Add<TiADD>(x + 180, y + 120);
        auto& store = page.Io<TiOUT>("MW" + std::to_string(62 + 2 * (u % 16)), x + 280, y + 120);
        page.Link(first, 0, gate, 1);
        page.Link(second, 0, gate, 2);
        page.Link(gate, 0, either, 1);
        page.Link(second, 0, either, 2);
        page.Link(either, 0, out, 0);
        page.Link(word, 0, sum, 0);
        page.Link(step, 0, sum, 1);
        page.Link(sum, 2, again, 0);
        page.Link(word, 0, again, 1);
        page.Link(again, 2, store, 0);
        sums.push_back(&again);
    }
    for (int pen = 1; pen <= 8 && pen <= units; ++pen) {
        auto& watch = page.Add<TOscPen>(5000, (pen - 1) * 200);
        watch.PenIndex = pen;
        page.Link(*sums[static_cast<std::size_t>(pen - 1)], 2, watch, TOscPen::kIn);
    }
}

} // namespace vexa::test
