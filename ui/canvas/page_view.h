#pragma once

#include "diagram.h"

#include <QWidget>

namespace vexa {

// A function page shown read-only at its zoom: the model draws itself through the Qt painter, so
// the page is the only copy of the geometry.
class PageView : public QWidget {
    Q_OBJECT

public:
    explicit PageView(TatDiagram& page, QWidget* parent = nullptr);

    TatDiagram& Page() const { return page_; }
    // Input and output blocks show symbols instead of addresses.
    void SetSymbolSwitch(bool on);
    // The page's extent at its zoom, with a margin: what a scroll area shows.
    QSize sizeHint() const override;

    // Where the page's origin lies in the view: far enough in for the labels above the blocks
    // at the top edge, which grow with the zoom.
    QPoint Origin() const;
    // The page drawn into an image of its own size, as a screenshot or an export takes it.
    QImage Render();
    // Draws the page onto any paint device (a widget, an image, SVG or PDF) at its zoom, its
    // origin at Origin(); with `area` (in the view) only what reaches into it. False when a block
    // fitted itself to its text on the way, so that its links must be drawn again.
    bool Paint(QPainter& painter, const QRect* area = nullptr);
    // Address blocks fit their widths to their texts as they are drawn, which moves their links:
    // a drawing where nothing shows settles the page before a drawing that must be right at once.
    void Settle();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TatDiagram& page_;
    bool symbolSwitch_ = false;
};

} // namespace vexa
