/*
 * Starts a compile through CompileProject, which fills findings_ and hands the scripts to the
 * watcher; Wait ticks the watcher until it stops, and Memo puts the warnings above its lines.
 */
#include "build_job.h"

#include <chrono>
#include <thread>

namespace vexa {

CompileOutcome BuildJob::Start(Project& project, const TextGrid& hardware, Prompts& prompts,
                               bool simulationRunning) {
    findings_ = {};
    return CompileProject(project, hardware, prompts, simulationRunning, watcher_, &findings_);
}

void BuildJob::Wait() {
    using namespace std::chrono_literals;
    while (watcher_.Active()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kTickMs));
        watcher_.Tick();
    }
    // 600 waits of 50 ms give the packer at most 30 s.
    for (int wait = 0; watcher_.HexRun() != nullptr && watcher_.HexRun()->Running() && wait < 600;
         ++wait) {
        std::this_thread::sleep_for(50ms);
    }
}

std::vector<std::string> BuildJob::Memo() const {
    std::vector<std::string> lines = findings_.warnings;
    lines.insert(lines.end(), watcher_.Memo().begin(), watcher_.Memo().end());
    return lines;
}

} // namespace vexa
