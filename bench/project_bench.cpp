/*
 * Measures saving, opening and generating the C program of large projects built in memory.
 * BigProject builds its pages once, at construction, through DiagramBuilder: each page is one
 * function made of chains of five blocks. The save benchmark writes one project to the temporary
 * folder on every iteration. The open benchmarks save once, then read that same file into a second
 * BigProject that was built with no pages. The generate benchmark turns the pages and hardware
 * table into program lines.
 */
#include "arithmetic_blocks.h"
#include "block_test_support.h"
#include "diagram_builder.h"
#include "gates.h"
#include "numeric_blocks.h"
#include "program_source.h"
#include "project.h"
#include "scripted_prompts.h"
#include "temp_folder.h"
#include "timer.h"

#include <benchmark/benchmark.h>

namespace {

using namespace vexa;

// A project of functions of blocks in chains of five with four links per chain.
struct BigProject {
    test::BlockBench bench;
    TextGrid hardware = MakeHardwareTable();
    PanelModel panel;
    test::ScriptedPrompts prompts;
    // Members initialise in declaration order, so bench, hardware, panel and prompts already exist
    // when the project takes references to them.
    Project project{bench.environment, bench.symbols, hardware, panel, prompts, VEXA_CATALOG_DIR};
    test::TempFolder folder;

    BigProject(int functions, int blocksPerFunction) {
        for (int f = 0; f < functions; ++f) {
            auto page = std::make_unique<TatDiagram>();
            page->SetFCName("FC" + std::to_string(f));
            TatDiagram& added = project.AddPage(std::move(page));
            test::DiagramBuilder builder(added, bench.environment);
            // A remainder below five blocks is dropped: 500 gives 100 chains, 70 units apart, so
            // the last chain's top is at 6930.
            for (int chain = 0; chain < blocksPerFunction / 5; ++chain) {
                const double top = chain * 70.0;
                // Addresses repeat across chains: chain 41 reads MW1 again, and chains 0, 8, 16
                // and so on all write Q0.0.
                auto& in = builder.Io<TiIN>("MW" + std::to_string(chain % 40), 0, top);
                auto& add = builder.Add<TiADD>(60, top);
                auto& timer = builder.Add<TpTimer>(180, top);
                auto& gate = builder.Add<TbAND>(300, top);
                auto& out = builder.Io<TbOUT>("Q0." + std::to_string(chain % 8), 400, top);
                builder.Link(in, 0, add, 0);
                builder.Link(add, 2, timer, 1);
                builder.Link(timer, 2, gate, 1);
                builder.Link(gate, 0, out, 0);
            }
        }
    }
};

// Saves 10 pages of 500 blocks each, overwriting the same file on every iteration.
void BM_ProjectSave10x500(benchmark::State& state) {
    BigProject big(10, 500);
    for (auto _ : state) {
        big.project.SaveProjectTo(big.folder / "big.prg");
    }
}
BENCHMARK(BM_ProjectSave10x500)->Unit(benchmark::kMillisecond);

// Opening a saved project of `functions` functions of `blocks` blocks.
void OpenProject(benchmark::State& state, int functions, int blocks) {
    BigProject big(functions, blocks);
    big.project.SaveProjectTo(big.folder / "big.prg");
    // The reader starts with no pages, so only the open is timed and not any building.
    BigProject reader(0, 0);
    for (auto _ : state) {
        // The page count must equal the number of functions saved, for example 50 for
        // BM_ProjectOpen50x400.
        if (!reader.project.OpenProjectFile(big.folder / "big.prg") ||
            reader.project.PageCount() != static_cast<std::size_t>(functions)) {
            state.SkipWithError("the project did not load");
        }
    }
}

void BM_ProjectLoad10x500(benchmark::State& state) {
    OpenProject(state, 10, 500);
}
BENCHMARK(BM_ProjectLoad10x500)->Unit(benchmark::kMillisecond);

void BM_ProjectOpen50x400(benchmark::State& state) {
    OpenProject(state, 50, 400);
}
BENCHMARK(BM_ProjectOpen50x400)->Unit(benchmark::kMillisecond);

// The C program of that project, as Compile writes it.
void BM_Generate50x400(benchmark::State& state) {
    BigProject big(50, 400);
    for (auto _ : state) {
        const ProgramSource source = GenerateProgram(big.project.Pages(), big.hardware);
        if (!source.check.passed) {
            state.SkipWithError(source.check.message.c_str());
        }
        // DoNotOptimize keeps the generated lines from being optimised away.
        benchmark::DoNotOptimize(source.lines.data());
    }
}
BENCHMARK(BM_Generate50x400)->Unit(benchmark::kMillisecond);

} // namespace
