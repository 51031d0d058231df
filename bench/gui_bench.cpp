// vexa-gui-bench: what the designer's drawing costs through Qt, offscreen.
#include "bench_pages.h"
#include "main_window.h"
#include "page_view.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <QTimer>

#include <ctime>
#include <string>
#include <vector>

namespace {

using namespace vexa;

// A whole repaint of a page of 500 blocks and 500 routed links at zoom 100 into an image, as the
// view paints the screen: the model's drawing, the painter adapter and Qt's rasteriser.
void BM_PaintPage500(benchmark::State& state) {
    test::BlockBench bench;
    TatDiagram page;
    bench::AddRoutedUnits(page, bench.environment, 50);
    PageView view(page);
    QImage image(view.sizeHint(), QImage::Format_RGB32);
    // The page as the designer saves it: its address blocks fitted to their texts once, with
    // their links routed again, before the paints measured.
    {
        QPainter first(&image);
        view.Paint(first);
    }
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        view.Paint(painter);
    }
    state.counters["blocks"] = static_cast<double>(page.BlockCount());
    state.counters["links"] = static_cast<double>(page.LinkCount());
}
BENCHMARK(BM_PaintPage500)->Unit(benchmark::kMillisecond);

// A full repaint of the same page through the pixels the view keeps between paints, after a
// first paint filled them: what an exposure or a scroll back costs.
void BM_PaintPage500Warm(benchmark::State& state) {
    test::BlockBench bench;
    TatDiagram page;
    bench::AddRoutedUnits(page, bench.environment, 50);
    PageView view(page);
    view.resize(view.sizeHint());
    QImage image(view.sizeHint(), QImage::Format_RGB32);
    view.render(&image);
    for (auto _ : state) {
        view.render(&image);
    }
}
BENCHMARK(BM_PaintPage500Warm)->Unit(benchmark::kMillisecond);

// The process's CPU seconds so far, every thread's.
double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The real main window with a page of `units` units of the scan benchmark, on screen.
struct BenchWindow {
    explicit BenchWindow(int units) : window(QCoreApplication::applicationDirPath().toStdString()) {
        auto added = std::make_unique<TatDiagram>();
        added->SetFCName("BENCH");
        bench::AddRoutedUnits(*added, window.Session().Bench().environment, units);
        page = &window.CurrentProject().AddPage(std::move(added));
        window.CurrentProject().OnPagesChanged();
        window.resize(1600, 1000);
        window.show();
        QApplication::processEvents();
    }
    TFormMain window;
    TatDiagram* page = nullptr;
};

// The designer's own free cycle with a page on screen: the real main window runs the simulation
// on wall time for 10 s and counts the page's scans (the 10 ms cycle allows 100 a second) and the
// share of a core the process took meanwhile.
void FreeCycleRate(benchmark::State& state, int units) {
    double scansPerSecond = 0;
    double cpuShare = 0;
    for (auto _ : state) {
        BenchWindow bench(units);
        TFormMain& window = bench.window;
        window.Action("Simulate")->trigger();
        const std::uint64_t before = window.Session().Run().Engine().ScanCount();
        const double cpuBefore = CpuSeconds();
        QElapsedTimer clock;
        clock.start();
        // The window's own event loop, which sleeps between its timers as the designer does.
        QEventLoop loop;
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        cpuShare = (CpuSeconds() - cpuBefore) / seconds;
        scansPerSecond =
            static_cast<double>(window.Session().Run().Engine().ScanCount() - before) / seconds;
        window.Action("Simulate")->trigger();
    }
    state.counters["scans_per_s"] = scansPerSecond;
    state.counters["cpu_share"] = cpuShare;
}

void BM_FreeCycleRate500(benchmark::State& state) {
    FreeCycleRate(state, 50);
}
BENCHMARK(BM_FreeCycleRate500)->Iterations(1)->Unit(benchmark::kSecond);

// 2,000 blocks on one page; the window shows part of it.
void BM_FreeCycleRate2000(benchmark::State& state) {
    FreeCycleRate(state, 200);
}
BENCHMARK(BM_FreeCycleRate2000)->Iterations(1)->Unit(benchmark::kSecond);

// One scan of a paused run that changes 10 values on a 500-block page, then the paint it causes:
// each unit's second input reads a bit of its own, and ten of them flip at each step.
void BM_RepaintAfterScan500(benchmark::State& state) {
    BenchWindow bench(50);
    TFormMain& window = bench.window;
    std::vector<std::string> bits;
    for (std::size_t i = 0; i < bench.page->BlockCount(); ++i) {
        if (auto* input = dynamic_cast<TbIN*>(&bench.page->Block(i));
            input != nullptr && input->StrAddress.starts_with("M")) {
            input->StrAddress =
                "M" + std::to_string(20 + bits.size() / 8) + "." + std::to_string(bits.size() % 8);
            bits.push_back(input->StrAddress);
        }
    }
    bench.page->Changed();
    window.Action("Simulate")->trigger();
    window.Action("Pause")->trigger();
    QApplication::processEvents();
    bool on = false;
    for (auto _ : state) {
        on = !on;
        for (std::size_t i = 0; i < 10; ++i) {
            window.Session().Run().HoldKey(bits[i], on);
        }
        window.Action("Step")->trigger();
        QApplication::processEvents();
    }
    window.Action("Simulate")->trigger();
}
BENCHMARK(BM_RepaintAfterScan500)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
