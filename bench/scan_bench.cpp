/*
 * Times one free-cycle scan of a page of 200 units under a virtual clock, and one refresh of a
 * full symbol table from the process image. The scan benchmark starts the engine once and writes
 * two inputs. Each timed iteration then moves the clock 10 ms forward and runs the free-cycle
 * event. After the loop it checks that the simulation is still running. The refresh benchmark
 * fills every row of the symbol table once and refreshes the whole table on each iteration.
 */
#include "bench_pages.h"
#include "block_test_support.h"
#include "diagram_builder.h"
#include "gates.h"
#include "numeric_blocks.h"
#include "registry.h"
#include "scan_engine.h"
#include "symbol_values.h"
#include "virtual_time.h"

#include <benchmark/benchmark.h>

namespace {

using namespace vexa;
using bench::AddUnit;

void BM_ScanPage2000(benchmark::State& state) {
    test::BlockBench bench;
    VirtualClock clock;
    // The clock is set before any unit is added, so the environment handed to each unit already
    // carries it.
    bench.environment.clock = &clock;
    TatDiagram page;
    for (int unit = 0; unit < 200; ++unit) {
        AddUnit(page, bench.environment, unit);
    }
    ScanEngine engine(bench.memory, clock);
    engine.SetPages({&page});
    if (!engine.StartSimulation()) {
        state.SkipWithError("the page did not start");
        return;
    }
    bench.memory.WriteInteger("MW10", 3);
    bench.memory.WriteInteger("IB0", 0x55);
    double ms = 0;
    for (auto _ : state) {
        // The time grows by 10 ms before each scan: after 100 iterations the clock reads 1000 ms.
        ms += 10;
        clock.SetMs(ms);
        engine.RunEvent(FreeCycle);
    }
    if (!engine.SimulationRunning()) {
        state.SkipWithError("the simulation stopped");
    }
    state.counters["blocks"] = static_cast<double>(page.BlockCount());
    state.counters["links"] = static_cast<double>(page.LinkCount());
    // An iteration-invariant rate inverted gives time ÷ (iterations × blocks), which is the time
    // per block for one scan.
    state.counters["per_block"] = benchmark::Counter(static_cast<double>(page.BlockCount()),
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
BENCHMARK(BM_ScanPage2000)->Unit(benchmark::kMicrosecond);

// The refresh runs every 100 ms: a full table of every kind, an invalid address among them.
void BM_RefreshFullSymbolTable(benchmark::State& state) {
    ProcessImage memory;
    TextGrid symbols = MakeSymbolTable();
    const char* const types[] = {"BOOL", "INT", "WORD", "real"};
    const char* const areas[] = {"M", "MW", "IW", "MD"};
    // kind = row % 4 pairs each area with its type: row 4 becomes "M4.3" BOOL, row 5 "MW5" INT,
    // row 91 "MD1" real.
    for (int row = 1; row < symbols.RowCount(); ++row) {
        const int kind = row % 4;
        std::string address = areas[kind] + std::to_string(row % 90);
        if (kind == 0) {
            address += ".3";
        }
        // Row 7 would be "MD7", but it gets "Q99.0" while keeping the real type.
        symbols.SetCell(SymbolColumn::Address, row, row == 7 ? "Q99.0" : address);
        symbols.SetCell(SymbolColumn::Type, row, types[kind]);
    }
    for (auto _ : state) {
        RefreshSymbolValues(symbols, memory);
        benchmark::DoNotOptimize(symbols.Cell(SymbolColumn::Value, 1));
    }
}
BENCHMARK(BM_RefreshFullSymbolTable)->Unit(benchmark::kMicrosecond);

} // namespace
