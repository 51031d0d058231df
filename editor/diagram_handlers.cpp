/*
 * Turns the diagram editor's input (keys, pointer moves, presses, releases, double-clicks and
 * context-menu actions) into calls on the editor and the clipboard, and most handlers do nothing
 * while a simulation runs. Hovering over a pin starts link insertion and leaving the pin cancels
 * it, unless Pressed has set linkDragging_, which Released clears. Edit commands, unmatched keys
 * and releases all remove dangling links afterwards. Property changes to one selected block or
 * link are passed to editor_.Edit as lambdas.
 */
#include "diagram_handlers.h"

#include "address_blocks.h"
#include "connection_rules.h"
#include "gates.h"
#include "link_router.h"
#include "osc_pen.h"
#include "timer.h"

#include <optional>

namespace vexa {

namespace {

// Alt must be off, so Ctrl+Alt+Z, for example, maps to no command.
bool Exactly(KeyModifiers modifiers, bool ctrl, bool shift) {
    return modifiers.ctrl == ctrl && modifiers.shift == shift && !modifiers.alt;
}

bool NoModifier(KeyModifiers modifiers) {
    return !modifiers.ctrl && !modifiers.shift && !modifiers.alt;
}

// The command a key stands for: Del with any modifiers, the letters with Ctrl alone, Redo with
// Ctrl+Shift.
std::optional<EditCommand> CommandOf(DiagramKey key, KeyModifiers modifiers) {
    // Delete is tested before the modifiers, so Shift+Del and Ctrl+Del also delete.
    if (key == DiagramKey::Delete) {
        return EditCommand::Delete;
    }
    // Ctrl+Shift+Z has to be tested before the Ctrl-only check below, which would reject it.
    if (key == DiagramKey::Z && Exactly(modifiers, true, true)) {
        return EditCommand::Redo;
    }
    if (!Exactly(modifiers, true, false)) {
        return std::nullopt;
    }
    switch (key) {
    case DiagramKey::Z:
        return EditCommand::Undo;
    case DiagramKey::C:
        return EditCommand::Copy;
    case DiagramKey::X:
        return EditCommand::Cut;
    case DiagramKey::V:
        return EditCommand::Paste;
    case DiagramKey::A:
        return EditCommand::SelectAll;
    default:
        return std::nullopt;
    }
}

} // namespace

void DiagramHandlers::KeyPressed(DiagramKey key, KeyModifiers modifiers, bool simulationRunning) {
    if (simulationRunning) {
        return;
    }
    // Escape maps to no command, so after cancelling it also goes through the dangling-link
    // cleanup below.
    if (key == DiagramKey::Escape) {
        editor_.CancelInsert();
    }
    if (const std::optional<EditCommand> command = CommandOf(key, modifiers)) {
        Edit(*command);
    } else {
        // A command cleans up inside Edit; any other key cleans up here.
        RemoveDanglingLinks(editor_.Page());
    }
    // Each press of C allows one link.
    if (key == DiagramKey::C && NoModifier(modifiers)) {
        // Ctrl+C has already become Copy above, so only a bare C starts a link.
        editor_.StartInsert(kLinkClassName, true);
    }
}

bool DiagramHandlers::Edit(EditCommand command) {
    // The selection is read before the command runs, so Cut reports a change only if something was
    // selected.
    const bool selection = !editor_.SelectedBlocks().empty();
    bool changed = true;
    switch (command) {
    case EditCommand::Undo:
        changed = editor_.Undo();
        break;
    case EditCommand::Redo:
        changed = editor_.Redo();
        break;
    case EditCommand::Cut:
        if (selection) {
            clipboard_.SetText(editor_.Cut());
        }
        changed = selection;
        break;
    case EditCommand::Copy:
        if (selection) {
            clipboard_.SetText(editor_.CopyText());
        }
        // Copy leaves the page alone, but the return value can still be true if the cleanup
        // removes links.
        changed = false;
        break;
    case EditCommand::Paste:
        changed = editor_.Paste(clipboard_.Text());
        break;
    // Delete, SelectAll, BringToFront and SendToBack leave changed at true whether or not anything
    // happened.
    case EditCommand::Delete:
        editor_.DeleteSelection();
        break;
    case EditCommand::SelectAll:
        editor_.SelectAll();
        break;
    case EditCommand::BringToFront:
        editor_.BringToFront();
        break;
    case EditCommand::SendToBack:
        editor_.SendToBack();
        break;
    }
    // The link count is taken before the cleanup so that removing links counts as a change: a Copy
    // that drops one dangling link returns true.
    const std::size_t links = editor_.Page().LinkCount();
    RemoveDanglingLinks(editor_.Page());
    return changed || editor_.Page().LinkCount() != links;
}

void DiagramHandlers::PointerMoved(Point at, bool buttonOrModifierHeld, bool simulationRunning) {
    if (simulationRunning) {
        return;
    }
    const TatDiagram& page = editor_.Page();
    const bool onPin = PinNear(page, at).has_value();
    // Link insertion starts automatically only when the editor is idle, no button or modifier is
    // held and nothing is selected.
    if (onPin && page.InsertType() == InsertMode::None && !buttonOrModifierHeld &&
        editor_.SelectedBlocks().empty()) {
        editor_.StartInsert(kLinkClassName, false);
    } else if (!onPin && page.InsertType() == InsertMode::Link && !linkDragging_) {
        editor_.CancelInsert();
    }
}

void DiagramHandlers::Pressed() {
    // A press counts as a link drag only in link mode, and Released clears this flag.
    if (editor_.Page().InsertType() == InsertMode::Link) {
        linkDragging_ = true;
    }
}

ReleaseResult DiagramHandlers::Released(bool rightButton, bool simulationRunning) {
    ReleaseResult result;
    if (simulationRunning) {
        return result;
    }
    result.handled = true;
    if (editor_.Page().InsertType() == InsertMode::Link) {
        editor_.CancelInsert();
        linkDragging_ = false;
    }
    // The menu state is computed from the selection as it stands at the release.
    result.menu = MenuState();
    const auto blocks = editor_.SelectedBlocks();
    if (blocks.size() == 1) {
        result.memo.push_back(blocks.front()->Hint);
    }
    result.openMenu = rightButton;
    RemoveDanglingLinks(editor_.Page());
    return result;
}

bool DiagramHandlers::DoubleClicked(TCustomDiagramBlock& block, bool simulationRunning) {
    block.DoubleClick();
    // DoubleClick runs even during a simulation; the result is true only for a TOscPen while a
    // simulation is running.
    return simulationRunning && dynamic_cast<TOscPen*>(&block) != nullptr;
}

ContextMenuState DiagramHandlers::MenuState() const {
    ContextMenuState menu;
    const auto blocks = editor_.SelectedBlocks();
    if (blocks.size() == 1) {
        TCustomDiagramBlock& block = *blocks.back();
        menu.en = true;
        menu.enChecked = block.EN();
        // The first type that matches wins, and the EN entry is offered for any single selected
        // block.
        if (dynamic_cast<TpTimer*>(&block) != nullptr) {
            menu.timer = true;
        } else if (dynamic_cast<TbOUT*>(&block) != nullptr) {
            menu.out = true;
        } else if (dynamic_cast<TGate*>(&block) != nullptr) {
            menu.andOr = true;
        }
    }
    const auto links = editor_.SelectedLinks();
    if (links.size() == 1) {
        menu.linkVisible = true;
        // A link counts as visible when its target arrow has any shape.
        menu.linkVisibleChecked = links.back()->TargetArrow != ArrowShape::asNone;
    }
    menu.routeAll = editor_.Page().LinkCount() > 0;
    return menu;
}

template <class T> T* DiagramHandlers::SingleSelected() const {
    const auto blocks = editor_.SelectedBlocks();
    // Returns null when no block or several blocks are selected, or when the single block is not a
    // T.
    return blocks.size() == 1 ? dynamic_cast<T*>(blocks.front()) : nullptr;
}

void DiagramHandlers::AddInput() {
    if (TGate* gate = SingleSelected<TGate>()) {
        editor_.Edit(*gate, [gate] { gate->AddInput(); });
    }
}

void DiagramHandlers::RemoveInput() {
    // Inputs are removed only while the gate has more than kMinInputs.
    if (TGate* gate = SingleSelected<TGate>(); gate != nullptr && gate->Num() > TGate::kMinInputs) {
        editor_.Edit(*gate, [gate] { gate->RemoveInput(); });
    }
}

void DiagramHandlers::SetOutputAction(int actionType) {
    if (TbOUT* output = SingleSelected<TbOUT>()) {
        // The lambda copies the pointer and the value, so it keeps no reference to this call's
        // arguments.
        editor_.Edit([=] { output->ActionType = actionType; });
    }
}

void DiagramHandlers::SetTimerMode(int mode) {
    if (TpTimer* timer = SingleSelected<TpTimer>()) {
        editor_.Edit([=] { timer->Mode = mode; });
    }
}

void DiagramHandlers::ToggleLinkVisible() {
    const auto links = editor_.SelectedLinks();
    if (links.size() != 1) {
        return;
    }
    TDiagramSideLine* link = links.front();
    editor_.Edit([link] {
        // Only the target arrow decides the new shape, and both ends get it, so a link with mixed
        // arrows ends up with matching ones.
        const ArrowShape shape =
            link->TargetArrow == ArrowShape::asNone ? ArrowShape::asRectangle : ArrowShape::asNone;
        link->SourceArrow = shape;
        link->TargetArrow = shape;
    });
}

// A computing block gains or loses its EN and ENO pins; a link on them goes with them.
void DiagramHandlers::ToggleEN() {
    if (TCustomDiagramBlock* block = SingleSelected<TCustomDiagramBlock>()) {
        editor_.Edit(*block, [block] { block->SetEN(!block->EN()); });
    }
}

void DiagramHandlers::RouteAllLinks() {
    TatDiagram& page = editor_.Page();
    // The qualified name calls the free function, not this member of the same name.
    editor_.Edit([&page] { vexa::RouteAllLinks(page); });
}

} // namespace vexa
