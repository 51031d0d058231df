/*
 * A context menu for forcing the address behind an input or output block while the simulation
 * runs. Prepare resolves the block to a target and shows either the bit items or the value item;
 * each action later works on that stored target, so Prepare has to run before the menu opens,
 * which Open does. A failure reported as a Fault by the run's Force is shown through tell_ rather
 * than passed on.
 */
#include "force_menu.h"

#include "fault.h"

#include <QInputDialog>

namespace vexa {

ForceMenu::ForceMenu(SimulationRun& run, std::function<void(const std::string&)> tell,
                     QWidget* parent)
    : QMenu(parent), run_(run), tell_(std::move(tell)) {
    setObjectName("ForceMenu");
    forceOn_ = addAction("Force 1", [this] { Force("1"); });
    forceOff_ = addAction("Force 0", [this] { Force("0"); });
    forceValue_ = addAction("Force value...", [this] { AskAndForce(); });
    addSeparator();
    release_ = addAction("Release", [this] {
        if (target_) {
            run_.Release(*target_);
        }
    });
    releaseAll_ = addAction("Release all", [this] { run_.ReleaseAll(); });
}

bool ForceMenu::Prepare(const TCustomDiagramBlock& block) {
    // With no run the target is cleared, so Prepare returns false and the actions left from an
    // earlier showing find no target.
    target_ = run_.Running() ? BlockTarget(block) : std::nullopt;
    if (!target_) {
        return false;
    }
    const bool bit = target_->type == ValueType::Bool;
    forceOn_->setVisible(bit);
    forceOff_->setVisible(bit);
    forceValue_->setVisible(!bit);
    // Release is offered only while this target is forced, and Release all only while any force is
    // held.
    release_->setEnabled(run_.Forced().Holds(*target_));
    releaseAll_->setEnabled(run_.Forced().Count() > 0);
    return true;
}

void ForceMenu::Open(const TCustomDiagramBlock& block, QPoint at) {
    if (Prepare(block)) {
        popup(at);
    }
}

QAction* ForceMenu::Action(const QString& text) const {
    for (QAction* action : actions()) {
        if (action->text() == text) {
            return action;
        }
    }
    return nullptr;
}

void ForceMenu::Force(const std::string& value) {
    // The run may have stopped while the menu or the question was open.
    if (!target_ || !run_.Running()) {
        return;
    }
    try {
        run_.Force(*target_, value);
    } catch (const Fault& fault) {
        tell_(fault.what());
    }
}

void ForceMenu::AskAndForce() {
    if (!target_) {
        return;
    }
    bool accepted = false;
    const QString text = QInputDialog::getText(
        parentWidget(), "Force", QString::fromStdString("Value held on " + target_->given + ":"),
        QLineEdit::Normal, QString::fromStdString(ReadTarget(run_.Memory(), *target_)), &accepted);
    if (accepted) {
        // Leading and trailing spaces are removed before the run converts the text.
        Force(text.trimmed().toStdString());
    }
}

} // namespace vexa
