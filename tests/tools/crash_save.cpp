// Kills a process that saves a project, again and again at random moments, and opens what each
// kill left: always the project of one of the two contents it alternated, never a broken one.
//
//     vexa-crash-save TRIALS [FOLDER]
#include "arithmetic_blocks.h"
#include "block_test_support.h"
#include "diagram_builder.h"
#include "gates.h"
#include "numeric_blocks.h"
#include "project.h"
#include "scripted_prompts.h"
#include "temp_folder.h"
#include "timer.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <random>
#include <set>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace vexa;
using Clock = std::chrono::steady_clock;

// The two contents differ in their set of functions, so a project that opens tells which it is.
const std::vector<std::set<std::string>> kContents = {{"MAIN", "PUMP"}, {"MAIN", "VALVE", "MIXER"}};

struct Workbench {
    test::BlockBench bench;
    TextGrid hardware = MakeHardwareTable();
    PanelModel panel;
    test::ScriptedPrompts prompts;
    Project project{bench.environment, bench.symbols, hardware, panel, prompts, VEXA_CATALOG_DIR};
};

// Enough blocks that a save takes a while and a kill lands inside one.
void Build(Workbench& work, std::size_t content) {
    for (const std::string& name : kContents[content]) {
        auto page = std::make_unique<TatDiagram>();
        page->SetFCName(name);
        test::DiagramBuilder builder(work.project.AddPage(std::move(page)), work.bench.environment);
        for (int chain = 0; chain < 20; ++chain) {
            const double top = chain * 70.0;
            auto& in = builder.Io<TiIN>("MW" + std::to_string(chain % 40 + content), 0, top);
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
    work.bench.symbols.SetCell(SymbolColumn::Address, 1, content == 0 ? "MW0" : "MW1");
    work.panel.SetDisplayStrings({content == 0 ? "Old" : "New"});
}

[[noreturn]] void SaveForever(const std::filesystem::path& projectFile) {
    Workbench contents[2];
    Build(contents[0], 0);
    Build(contents[1], 1);
    for (std::size_t turn = 1;; ++turn) {
        contents[turn % 2].project.SaveProjectTo(projectFile);
    }
}

struct Outcome {
    std::string fault; // empty when the folder opened as one of the two contents
    std::size_t content = 0;
};

// Opens the folder as the designer would.
Outcome Open(const std::filesystem::path& projectFile) {
    Workbench reader;
    if (!reader.project.OpenProjectFile(projectFile)) {
        return {"the project file does not open"};
    }
    if (!reader.prompts.messages.empty()) {
        return {"a function did not load: " + reader.prompts.messages.front()};
    }
    std::set<std::string> functions;
    for (const TatDiagram* page : reader.project.Pages()) {
        functions.insert(page->FCName());
    }
    if (functions != kContents[0] && functions != kContents[1]) {
        return {"the functions are neither the old nor the new ones"};
    }
    int temporaries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(projectFile.parent_path())) {
        temporaries += entry.path().extension() == ".tmp" ? 1 : 0;
    }
    // Each save removes what a killed one left, so at most the files of the last killed save
    // (every function file, three tables and the project file) are there.
    const std::size_t oneSave = std::max(kContents[0].size(), kContents[1].size()) + 4;
    if (temporaries > static_cast<int>(oneSave)) {
        return {std::to_string(temporaries) + " temporary files were left"};
    }
    return {{}, functions == kContents[0] ? 0u : 1u};
}

// How long a saving child takes to start and to save each content once: the kills fall in that
// time, so some hit the start and most a save.
Clock::duration KillWindow(const std::filesystem::path& projectFile) {
    const auto start = Clock::now();
    Workbench contents[2];
    Build(contents[0], 0);
    Build(contents[1], 1);
    contents[1].project.SaveProjectTo(projectFile);
    contents[0].project.SaveProjectTo(projectFile);
    return Clock::now() - start;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: vexa-crash-save TRIALS [FOLDER]\n";
        return 2;
    }
    const int trials = std::atoi(argv[1]);
    const test::TempFolder temporary;
    const std::filesystem::path folder = argc == 3 ? argv[2] : temporary.Path();
    std::filesystem::create_directories(folder);
    const std::filesystem::path projectFile = folder / "crash.prg";

    const auto window =
        std::chrono::duration_cast<std::chrono::microseconds>(KillWindow(projectFile));
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<long long> delay(0, window.count());
    int opened[2] = {0, 0};
    for (int trial = 1; trial <= trials; ++trial) {
        const pid_t child = ::fork();
        if (child < 0) {
            std::perror("fork");
            return 1;
        }
        if (child == 0) {
            SaveForever(projectFile);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) {
            std::cerr << "trial " << trial << ": the saving process ended by itself\n";
            return 1;
        }
        const Outcome outcome = Open(projectFile);
        if (!outcome.fault.empty()) {
            std::cerr << "trial " << trial << ": " << outcome.fault << " (folder " << folder
                      << ")\n";
            return 1;
        }
        ++opened[outcome.content];
    }
    std::cout << trials << " kills within " << window.count() / 1000 << " ms: " << opened[0]
              << " opened as the first content, " << opened[1] << " as the second\n";
    return 0;
}
