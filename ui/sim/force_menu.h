#pragma once

#include "simulation_run.h"

#include <QMenu>

#include <functional>
#include <optional>
#include <string>

namespace vexa {

// What a right click on an input or output block offers while the run goes on: "Force 1" and
// "Force 0" for a bit, "Force value..." for a number (asked, the value the address holds now
// offered), "Release" while the block's address is forced, and "Release all".
// The run tells who shows forces of every change (ForcesChanged).
class ForceMenu : public QMenu {
public:
    // `tell` shows a message: a typed value that does not convert.
    ForceMenu(SimulationRun& run, std::function<void(const std::string&)> tell,
              QWidget* parent = nullptr);

    // The items for the block; false when it has nothing to force (another block, a constant,
    // no run).
    bool Prepare(const TCustomDiagramBlock& block);
    // Prepares and opens the menu at the screen position.
    void Open(const TCustomDiagramBlock& block, QPoint at);

    QAction* Action(const QString& text) const;

private:
    void Force(const std::string& value);
    void AskAndForce();

    SimulationRun& run_;
    std::function<void(const std::string&)> tell_;
    std::optional<Target> target_;
    QAction* forceOn_;
    QAction* forceOff_;
    QAction* forceValue_;
    QAction* release_;
    QAction* releaseAll_;
};

} // namespace vexa
