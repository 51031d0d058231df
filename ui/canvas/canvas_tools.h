#pragma once

#include "hit_test.h"
#include "page_editor.h"

#include <QPainter>

namespace vexa {

class DiagramCanvas;

// What a drag on the canvas does between the press and the release: one small object per mode.
// Pressing with nothing to drag (placing a block, a click on a link) needs no tool.
class CanvasTool {
public:
    virtual ~CanvasTool() = default;
    // The pointer moved to `at` (page units) with the button held.
    virtual void Move(Point at) = 0;
    // The button went up at `at`; the tool ends after it.
    virtual void Release(Point at) = 0;
    // What the drag shows over the page, in the page's pixels at its zoom.
    virtual void Paint(QPainter& painter, int zoom) const = 0;
    // The part of the page (pixels at the zoom) that the drag's present step draws or moves:
    // a step repaints what this was before and after it.
    virtual QRect Area(int zoom) const = 0;
};

// Drags the selection on the grid; one undo step however far it goes.
class MoveTool : public CanvasTool {
public:
    MoveTool(PageEditor& editor, Point start);
    void Move(Point at) override;
    void Release(Point at) override;
    void Paint(QPainter&, int) const override {}
    QRect Area(int zoom) const override;

private:
    PageEditor& editor_;
    Point start_;
};

// Drags a run of a link's route across itself on the grid; one undo step.
class ShapeTool : public CanvasTool {
public:
    ShapeTool(PageEditor& editor, Point start) : editor_(editor), start_(start) {}
    void Move(Point at) override;
    void Release(Point at) override;
    void Paint(QPainter&, int) const override {}
    QRect Area(int zoom) const override;

private:
    PageEditor& editor_;
    Point start_;
};

// Draws a band; what lies wholly inside it joins the selection.
class RubberBandTool : public CanvasTool {
public:
    RubberBandTool(PageEditor& editor, Point start) : editor_(editor), start_(start), end_(start) {}
    void Move(Point at) override { end_ = at; }
    void Release(Point at) override;
    void Paint(QPainter& painter, int zoom) const override;
    QRect Area(int zoom) const override;
    Rect Band() const;

private:
    PageEditor& editor_;
    Point start_;
    Point end_;
};

// Draws a link from a pin: while dragging, the pin under the pointer shows whether the rules
// accept it (a green square) or refuse it (a red cross); the release on an accepted pin links.
class LinkTool : public CanvasTool {
public:
    LinkTool(PageEditor& editor, PinRef from, Point start);
    void Move(Point at) override;
    void Release(Point at) override;
    void Paint(QPainter& painter, int zoom) const override;
    QRect Area(int zoom) const override;

    // The pin under the pointer and whether it would be accepted.
    const std::optional<PinRef>& Target() const { return target_; }
    bool Accepted() const { return accepted_; }

private:
    PageEditor& editor_;
    PinRef from_;
    Point pointer_;
    std::optional<PinRef> target_;
    bool accepted_ = false;
};

} // namespace vexa
