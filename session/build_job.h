#pragma once

#include "compile_command.h"
#include "toolchain.h"

#include <string>
#include <vector>

namespace vexa {

// One Compile, whoever asked for it: the program and its display strings written beside the
// project, the compiler and the packer run by their scripts and followed every kTickMs, and the
// text the output pane shows (the build's hardware warnings above the watcher's lines). The
// designer ticks it from a timer; the command-line tool waits for it.
class BuildJob {
public:
    static constexpr int kTickMs = 500;

    explicit BuildJob(ScriptStarter starter) : watcher_(std::move(starter)) {}

    // Starts a compile as the Compile command does; the findings (a refusal, the warnings) stay
    // for the caller to show. A FileError tells a program that could not be written.
    CompileOutcome Start(Project& project, const TextGrid& hardware, Prompts& prompts,
                         bool simulationRunning);
    const CompileFindings& Findings() const { return findings_; }
    // The compiler is still followed; Tick every kTickMs while it is.
    bool Active() const { return watcher_.Active(); }
    void Tick() { watcher_.Tick(); }
    // Ticks until the compiler is done and waits for the packer (at most 30 s), sleeping between.
    void Wait();
    // The compiler's and the packer's lines so far, and what the output pane shows: the warnings
    // above them.
    const std::vector<std::string>& CompilerLines() const { return watcher_.Memo(); }
    std::vector<std::string> Memo() const;

private:
    CompileWatcher watcher_;
    CompileFindings findings_;
};

} // namespace vexa
