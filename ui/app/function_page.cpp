/*
 * Hosts one function's canvas inside a scroll area and owns the handlers the canvas is built on.
 * The destructor and Retire control teardown order.
 */
#include "function_page.h"

namespace vexa {

FunctionPage::FunctionPage(PageEditor& editor, Clipboard& clipboard, DiagramCanvas::Hooks hooks)
    : editor_(editor), handlers_(std::make_unique<DiagramHandlers>(editor_, clipboard)),
      canvas_(new DiagramCanvas(editor_, *handlers_, std::move(hooks))) {
    setWidget(canvas_);
    setWidgetResizable(true);
    setBackgroundRole(QPalette::Base);
}

// The canvas refers to the handlers: it goes first.
FunctionPage::~FunctionPage() {
    // takeWidget detaches the canvas so it can be deleted here, before handlers_ is destroyed with
    // the members.
    delete takeWidget();
}

void FunctionPage::Retire() {
    // Input is cut off at once, while deleteLater defers the deletion until control returns to the
    // event loop.
    canvas_->Retire();
    setEnabled(false);
    hide();
    deleteLater();
}

} // namespace vexa
