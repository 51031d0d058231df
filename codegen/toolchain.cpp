#include "toolchain.h"

#include "controller_capacity.h"
#include "library_parts_header.h"
#include "text_file.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace vexa {

namespace {

std::string Quoted(const std::filesystem::path& path) {
    std::string text = "\"";
    for (char c : path.string()) {
        if (c == '"' || c == '\\' || c == '$' || c == '`') {
            text += '\\';
        }
        text += c;
    }
    return text + "\"";
}

// A child process of our own, reaped once it has ended; its error output comes through a pipe
// that is read without blocking.
class ChildScript : public RunningScript {
public:
    ChildScript(pid_t pid, int errors) : pid_(pid), errors_(errors) {}
    ~ChildScript() override {
        if (pid_ > 0) {
            ::waitpid(pid_, nullptr, WNOHANG);
        }
        if (errors_ >= 0) {
            ::close(errors_);
        }
    }
    bool Running() override {
        Drain();
        if (pid_ <= 0) {
            return false;
        }
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == 0) {
            return true;
        }
        pid_ = 0;
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        Drain();
        return false;
    }
    int ExitStatus() const override { return status_; }
    // The script runs in a session of its own: its process group goes with it.
    void Stop() override {
        if (pid_ > 0) {
            ::kill(-pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
            pid_ = 0;
        }
    }
    std::string ShellMessages() const override { return messages_; }

private:
    void Drain() {
        char buffer[512];
        while (errors_ >= 0) {
            const ssize_t got = ::read(errors_, buffer, sizeof buffer);
            if (got > 0) {
                messages_.append(buffer, static_cast<std::size_t>(got));
            } else if (got < 0 && errno == EINTR) {
                continue;
            } else {
                if (got == 0) { // every writer has gone
                    ::close(errors_);
                    errors_ = -1;
                }
                return;
            }
        }
    }

    pid_t pid_;
    int errors_;
    int status_ = -1;
    std::string messages_;
};

const char* kProcessing = "Processing.";
const char* kNoImage = "ERROR: IHX and HEX file not create.";
const char* kGiveUp =
    "ERROR: Do not create out file. May be SDCC compiler not instailed. Please install SDCC again!";

// What the success line says of the build's warnings: nothing when there are none.
std::string WarningCount(std::size_t warnings) {
    if (warnings == 0) {
        return {};
    }
    return " with " + std::to_string(warnings) + (warnings == 1 ? " warning" : " warnings");
}

} // namespace

BuildFiles::BuildFiles(const std::filesystem::path& project)
    : folder(project.parent_path()), base(project.stem().string()) {}

std::filesystem::path BuildFiles::File(const std::string& extension) const {
    return folder / (base + extension);
}

std::string CompileCommand(const BuildFiles& files) {
    return "sdcc --model-large --xram-size " + std::to_string(kControllerMemoryBytes) +
           " --code-size " + std::to_string(kControllerCodeBytes) + " --use-stdout>" +
           Quoted(files.Messages()) + " -o " + Quoted(files.folder.string() + "/") + " " +
           Quoted(files.File(".c"));
}

std::string HexCommand(const BuildFiles& files) {
    return "packihx " + Quoted(files.File(".ihx")) + ">" + Quoted(files.File(".hex"));
}

// Everything the child needs is prepared before the fork: after it, only calls that are safe
// in a child of a threaded program (no allocation) run.
ScriptStarter ShellStarter(const std::filesystem::path& includeFolder) {
    return [includeFolder](const std::filesystem::path& script) -> std::unique_ptr<RunningScript> {
        std::vector<std::string> environment;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            if (std::strncmp(*entry, "SDCC_INCLUDE=", 13) != 0 &&
                std::strncmp(*entry, "CPATH=", 6) != 0) {
                environment.emplace_back(*entry);
            }
        }
        environment.push_back("SDCC_INCLUDE=" + includeFolder.string());
        // The compiler's preprocessor searches CPATH before SDCC_INCLUDE: the program's
        // function.h shadows the library's, which has every part, and the display strings
        // header beside the program the library's empty one.
        const std::filesystem::path folder = script.parent_path();
        environment.push_back("CPATH=" + (folder / kLibraryPartsFolder).string() + ":" +
                              folder.string());
        std::vector<char*> envp;
        for (std::string& entry : environment) {
            envp.push_back(entry.data());
        }
        envp.push_back(nullptr);
        std::string shell = "/bin/sh";
        std::string name = "sh";
        std::string path = script.string();
        char* argv[] = {name.data(), path.data(), nullptr};

        int errors[2] = {-1, -1};
        if (::pipe2(errors, O_CLOEXEC) != 0) {
            return nullptr;
        }
        const pid_t pid = ::fork();
        if (pid < 0) {
            ::close(errors[0]);
            ::close(errors[1]);
            return nullptr;
        }
        if (pid == 0) {
            ::setsid();
            const int null = ::open("/dev/null", O_RDWR);
            if (null >= 0) {
                ::dup2(null, STDIN_FILENO);
            }
            ::dup2(errors[1], STDERR_FILENO);
            ::execve(shell.c_str(), argv, envp.data());
            ::_exit(RunningScript::kCommandNotFound);
        }
        ::close(errors[1]);
        ::fcntl(errors[0], F_SETFL, ::fcntl(errors[0], F_GETFL) | O_NONBLOCK);
        return std::make_unique<ChildScript>(pid, errors[0]);
    };
}

