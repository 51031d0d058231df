#include "undo_history.h"

#include "address_blocks.h"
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

bool UndoHistory::Undo() {
    return Step(undo_, redo_);
}

bool UndoHistory::Redo() {
    return Step(redo_, undo_);
}

// A step that cannot be restored changes neither the page nor the history.
bool UndoHistory::Step(std::deque<std::string>& from, std::deque<std::string>& to) {
    if (from.empty()) {
        return false;
    }
    std::string current = Snapshot();
    Restore(from.back());
    from.pop_back();
    to.push_back(std::move(current));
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
    RefreshAddressStatus(*restored);
    page_.ReplaceContents(*restored);
}

} // namespace vexa
