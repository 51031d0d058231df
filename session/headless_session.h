#pragma once

#include "designer_session.h"
#include "prompts.h"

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
    std::optional<std::filesystem::path> SaveFile(const std::string&, const std::string&,
                                                  const std::filesystem::path&) override {
        return std::nullopt;
    }
    std::optional<FunctionProperties> EditFunction(const FunctionProperties&, bool) override {
        return std::nullopt;
    }
};

// A session for the tools, with no one to ask.
struct HeadlessSession {
    explicit HeadlessSession(std::filesystem::path programFolder)
        : session(std::move(programFolder), prompts) {}

    // Opens as the tools must: any message or problem leaves the project unread, since a run on
    // what is left would report success over damage. The messages come first, then the problems.
    OpenResult Open(const std::filesystem::path& path) {
        OpenResult result = session.Open(path);
        result.problems.insert(result.problems.begin(), prompts.messages.begin(),
                               prompts.messages.end());
        result.opened = result.opened && result.problems.empty();
        return result;
    }

    HeadlessPrompts prompts;
    DesignerSession session;
};

} // namespace vexa
