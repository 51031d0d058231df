#pragma once

#include "canvas_tools.h"
#include "diagram_handlers.h"
#include "page_view.h"

#include <functional>
#include <memory>

namespace vexa {

class InPlaceEditor;

// The diagram canvas of a function tab: the page drawn by the model through the Qt painter
// adapter, with the mouse and the keys turned into the page editor's commands and the editor's
// handlers. The model is the only copy of the geometry; a drag is one small tool object.
class DiagramCanvas : public PageView {
    Q_OBJECT

public:
    // What the canvas asks of the window around it.
    struct Hooks {
        std::function<bool()> simulationRunning;
        // After each mouse release the window shows the memo lines and the context menu.
        std::function<void(const ReleaseResult& result, QPoint globalPosition)> released;
        // A double-click asks for the oscilloscope.
        std::function<void()> showOscilloscope;
        // A message of a block's end of edit.
        std::function<void(const std::string& text)> message;
        // A right click on a block while the simulation runs: the block's run menu (forces).
        std::function<void(TCustomDiagramBlock& block, QPoint globalPosition)> runMenu;
        // A double-click or a typed value wrote a block's address while the simulation runs.
        std::function<void(const TCustomDiagramBlock& block)> blockWritten;
    };

    DiagramCanvas(PageEditor& editor, DiagramHandlers& handlers, Hooks hooks,
                  QWidget* parent = nullptr);
    ~DiagramCanvas() override;

    PageEditor& Editor() const { return editor_; }
    // Page units under a point of the widget, and back.
    Point ToPage(QPointF at) const;
    QPoint ToView(Point at) const;
    const CanvasTool* Tool() const { return tool_.get(); }
    InPlaceEditor& InPlace() const { return *inPlace_; }
    // Ends an open in-place edit, as leaving the editor does.
    void FinishEdit();
    // The size follows the page; then a repaint.
    void Refresh();
    // The page is gone or going: an open edit and a drag are dropped, and no event reaches the
    // page any more.
    void Retire();
    // A retired canvas asks its page nothing, not even its size.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool event(QEvent* event) override;
    void PaintBackground(QPainter& painter, const QRect& area) override;

private:
    void PressLeft(Point at, bool add);
    void OpenInPlaceEditor(TCustomDiagramBlock& block);
    void ShowCursor();
    bool Running() const { return hooks_.simulationRunning(); }

    // First: the in-place editor's making already sends the canvas an event.
    bool retired_ = false;
    // The snap grid shows while editing; a run starting or ending repaints the paper.
    bool gridShown_ = true;
    PageEditor& editor_;
    DiagramHandlers& handlers_;
    Hooks hooks_;
    std::unique_ptr<CanvasTool> tool_;
    InPlaceEditor* inPlace_;
};

} // namespace vexa
