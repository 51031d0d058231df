#include "capacity_projects.h"
#include "test_project.h"

#include <benchmark/benchmark.h>

namespace {

using namespace vexa;

// The pages of a mix go straight into a run on the test bench.
struct RunSink : test::ExampleSink {
    test::TestProject& project;

    explicit RunSink(test::TestProject& p) : project(p) {}
    test::DiagramBuilder AddPage(const std::string& name, int event) override {
        return project.AddPage(name, event);
    }
    void SetDisplayStrings(std::vector<std::string>) override {}
    void AddSymbol(const std::string&, const std::string&, const std::string&,
                   const std::string&) override {}
    void PlaceModule(int, const std::string&) override {}
};

// The command-line tool's run: a free cycle every 10 ms of virtual time, the pens sampled every
// 25 ms into the oscilloscope's buffers and the trace record, the symbol table refreshed, the
// controller's routines beside the blocks. One iteration is one free cycle.
void BM_SimulateFreeCycle2000(benchmark::State& state) {
    test::TestProject project;
    RunSink sink(project);
    test::ScanMix(sink, 200);
    project.engine.SetSymbolTable(&project.bench.symbols);
    std::size_t divergences = 0;
    const Subscription diverged =
        project.run.Diverged.Subscribe([&](const Divergence&) { ++divergences; });
    if (!project.run.Start()) {
        state.SkipWithError("the page did not start");
        return;
    }
    project.bench.memory.WriteInteger("MW60", 7);
    project.bench.memory.WriteInteger("IB0", 0x55);
    double ms = 0;
    for (auto _ : state) {
        ms += SimulationRun::kStepMs;
        project.run.AdvanceTo(ms);
    }
    // Pen 8 watches MW60 + 3 + MW60 from the first sampling tick on.
    const bool sampled = ms < 25 || project.run.Oscilloscope().Samples(8).back() == 17;
    if (!project.run.Running() || divergences != 0 || !sampled) {
        state.SkipWithError("the run stopped, diverged or sampled wrong");
    }
    const auto blocks = static_cast<double>(project.pages.front()->BlockCount());
    state.counters["blocks"] = blocks;
    state.counters["ns_per_block"] = benchmark::Counter(
        blocks, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SimulateFreeCycle2000)->Unit(benchmark::kMicrosecond);

} // namespace
