// vexa-gui-bench: what the designer's drawing costs through Qt, offscreen.
#include "bench_pages.h"
#include "link_route.h"
#include "page_view.h"

#include <benchmark/benchmark.h>

#include <QApplication>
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
