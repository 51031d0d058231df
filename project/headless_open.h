#pragma once

#include "project.h"
#include "workbench.h"

#include <filesystem>
#include <string>
#include <vector>

namespace vexa {

// Questions have no one to answer them: confirmations say No, dialogs are cancelled, and
// messages are kept for the tool to print.
class HeadlessPrompts : public Prompts {
public:
    std::vector<std::string> messages;

    void Message(const std::string& text) override { messages.push_back(text); }
    Answer Confirm(const std::string&, bool) override { return Answer::No; }
    std::optional<std::filesystem::path> OpenFile(const std::string&, const std::string&) override {
        return std::nullopt;
    }
    std::optional<std::filesystem::path> SaveFile(const std::string&, const std::string&) override {
        return std::nullopt;
    }
    std::optional<FunctionProperties> EditFunction(const FunctionProperties&, bool) override {
        return std::nullopt;
    }
};

// Opens `path` into `project` as the Open command does, with no one to ask; false with a message
// on stderr when the catalogue beside the program is missing or damaged, or the project or one of
// its function or table files cannot be read (`prompts` and `unreadable` hold what went wrong).
bool OpenHeadless(Project& project, const Catalog& catalog,
                  const std::filesystem::path& programFolder, const HeadlessPrompts& prompts,
                  const std::vector<std::string>& unreadable, const std::filesystem::path& path);

// Everything a project needs to be opened and run without a window, on a clock of the caller's
// kind (virtual time for the tools).
template <class ClockType> struct HeadlessProject : Workbench<ClockType> {
    HeadlessPrompts prompts;
    Project project{this->environment, this->symbols, this->hardware,
                    this->panel,       prompts,       this->programFolder};
    // The function and table files that could not be read, with why.
    std::vector<std::string> unreadable;

    explicit HeadlessProject(std::filesystem::path folder)
        : Workbench<ClockType>(std::move(folder)) {
        project.OnFileProblem = [this](const std::string& problem) {
            unreadable.push_back(problem);
        };
    }
    bool Open(const std::filesystem::path& path) {
        return OpenHeadless(project, this->catalog, this->programFolder, prompts, unreadable, path);
    }
};

} // namespace vexa