CompileWatcher::CompileWatcher(ScriptStarter starter) : starter_(std::move(starter)) {}

bool CompileWatcher::Start(const BuildFiles& files, std::size_t warnings) {
    for (const auto& earlier : {compile_.get(), hex_.get()}) {
        if (earlier != nullptr) {
            earlier->Stop();
        }
    }
    compile_.reset();
    files_ = std::make_unique<BuildFiles>(files);
    hex_.reset();
    std::error_code ignored;
    for (const auto& old :
         {files.Messages(), files.File(".ihx"), files.File(".hex"), files.File(".mem")}) {
        std::filesystem::remove(old, ignored);
    }
    try {
        WriteFileAtomic(files.CompileScript(), CompileCommand(files) + "\n");
    } catch (const FileError&) {
        return false;
    }
    compile_ = starter_(files.CompileScript());
    missing_ = false;
    memo_ = {kProcessing};
    warnings_ = warnings;
    ticks_ = 0;
    active_ = true;
    return true;
}

// The messages can be read once the compiler has finished writing them: while the compile
// script runs, the file is still being written.
bool CompileWatcher::ReadMessages() {
    if (compile_ != nullptr && compile_->Running()) {
        return false;
    }
    // The shell makes the message file before it finds that the compiler is not there: an empty
    // file is then no compile at all.
    if (compile_ != nullptr && compile_->ExitStatus() == RunningScript::kCommandNotFound) {
        for (std::string& line : SplitLines(compile_->ShellMessages())) {
            memo_.push_back(std::move(line));
        }
        memo_.push_back(kGiveUp);
        missing_ = true;
        return true;
    }
    try {
        memo_ = SplitLines(ReadFileBytes(files_->Messages()));
    } catch (const FileError&) {
        return false;
    }
    return true;
}

// The linker leaves its .mem file also when the program does not fit; none is no figures.
BuildCapacity CompileWatcher::Capacity() const {
    try {
        return ReadBuildCapacity(ReadFileBytes(files_->File(".mem")));
    } catch (const FileError&) {
        return {};
    }
}

bool CompileWatcher::Succeed() {
    std::string summary;
    try {
        summary = ReadFileBytes(files_->File(".mem"));
        WriteFileAtomic(files_->HexScript(), HexCommand(*files_) + "\n");
    } catch (const FileError&) {
        return false;
    }
    std::vector<std::string> memo = SplitLines(summary);
    if (const std::optional<std::string> line = CapacityLine(ReadBuildCapacity(summary))) {
        memo.push_back(*line);
    }
    memo.push_back("--File was compiled succesfully" + WarningCount(warnings_) + "!   " +
                   files_->File(".c").string());
    memo.push_back("--Create file " + files_->File(".ihx").string());
    hex_ = starter_(files_->HexScript());
    memo.push_back("--Create file " + files_->File(".hex").string());
    memo_ = std::move(memo);
    return true;
}

void CompileWatcher::Tick() {
    if (!active_) {
        return;
    }
    if (!memo_.empty()) {
        memo_.front() += ".";
    }
    ++ticks_;
    bool decided = false;
    if (ReadMessages()) {
        if (missing_) {
            decided = true;
        } else if (std::filesystem::exists(files_->File(".ihx"))) {
            decided = Succeed();
        } else {
            for (std::string& line : NoFitLines(memo_, Capacity())) {
                memo_.push_back(std::move(line));
            }
            memo_.push_back(kNoImage);
            decided = true;
        }
    }
    if (decided) {
        active_ = false;
    } else if (ticks_ > kGiveUpTicks) {
        memo_.push_back(kGiveUp);
        active_ = false;
    }
}

} // namespace vexa
