#include "undo_history.h"

#include "function_file.h"

namespace vexa {

std::string UndoHistory::Snapshot() const {
    return FunctionFileText(page_);
}

void UndoHistory::Record(std::string snapshot) {
    undo_.push_back(std::move(snapshot));
    if (undo_.size() > kDepth) {
        undo_.pop_front();
    }
    redo_.clear();
}

// A step that cannot be restored changes neither the page nor the history.
bool UndoHistory::Undo() {
    if (undo_.empty()) {
        return false;
    }
    std::string current = Snapshot();
    Restore(undo_.back());
    undo_.pop_back();
    redo_.push_back(std::move(current));
    return true;
}

bool UndoHistory::Redo() {
    if (redo_.empty()) {
        return false;
    }
    std::string current = Snapshot();
    Restore(redo_.back());
    redo_.pop_back();
    undo_.push_back(std::move(current));
    return true;
}

void UndoHistory::Clear() {
    undo_.clear();
    redo_.clear();
}

// The names are the page's own from when the step was taken; steps never outlive a page change,
// so no other page can have taken them since.
void UndoHistory::Restore(const std::string& text) {
    std::unique_ptr<TatDiagram> restored = ReadFunctionText(text, environment_, {});
    page_.Clear();
    page_.TakeContentsOf(*restored);
}

} // namespace vexa
