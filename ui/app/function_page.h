#pragma once

#include "diagram_canvas.h"

#include <QScrollArea>

#include <memory>

namespace vexa {

// One function's tab: the scrolling canvas with the handlers over the page's editor, which is
// the session's. The canvas fills at least the visible paper, so a click anywhere on it reaches the
// page at every zoom and window size.
class FunctionPage : public QScrollArea {
public:
    FunctionPage(PageEditor& editor, Clipboard& clipboard, DiagramCanvas::Hooks hooks);
    ~FunctionPage() override;

    TatDiagram& Page() const { return editor_.Page(); }
    PageEditor& Editor() const { return editor_; }
    DiagramHandlers& Handlers() const { return *handlers_; }
    DiagramCanvas& Canvas() const { return *canvas_; }

    // The page is gone or going: the tab takes no more input and is deleted once the event that
    // removed it (a key, a click) has finished its journey through the widgets.
    void Retire();

private:
    PageEditor& editor_;
    std::unique_ptr<DiagramHandlers> handlers_;
    DiagramCanvas* canvas_;
};

} // namespace vexa
