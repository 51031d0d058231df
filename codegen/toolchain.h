#pragma once

#include "controller_capacity.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vexa {

// The files of one build, all in the project's folder: for a project /plc/pump.prg the C
// source /plc/pump.c, the image /plc/pump.ihx and so on.
struct BuildFiles {
    std::filesystem::path folder;
    std::string base;

    explicit BuildFiles(const std::filesystem::path& project);
    std::filesystem::path File(const std::string& extension) const;
    std::filesystem::path Messages() const { return folder / "error.txt"; }
    std::filesystem::path CompileScript() const { return folder / "Compile.sh"; }
    std::filesystem::path HexScript() const { return folder / "CreatHex.sh"; }
};

// The single command lines of the two scripts. Every path is quoted, so a folder with a space
// in its name works.
std::string CompileCommand(const BuildFiles& files);
std::string HexCommand(const BuildFiles& files);

// A started script: whether it still runs and, once it has ended, how.
class RunningScript {
public:
    // The shell's status when a command of the script is not there.
    static constexpr int kCommandNotFound = 127;

    virtual ~RunningScript() = default;
    virtual bool Running() = 0;
    // The script's exit status once it has ended; -1 while it runs or when it is not known.
    virtual int ExitStatus() const { return -1; }
    // What the shell itself said (its error output), as far as it has come.
    virtual std::string ShellMessages() const { return {}; }
    // Ends the script and whatever it started, and waits for it.
    virtual void Stop() {}
};

// Starts a shell script without a window and without waiting; null when it cannot start.
using ScriptStarter = std::function<std::unique_ptr<RunningScript>(const std::filesystem::path&)>;

// Starts scripts with /bin/sh in a session of their own. `includeFolder` goes to the
// compiler as SDCC_INCLUDE, so the generated program finds the controller library; CPATH names
// the parts folder in the script's folder (the project's) and then that folder itself, so the
// program's own function.h selects the library's parts and the library finds the project's
// display strings.
ScriptStarter ShellStarter(const std::filesystem::path& includeFolder);

// The compile run and its watcher: deletes the old outputs, writes and starts the compile
// script, then on every tick (500 ms in the designer) looks for the compiler's messages; when
// the image exists it writes and starts the hex script. The output memo is kept as lines: on
// success the linker's memory summary, the code and memory the program takes in figures
// (CapacityLine) and the success line, which counts the warnings the build was started with;
// without an image the compiler's messages, what a linker that found the controller too small
// means in words (NoFitLines) and the error line.
class CompileWatcher {
public:
    static constexpr int kGiveUpTicks = 50;

    explicit CompileWatcher(ScriptStarter starter);

    // A compile or packer still running from an earlier Start is stopped first, so nothing but
    // this compile writes the files watched. Returns false when the compile script could not be
    // written (nothing else happens).
    bool Start(const BuildFiles& files, std::size_t warnings = 0);
    void Tick();
    bool Active() const { return active_; }
    const std::vector<std::string>& Memo() const { return memo_; }
    // The hex script, once started; the build waits for it.
    RunningScript* HexRun() const { return hex_.get(); }

private:
    bool ReadMessages();
    BuildCapacity Capacity() const;
    bool Succeed();

    ScriptStarter starter_;
    std::unique_ptr<BuildFiles> files_;
    std::unique_ptr<RunningScript> compile_;
    std::unique_ptr<RunningScript> hex_;
    std::vector<std::string> memo_;
    std::size_t warnings_ = 0;
    int ticks_ = 0;
    bool active_ = false;
    bool missing_ = false;
};

} // namespace vexa
