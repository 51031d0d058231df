#pragma once

#include "address_blocks.h"
#include "project.h"
#include "virtual_time.h"
#include "workbench.h"

#include <filesystem>
#include <string>
#include <vector>

namespace vexa::cli {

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

// Everything a project needs to run without a window, on a virtual clock.
struct HeadlessProject : Workbench<VirtualClock> {
    HeadlessPrompts prompts;
    Project project{environment, symbols, hardware, panel, prompts, programFolder};
    // The function and table files that could not be read, with why.
    std::vector<std::string> unreadable;

    explicit HeadlessProject(std::filesystem::path folder);
    // Opens the project as the Open command does; false with a message on stderr when the
    // catalogue is missing or the project or one of its function or table files cannot be read.
    bool Open(const std::filesystem::path& path);
    // Prints a refused address check: the message, then the block's function and name.
    void PrintRefusal(const AddressCheck& check) const;
};

// The folder of the running program, where the catalogue files lie.
std::filesystem::path ProgramFolder();

} // namespace vexa::cli
