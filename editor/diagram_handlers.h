#pragma once

#include "page_editor.h"

#include <string>
#include <vector>

namespace vexa {

// The keys a focused diagram reacts to; letters by their key, whatever the keyboard layout.
enum class DiagramKey { Delete, Escape, Z, C, V, X, A, Other };

// The editing commands the diagram's keys and the window's Edit menu share.
enum class EditCommand {
    Undo,
    Redo,
    Cut,
    Copy,
    Paste,
    Delete,
    SelectAll,
    BringToFront,
    SendToBack
};

struct KeyModifiers {
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
};

// The system clipboard as the editor sees it: text only. The window puts the text under the
// designer's own format as well.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void SetText(const std::string& text) = 0;
    virtual std::string Text() const = 0;
};

// Which items of the diagram's context menu are enabled and checked.
struct ContextMenuState {
    bool andOr = false;
    bool out = false;
    bool timer = false;
    bool linkVisible = false;
    bool linkVisibleChecked = false;
    bool en = false;
    bool enChecked = false;
    bool routeAll = false;
    friend bool operator==(const ContextMenuState&, const ContextMenuState&) = default;
};

// What a mouse release on the diagram leaves for the window to show.
struct ReleaseResult {
    // False while simulating: the release did nothing at all.
    bool handled = false;
    // The output pane is cleared, then gets these lines.
    std::vector<std::string> memo;
    ContextMenuState menu;
    // The right button was released: open the menu at the pointer.
    bool openMenu = false;
};

// The handlers the editor installs on every diagram, on top of the canvas's own selecting,
// moving and link drawing: its keys, link mode from hovering a pin, the mouse release with the
// context menu and the selected block's hint, double-clicks and the context menu commands.
class DiagramHandlers {
public:
    DiagramHandlers(PageEditor& editor, Clipboard& clipboard)
        : editor_(editor), clipboard_(clipboard) {}

    // A key on the focused diagram. Ignored while simulating.
    void KeyPressed(DiagramKey key, KeyModifiers modifiers, bool simulationRunning);
    // An editing command from a key or the menu; the menu asks no run state. Copy and Cut act
    // only on selected blocks, and links that lost a pin go afterwards. True when the page
    // changed and wants repainting.
    bool Edit(EditCommand command);

    // The pointer rests on a pin with nothing selected and nothing held: a press there starts a
    // link. Leaving the pins without a press ends that again. Nothing of it while simulating.
    void PointerMoved(Point at, bool buttonOrModifierHeld, bool simulationRunning);
    void Pressed();
    // After the canvas has finished its own handling of the release (a link drawn onto a pin).
    ReleaseResult Released(bool rightButton, bool simulationRunning);
    // True between a press and its release in link mode.
    bool LinkDragging() const { return linkDragging_; }

    // The block's own double-click; true when the window should show the oscilloscope.
    bool DoubleClicked(TCustomDiagramBlock& block, bool simulationRunning);

    // The context menu's state for the selection as it is.
    ContextMenuState MenuState() const;
    // The context menu commands. Each recounts the selection and acts only on exactly one
    // selected control of its kind, as one undo step.
    void AddInput();
    void RemoveInput();
    void SetOutputAction(int actionType);
    void SetTimerMode(int mode);
    void ToggleLinkVisible();
    void ToggleEN();
    // Routes every link of the page afresh, shaped by hand or not, as one undo step.
    void RouteAllLinks();

private:
    template <class T> T* SingleSelected() const;

    PageEditor& editor_;
    Clipboard& clipboard_;
    bool linkDragging_ = false;
};

} // namespace vexa
