/*
 * Builds the diagram's popup menu once and, before each showing, enables and checks its entries
 * from a ContextMenuState. Each command is a lambda over DiagramHandlers that runs only when
 * target_ returns handlers, then calls changed_ unless it was added with repaint false.
 */
#include "diagram_context_menu.h"

namespace vexa {

DiagramContextMenu::DiagramContextMenu(std::function<DiagramHandlers*()> target,
                                       std::function<void()> changed, QWidget* parent)
    : QMenu(parent), target_(std::move(target)), changed_(std::move(changed)) {
    setObjectName("PopupMenu1");
    andOr_ = addMenu("AND_OR");
    AddCommand(*andOr_, "Add", [](DiagramHandlers& handlers) { handlers.AddInput(); });
    AddCommand(*andOr_, "Remove", [](DiagramHandlers& handlers) { handlers.RemoveInput(); });
    out_ = addMenu("OUT");
    const char* actions[] = {"=", "S", "R"};
    // Each entry passes its index to SetOutputAction: "=" sends 0, "S" 1, "R" 2.
    for (int action = 0; action < 3; ++action) {
        AddCommand(*out_, actions[action],
                   [action](DiagramHandlers& handlers) { handlers.SetOutputAction(action); });
    }
    timer_ = addMenu("Timer");
    const char* modes[] = {"SP", "SE", "SD", "SF"};
    // The timer modes go by index too: "SP" sends 0 and "SF" sends 3.
    for (int mode = 0; mode < 4; ++mode) {
        AddCommand(*timer_, modes[mode],
                   [mode](DiagramHandlers& handlers) { handlers.SetTimerMode(mode); });
    }
    // Added with repaint false, so toggling link visibility does not call changed_.
    linkVisible_ = AddCommand(
        *this, "Link Visible", [](DiagramHandlers& handlers) { handlers.ToggleLinkVisible(); },
        false);
    en_ = AddCommand(*this, "EN", [](DiagramHandlers& handlers) { handlers.ToggleEN(); });
    addSeparator();
    routeAll_ = AddCommand(*this, "Route all links",
                           [](DiagramHandlers& handlers) { handlers.RouteAllLinks(); });
    linkVisible_->setCheckable(true);
    en_->setCheckable(true);
}

QAction* DiagramContextMenu::AddCommand(QMenu& menu, const QString& text,
                                        const std::function<void(DiagramHandlers&)>& command,
                                        bool repaint) {
    // The command is captured by value because the reference argument is gone once AddCommand
    // returns. target_ is asked when the action fires, so the command reaches whichever diagram is
    // active then, and nothing runs when there is none.
    return menu.addAction(text, [this, command, repaint] {
        if (DiagramHandlers* handlers = target_()) {
            command(*handlers);
            if (repaint) {
                changed_();
            }
        }
    });
}

void DiagramContextMenu::Show(const ContextMenuState& state) {
    // A submenu is disabled through its menuAction, which greys out the whole submenu entry.
    andOr_->menuAction()->setEnabled(state.andOr);
    out_->menuAction()->setEnabled(state.out);
    timer_->menuAction()->setEnabled(state.timer);
    linkVisible_->setEnabled(state.linkVisible);
    linkVisible_->setChecked(state.linkVisibleChecked);
    en_->setEnabled(state.en);
    en_->setChecked(state.enChecked);
    routeAll_->setEnabled(state.routeAll);
}

} // namespace vexa
