#pragma once

#include "diagram.h"
#include "page_raster.h"

#include <QWidget>

namespace vexa {

// A function page shown read-only at its zoom: the model draws itself through the Qt painter, so
// the page is the only copy of the geometry. On screen its pixels are kept between paints, and
// after a scan only what looks otherwise is painted again.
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
    // Draws the whole page onto any paint device (a widget, an image, SVG or PDF) at its zoom, its
    // origin at Origin(), without the kept pixels. False when a block fitted itself to its text on
    // the way, so that its links must be drawn again.
    bool Paint(QPainter& painter);
    // Asks for a repaint of just the visible parts that look otherwise than they were painted (a
    // value, a link's colour): after a scan, nothing when nothing shown changed.
    void ShowChanges();
    // Address blocks fit their widths to their texts as they are drawn, which moves their links:
    // a drawing where nothing shows settles the page before a drawing that must be right at once.
    void Settle();

protected:
    void paintEvent(QPaintEvent* event) override;
    // The page over `area` (in the view) through the kept pixels.
    void PaintPage(QPainter& painter, const QRegion& area);
    // What lies under the page in an area of page pixels: white paper.
    virtual void PaintBackground(QPainter& painter, const QRect& area);
    // Before the next paint every block measures its text again, as after an edit.
    void SettleAll() { raster_.SettleAll(); }
    // What lies under the page changed: every kept pixel is painted again.
    void ForgetPixels() { raster_.Clear(); }

private:
    TatDiagram& page_;
    bool symbolSwitch_ = false;
    PageRaster raster_;
};

} // namespace vexa
