// vexa-gui-bench: what the designer's drawing costs through Qt, offscreen.
#include "bench_pages.h"
#include "link_route.h"
#include "main_window.h"
#include "page_view.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

namespace {

using namespace vexa;

// A whole repaint of a page of 500 blocks and 500 routed links at zoom 100 into an image, as the
// view paints the screen: the model's drawing, the painter adapter and Qt's rasteriser.
void BM_PaintPage500(benchmark::State& state) {
    test::BlockBench bench;
    TatDiagram page;
    for (int unit = 0; unit < 50; ++unit) {
        bench::AddUnit(page, bench.environment, unit);
    }
    for (std::size_t i = 0; i < page.LinkCount(); ++i) {
        Reroute(page.Link(i));
    }
    PageView view(page);
    QImage image(view.sizeHint(), QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        view.Paint(painter);
    }
    state.counters["blocks"] = static_cast<double>(page.BlockCount());
    state.counters["links"] = static_cast<double>(page.LinkCount());
}
BENCHMARK(BM_PaintPage500)->Unit(benchmark::kMillisecond);

// The designer's own free cycle with a page of 500 blocks on screen: the real main window runs
// the simulation on wall time for 10 s and counts the page's scans. The 10 ms cycle allows 100.
void BM_FreeCycleRate500(benchmark::State& state) {
    double scansPerSecond = 0;
    for (auto _ : state) {
        TFormMain window(QCoreApplication::applicationDirPath().toStdString());
        auto page = std::make_unique<TatDiagram>();
        page->SetFCName("BENCH");
        for (int unit = 0; unit < 50; ++unit) {
            bench::AddUnit(*page, window.Session().Bench().environment, unit);
        }
        for (std::size_t i = 0; i < page->LinkCount(); ++i) {
            Reroute(page->Link(i));
        }
        window.CurrentProject().AddPage(std::move(page));
        window.CurrentProject().OnPagesChanged();
        window.resize(1600, 1000);
        window.show();
        QApplication::processEvents();
        window.Action("Simulate")->trigger();
        const std::uint64_t before = window.Session().Run().Engine().ScanCount();
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 10000) {
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        }
        const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        scansPerSecond =
            static_cast<double>(window.Session().Run().Engine().ScanCount() - before) / seconds;
        window.Action("Simulate")->trigger();
    }
    state.counters["scans_per_s"] = scansPerSecond;
}
BENCHMARK(BM_FreeCycleRate500)->Iterations(1)->Unit(benchmark::kSecond);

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
