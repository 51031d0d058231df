#include "headless_session.h"
#include "scenario_runner.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace vexa;

// A thousand lines over ten minutes of virtual time on the traffic light, one of them a from ...
// to over the whole run, which stops at every tick: what a long recorded scenario costs.
void BM_ScenarioThousandLinesTenMinutes(benchmark::State& state) {
    HeadlessSession tool(VEXA_CATALOG_DIR);
    const auto examples = std::filesystem::path(VEXA_CATALOG_DIR).parent_path() / "examples";
    if (!tool.Open(examples / "traffic_light" / "traffic_light.prg").opened) {
        state.SkipWithError("the example did not open");
        return;
    }
    std::string text = "at 0 set Enable=1\nfrom 0 to 600000 expect Enable=1\n";
    for (int line = 3; line < 1000; ++line) { // 997 instants, the last at 599400 ms
        text += "at " + std::to_string(line * 600) + " expect Enable=1\n";
    }
    text += "end 600000\n";
    const Scenario scenario = ParseScenario(text, "long.vxt");
    int checks = 0;
    for (auto _ : state) {
        checks = RunScenario(tool.session, scenario).checks;
    }
    if (checks != 998) {
        state.SkipWithError("not every line was checked");
    }
}
BENCHMARK(BM_ScenarioThousandLinesTenMinutes)->Unit(benchmark::kMillisecond);

} // namespace
