#pragma once

#include "diagram_handlers.h"

#include <QMenu>

#include <functional>

namespace vexa {

// The diagram's context menu: "AND_OR", "OUT", "Timer", "Link Visible" and "EN", enabled and
// checked as the selection allows. Its commands go to the handlers of the active diagram.
class DiagramContextMenu : public QMenu {
public:
    // `target` gives the active diagram's handlers (null when there is none); `changed` runs
    // after a command that may have changed the page.
    DiagramContextMenu(std::function<DiagramHandlers*()> target, std::function<void()> changed,
                       QWidget* parent = nullptr);

    void Show(const ContextMenuState& state);

private:
    QAction* AddCommand(QMenu& menu, const QString& text,
                        const std::function<void(DiagramHandlers&)>& command, bool repaint = true);

    std::function<DiagramHandlers*()> target_;
    std::function<void()> changed_;
    QMenu* andOr_;
    QMenu* out_;
    QMenu* timer_;
    QAction* linkVisible_;
    QAction* en_;
    QAction* routeAll_;
};

} // namespace vexa
