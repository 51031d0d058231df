#include "diagram_handlers.h"

#include "address_blocks.h"
#include "connection_rules.h"
#include "gates.h"
#include "osc_pen.h"
#include "timer.h"

namespace vexa {

namespace {

bool Exactly(KeyModifiers modifiers, bool ctrl, bool shift) {
    return modifiers.ctrl == ctrl && modifiers.shift == shift && !modifiers.alt;
}

bool NoModifier(KeyModifiers modifiers) {
    return !modifiers.ctrl && !modifiers.shift && !modifiers.alt;
}

} // namespace

void DiagramHandlers::KeyPressed(DiagramKey key, KeyModifiers modifiers, bool simulationRunning) {
    if (simulationRunning) {
        return;
    }
    const bool ctrl = Exactly(modifiers, true, false);
    switch (key) {
    case DiagramKey::Delete:
        editor_.DeleteSelection();
        break;
    case DiagramKey::Escape:
        editor_.CancelInsert();
        break;
    case DiagramKey::Z:
        if (ctrl) {
            editor_.Undo();
        } else if (Exactly(modifiers, true, true)) {
            editor_.Redo();
        }
        break;
    case DiagramKey::C:
        if (ctrl && !editor_.SelectedBlocks().empty()) {
            clipboard_.SetText(editor_.CopyText());
        }
        break;
    case DiagramKey::X:
        if (ctrl && !editor_.SelectedBlocks().empty()) {
            clipboard_.SetText(editor_.Cut());
        }
        break;
    case DiagramKey::V:
        if (ctrl) {
            editor_.Paste(clipboard_.Text());
        }
        break;
    case DiagramKey::A:
        if (ctrl) {
            editor_.SelectAll();
        }
        break;
    case DiagramKey::Other:
        break;
    }
    RemoveDanglingLinks(editor_.Page());
    // Each press of C allows one link.
    if (key == DiagramKey::C && NoModifier(modifiers)) {
        editor_.StartInsert(kLinkClassName, true);
    }
}

void DiagramHandlers::PointerMoved(Point at, bool buttonOrModifierHeld, bool simulationRunning) {
    if (simulationRunning) {
        return;
    }
    const TatDiagram& page = editor_.Page();
    const bool onPin = PinNear(page, at).has_value();
    if (onPin && page.InsertType() == 0 && !buttonOrModifierHeld &&
        editor_.SelectedBlocks().empty()) {
        editor_.StartInsert(kLinkClassName, false);
    } else if (!onPin && page.InsertType() == 2 && !linkDragging_) {
        editor_.CancelInsert();
    }
}

void DiagramHandlers::Pressed() {
    if (editor_.Page().InsertType() == 2) {
        linkDragging_ = true;
    }
}

ReleaseResult DiagramHandlers::Released(bool rightButton, bool simulationRunning) {
    ReleaseResult result;
    if (simulationRunning) {
        return result;
    }
    result.handled = true;
    if (editor_.Page().InsertType() == 2) {
        editor_.CancelInsert();
        linkDragging_ = false;
    }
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
    return simulationRunning && dynamic_cast<TOscPen*>(&block) != nullptr;
}

ContextMenuState DiagramHandlers::MenuState() const {
    ContextMenuState menu;
    const auto blocks = editor_.SelectedBlocks();
    if (blocks.size() == 1) {
        TCustomDiagramBlock& block = *blocks.back();
        menu.en = true;
        menu.enChecked = block.EN();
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
        menu.linkVisibleChecked = links.back()->TargetArrow != ArrowShape::asNone;
    }
    return menu;
}

template <class T> T* DiagramHandlers::SingleSelected() const {
    const auto blocks = editor_.SelectedBlocks();
    return blocks.size() == 1 ? dynamic_cast<T*>(blocks.front()) : nullptr;
}

void DiagramHandlers::AddInput() {
    if (TGate* gate = SingleSelected<TGate>()) {
        editor_.Edit(*gate, [gate] { gate->AddInput(); });
    }
}

void DiagramHandlers::RemoveInput() {
    if (TGate* gate = SingleSelected<TGate>(); gate != nullptr && gate->Num() > TGate::kMinInputs) {
        editor_.Edit(*gate, [gate] { gate->RemoveInput(); });
    }
}

void DiagramHandlers::SetOutputAction(int actionType) {
    if (TbOUT* output = SingleSelected<TbOUT>()) {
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

} // namespace vexa
