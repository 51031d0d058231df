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
constexpr int kMargin = 40;

} // namespace

PageView::PageView(TatDiagram& page, QWidget* parent) : QWidget(parent), page_(page) {
    setAutoFillBackground(false);
}

void PageView::SetSymbolSwitch(bool on) {
    symbolSwitch_ = on;
    update();
}

QSize PageView::sizeHint() const {
    double right = 0;
    double bottom = 0;
    for (std::size_t i = 0; i < page_.BlockCount(); ++i) {
        const Rect bounds = page_.Block(i).Bounds();
        right = std::max(right, bounds.Right);
        bottom = std::max(bottom, bounds.Bottom);
    }
    return {Origin().x() + Zoomed(right, page_.Zoom) + kMargin,
            Origin().y() + Zoomed(bottom, page_.Zoom) + kMargin};
}

QPoint PageView::Origin() const {
    const int inset = std::max(kOrigin, Zoomed(kOrigin, page_.Zoom));
    return {inset, inset};
}

void PageView::Settle() {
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

void PageView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!Paint(painter)) {
        update();
    }
}

bool PageView::Paint(QPainter& painter, const QRect* area) {
    painter.translate(Origin());
    QtPainter adapter(painter);
    if (area == nullptr) {
        return DrawPage(adapter, page_, symbolSwitch_);
    }
    const QRect onPage = area->translated(-Origin());
    const PixelRect pixels{onPage.left(), onPage.top(), onPage.right() + 1, onPage.bottom() + 1};
    return DrawPage(adapter, page_, symbolSwitch_, &pixels);
}

} // namespace vexa
