/*
 * Shows a TatDiagram page in a widget. The widget paints through a PageRaster that keeps tiles
 * between paints, while Paint and Settle draw the whole page directly through the Qt painter
 * adapter. Page pixel (0, 0) lies at Origin, so widget areas are shifted by it on the way in and
 * out. sizeHint covers the farthest block edge at the page's zoom plus a margin.
 */
#include "page_view.h"

#include "page_drawing.h"
#include "qt_painter.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace vexa {

namespace {

// The execution numbers and labels stand above and left of their blocks: the page starts a
// little inside the view so that blocks at the top and left edges show them.
constexpr int kOrigin = 24;
// Blank space right of and below the farthest block in sizeHint.
constexpr int kMargin = 40;

} // namespace

PageView::PageView(TatDiagram& page, QWidget* parent) : QWidget(parent), page_(page) {
    setAutoFillBackground(false);
}

void PageView::SetSymbolSwitch(bool on) {
    if (on != symbolSwitch_) {
        symbolSwitch_ = on;
        // A symbol switch can change text widths, so the raster measures every block again at the
        // next paint.
        raster_.SettleAll();
    }
    update();
}

QSize PageView::sizeHint() const {
    double right = 0;
    double bottom = 0;
    // With no blocks, right and bottom stay 0, and the size is just the origin inset plus the
    // margin.
    for (std::size_t i = 0; i < page_.BlockCount(); ++i) {
        const Rect bounds = page_.Block(i).Bounds();
        right = std::max(right, bounds.Right);
        bottom = std::max(bottom, bounds.Bottom);
    }
    return {Origin().x() + Zoomed(right, page_.Zoom) + kMargin,
            Origin().y() + Zoomed(bottom, page_.Zoom) + kMargin};
}

QPoint PageView::Origin() const {
    // The inset grows with the zoom but never drops below kOrigin pixels.
    const int inset = std::max(kOrigin, Zoomed(kOrigin, page_.Zoom));
    return {inset, inset};
}

void PageView::Settle() {
    // The pixels are thrown away. Only the effects of one full DrawPage on the page are wanted,
    // which is why Render calls this before reading sizeHint.
    QImage scratch(1, 1, QImage::Format_RGB32);
    QPainter painter(&scratch);
    Paint(painter);
}

QImage PageView::Render() {
    Settle();
    QImage image(sizeHint(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    Paint(painter);
    return image;
}

void PageView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    PaintPage(painter, event->region());
}

void PageView::PaintPage(QPainter& painter, const QRegion& area) {
    painter.save();
    painter.translate(Origin());
    // The region moves to page pixels to match the painter's translation. save and restore keep
    // that translation from outlasting the paint.
    raster_.Paint(painter, page_, symbolSwitch_, area.translated(-Origin()),
                  [this](QPainter& on, const QRect& part) { PaintBackground(on, part); });
    painter.restore();
}

void PageView::PaintBackground(QPainter& painter, const QRect& area) {
    painter.fillRect(area, Qt::white);
}

void PageView::ShowChanges() {
    // Only the visible part is checked, and a hidden widget does nothing. The raster answers in
    // page pixels, shifted back here for update.
    const QRect visible = visibleRegion().boundingRect();
    if (visible.isEmpty()) {
        return;
    }
    const QRegion changed =
        raster_.Changed(page_, symbolSwitch_, visible.translated(-Origin())).translated(Origin());
    if (!changed.isEmpty()) {
        update(changed);
    }
}

bool PageView::Paint(QPainter& painter) {
    // Unlike PaintPage, this leaves the painter translated by Origin. It returns DrawPage's
    // result.
    painter.translate(Origin());
    QtPainter adapter(painter);
    return DrawPage(adapter, page_, symbolSwitch_);
}

} // namespace vexa
