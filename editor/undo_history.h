#pragma once

#include "block_environment.h"
#include "diagram.h"

#include <cstddef>
#include <deque>
#include <string>

namespace vexa {

// Undo and redo of one page as whole-page snapshots in the function-file text: a step is the
// text of the page before an edit. A restore rebuilds the blocks and links inside the same page
// object, so whatever holds the page (the project, the scan engine) stays valid; the page's own
// properties and the insertion state are not part of a step.
class UndoHistory {
public:
    static constexpr std::size_t kDepth = 100;

    UndoHistory(TatDiagram& page, const BlockEnvironment& environment)
        : page_(page), environment_(environment) {}

    // The page's text now, for a step recorded once an edit turns out to change something.
    std::string Snapshot() const;
    // Records the page as it is, before an edit; the redo steps are dropped.
    void Record() { Record(Snapshot()); }
    void Record(std::string snapshot);

    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    // Each returns false when there is no step.
    bool Undo();
    bool Redo();
    // A page change forgets every step.
    void Clear();

private:
    bool Step(std::deque<std::string>& from, std::deque<std::string>& to);
    void Restore(const std::string& text);

    TatDiagram& page_;
    const BlockEnvironment& environment_;
    std::deque<std::string> undo_;
    std::deque<std::string> redo_;
};

} // namespace vexa
