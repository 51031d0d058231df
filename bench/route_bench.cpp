#include "bench_pages.h"
#include "link_router.h"

#include <benchmark/benchmark.h>

namespace {

using namespace vexa;

// Every link of a 500-block page routed from scratch.
void BM_RoutePage500(benchmark::State& state) {
    test::BlockBench bench;
    TatDiagram page;
    bench::AddRoutedUnits(page, bench.environment, 50, bench::SpacedUnit);
    for (auto _ : state) {
        RouteAllLinks(page);
    }
    state.counters["blocks"] = static_cast<double>(page.BlockCount());
    state.counters["links"] = static_cast<double>(page.LinkCount());
}
BENCHMARK(BM_RoutePage500)->Unit(benchmark::kMillisecond);

// One block in the middle of the routed page moved a grid step down and back, as a drag does,
// and its links routed again among the others.
void BM_RoutePage500MoveOne(benchmark::State& state) {
    test::BlockBench bench;
    TatDiagram page;
    bench::AddRoutedUnits(page, bench.environment, 50, bench::SpacedUnit);
    TCustomDiagramBlock& moved = page.Block(page.BlockCount() / 2 + 2);
    double step = 10.0;
    for (auto _ : state) {
        moved.Top += step;
        step = -step;
        RerouteLinksOf(page, moved);
    }
}
BENCHMARK(BM_RoutePage500MoveOne)->Unit(benchmark::kMicrosecond);

} // namespace
