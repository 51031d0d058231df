#include "bench_pages.h"
#include "page_drawing.h"
#include "recording_painter.h"
#include "undo_history.h"

#include <benchmark/benchmark.h>

namespace {

using namespace vexa;

// A whole repaint of the page into a painter that draws nothing: the steps before each block,
// every block, pin and link.
void BM_DrawPage500(benchmark::State& state) {
    test::BlockBench bench;
    TatDiagram page;
    bench::AddRoutedUnits(page, bench.environment, 50);
    test::NullPainter painter;
    for (auto _ : state) {
        DrawPage(painter, page, false);
    }
    state.counters["blocks"] = static_cast<double>(page.BlockCount());
    state.counters["links"] = static_cast<double>(page.LinkCount());
}
BENCHMARK(BM_DrawPage500)->Unit(benchmark::kMicrosecond);

// One undo step taken and restored: the page to text and back into the same page object.
void BM_Snapshot500(benchmark::State& state) {
    test::BlockBench bench;
    TatDiagram page;
    bench::AddRoutedUnits(page, bench.environment, 50);
    UndoHistory history(page, bench.environment);
    for (auto _ : state) {
        history.Record();
        history.Undo();
    }
    state.counters["blocks"] = static_cast<double>(page.BlockCount());
}
BENCHMARK(BM_Snapshot500)->Unit(benchmark::kMillisecond);

} // namespace
