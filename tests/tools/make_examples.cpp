// Writes the example projects into a folder, one subfolder each, with the project writer.
#include "bench_pages.h"
#include "block_test_support.h"
#include "capacity_projects.h"
#include "compile_command.h"
#include "differential_projects.h"
#include "example_projects.h"
#include "execution_order.h"
#include "hardware_catalog.h"
#include "link_router.h"
#include "page_drawing.h"
#include "program_source.h"
#include "project.h"
#include "qt_painter.h"
#include "scripted_prompts.h"
#include "text_file.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

using namespace vexa;

class ProjectSink : public test::ExampleSink {
public:
    ProjectSink(Project& project, const BlockEnvironment& environment, TextGrid& symbols,
                TextGrid& hardware, PanelModel& panel)
        : project_(project), environment_(environment), symbols_(symbols), hardware_(hardware),
          panel_(panel) {}

    test::DiagramBuilder AddPage(const std::string& name, int event) override {
        auto page = std::make_unique<TatDiagram>();
        page->SetFCName(name);
        page->SetFCTypes(event);
        return test::DiagramBuilder(project_.AddPage(std::move(page)), environment_);
    }
    void SetDisplayStrings(std::vector<std::string> strings) override {
        panel_.SetDisplayStrings(std::move(strings));
    }
    void AddSymbol(const std::string& address, const std::string& symbol,
                   const std::string& comment, const std::string& type) override {
        const int row = ++rows_;
        symbols_.SetCell(SymbolColumn::Address, row, address);
        symbols_.SetCell(SymbolColumn::Symbol, row, symbol);
        symbols_.SetCell(SymbolColumn::Comment, row, comment);
        symbols_.SetCell(SymbolColumn::Type, row, type);
    }

    void PlaceModule(int row, const std::string& module) override {
        static const Catalog modules = Catalog::FromFile(VEXA_CATALOG_DIR "/HW.ini");
        DropModule(hardware_, row, module, modules);
    }

private:
    Project& project_;
    const BlockEnvironment& environment_;
    TextGrid& symbols_;
    TextGrid& hardware_;
    PanelModel& panel_;
    int rows_ = 0;
};

// The page as the designer first shows it: address blocks as wide as their text in its font,
// and every link routed among the settled blocks, so an example opens exactly as it was saved.
void SettleAsDrawn(TatDiagram& page) {
    QImage image(16, 16, QImage::Format_RGB32);
    QPainter device(&image);
    QtPainter painter(device);
    for (int pass = 0; pass < 3 && !DrawPage(painter, page, false); ++pass) {
    }
    RouteAllLinks(page);
}

// A differential program that needs a longer run than the usual names its free cycles in the
// file "cycles" beside it.
void Write(const std::filesystem::path& folder, const std::string& name,
           const std::function<void(test::ExampleSink&)>& build, int cycles = 0,
           bool asDrawn = false) {
    test::BlockBench bench;
    TextGrid symbols = MakeSymbolTable();
    TextGrid hardware = MakeHardwareTable();
    PanelModel panel;
    test::ScriptedPrompts prompts;
    Project project(bench.environment, symbols, hardware, panel, prompts, VEXA_CATALOG_DIR);
    ProjectSink sink(project, bench.environment, symbols, hardware, panel);
    build(sink);
    // Saved as drawn: every block carries its execution-order tag.
    for (TatDiagram* page : project.Pages()) {
        SettleExecutionOrder(*page);
        if (asDrawn) {
            SettleAsDrawn(*page);
        }
    }
    std::filesystem::create_directories(folder / name);
    project.SaveProjectTo(folder / name / (name + ".prg"));
    // The C program and the display strings header the Compile command writes, as golden text.
    const ProgramSource source = GenerateProgram(project.Pages(), hardware);
    if (!source.check.passed) {
        std::fprintf(stderr, "%s: %s\n", name.c_str(), source.check.message.c_str());
        std::exit(1);
    }
    WriteProgramFiles(folder / name / (name + ".c"), source, project.DisplayStrings());
    if (cycles > 0) {
        WriteFileAtomic(folder / name / "cycles", std::to_string(cycles) + "\n");
    }
}

} // namespace

// With --differential it writes the diagrams that run alike on the PC and the controller; with
// --capacity BLOCKS the program of bit blocks only, the 160 bit blocks of `bits_160` and the mix of
// BLOCKS blocks (a multiple of four) that measure what the controller holds and how fast it runs;
// with --scan-mix BLOCKS the page of BLOCKS blocks (a multiple of ten) and its pens whose scan the
// simulation's benchmark times, as `scan_mix`; with --routing-page UNITS the page of UNITS units of
// ten blocks that the routing benchmark routes, laid out with room and routed, as `routing_page`.
int main(int argc, char** argv) {
    // Text is measured in the designer's font; no window is opened.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication application(argc, argv);
    const bool differential = argc == 3 && std::string(argv[1]) == "--differential";
    const bool capacity = argc == 4 && std::string(argv[1]) == "--capacity";
    const bool scanMix = argc == 4 && std::string(argv[1]) == "--scan-mix";
    const bool routing = argc == 4 && std::string(argv[1]) == "--routing-page";
    const int blocks = capacity || scanMix || routing ? std::atoi(argv[2]) : 0;
    if ((argc != 2 && !differential && !capacity && !scanMix && !routing) ||
        (routing && blocks < 1) || (capacity && (blocks < 4 || blocks % 4 != 0)) ||
        (scanMix && (blocks < 10 || blocks % 10 != 0))) {
        std::fprintf(stderr, "usage: vexa-make-examples [--differential | --capacity BLOCKS | "
                             "--scan-mix BLOCKS | --routing-page UNITS] FOLDER\n");
        return 1;
    }
    const std::filesystem::path folder = argv[argc - 1];
    if (differential) {
        Write(folder, "bits", test::BitLogic);
        Write(folder, "integers", test::IntegerArithmetic);
        Write(folder, "reals", test::RealArithmetic);
        Write(folder, "control", test::ControlBlocks);
        Write(folder, "timers", test::TimersAndWords, 8192);
        Write(folder, "int_edges", test::IntegerEdges);
        Write(folder, "real_edges", test::RealEdges);
        Write(folder, "panel_strings", test::PanelStrings);
        return 0;
    }
    if (routing) {
        Write(
            folder, "routing_page",
            [&](test::ExampleSink& sink) {
                const test::DiagramBuilder page = sink.AddPage("MAIN", FreeCycle);
                for (int unit = 0; unit < blocks; ++unit) {
                    bench::AddUnit(page.Page(), page.Environment(), unit, bench::SpacedUnit(unit));
                }
            },
            0, true);
        return 0;
    }
    if (scanMix) {
        Write(folder, "scan_mix",
              [&](test::ExampleSink& sink) { test::ScanMix(sink, blocks / 10); });
        return 0;
    }
    if (capacity) {
        Write(folder, "bits_only", test::BitsOnly);
        Write(folder, "bits_160", [](test::ExampleSink& sink) { test::BitChain(sink, 40); });
        Write(folder, "mix_" + std::to_string(blocks),
              [&](test::ExampleSink& sink) { test::BlockMix(sink, blocks / 4); });
        return 0;
    }
    Write(folder, "traffic_light", test::TrafficLight, 0, true);
    Write(folder, "tank", test::TankWithPump, 0, true);
    Write(folder, "pid_loop", test::PidLoop, 0, true);
    Write(folder, "limits", test::ControllerLimits, 0, true);
    return 0;
}
