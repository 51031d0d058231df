/*
 * Implements Prompts from queues a test fills beforehand: each call takes the front of its queue.
 * An empty queue gives Answer::No for Confirm and no value for file and function dialogs. Message
 * and Confirm record their text so tests can check what the user was told or asked.
 */
#pragma once

#include "prompts.h"

#include <deque>
#include <string>
#include <vector>

namespace vexa::test {

// Answers from a script, and a record of every message shown and question asked.
class ScriptedPrompts : public Prompts {
public:
    std::vector<std::string> messages;
    std::vector<std::string> questions;
    // Consumed by Confirm in order, one per question.
    std::deque<Answer> answers;
    // One queue serves both OpenFile and SaveFile, so paths must be queued in the order those
    // dialogs come up.
    std::deque<std::filesystem::path> files;
    std::deque<FunctionProperties> functions;

    void Message(const std::string& text) override { messages.push_back(text); }
    Answer Confirm(const std::string& text, bool) override {
        questions.push_back(text);
        // The bool argument is ignored; with no scripted answer left the question is answered No.
        return Next(answers, Answer::No);
    }
    std::optional<std::filesystem::path> OpenFile(const std::string&, const std::string&) override {
        return NextOptional(files);
    }
    std::optional<std::filesystem::path> SaveFile(const std::string&, const std::string&,
                                                  const std::filesystem::path&) override {
        return NextOptional(files);
    }
    std::optional<FunctionProperties> EditFunction(const FunctionProperties&, bool) override {
        return NextOptional(functions);
    }

private:
    template <class T> static T Next(std::deque<T>& queue, T fallback) {
        if (queue.empty()) {
            return fallback;
        }
        // The front is copied before pop_front destroys it.
        T next = queue.front();
        queue.pop_front();
        return next;
    }
    template <class T> static std::optional<T> NextOptional(std::deque<T>& queue) {
        if (queue.empty()) {
            return std::nullopt;
        }
        T next = queue.front();
        queue.pop_front();
        return next;
    }
};

} // namespace vexa::test
