#include "canvas_tools.h"

#include "page_drawing.h"
#include "painter.h"

#include <algorithm>

namespace vexa {

namespace {

QPointF Pixel(Point at, int zoom) {
    return {at.X * zoom / 100.0, at.Y * zoom / 100.0};
}

QPoint PinPoint(const PinRef& pin, int zoom) {
    const PixelPoint p = PinPixel(pin.block->Pins()[static_cast<std::size_t>(pin.pin)],
                                  BlockPixelRect(*pin.block, zoom));
    return {p.x, p.y};
}

} // namespace

MoveTool::MoveTool(PageEditor& editor, Point start) : editor_(editor), start_(start) {
    editor_.BeginMove();
}

void MoveTool::Move(Point at) {
    editor_.MoveTo(at.X - start_.X, at.Y - start_.Y);
}

void MoveTool::Release(Point at) {
    Move(at);
    editor_.EndMove();
}

Rect RubberBandTool::Band() const {
    return {std::min(start_.X, end_.X), std::min(start_.Y, end_.Y), std::max(start_.X, end_.X),
            std::max(start_.Y, end_.Y)};
}

void RubberBandTool::Release(Point at) {
    end_ = at;
    editor_.SelectInside(Band());
}

void RubberBandTool::Paint(QPainter& painter, int zoom) const {
    const Rect band = Band();
    painter.setPen(QPen(Qt::darkGray, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(
        QRectF(Pixel({band.Left, band.Top}, zoom), Pixel({band.Right, band.Bottom}, zoom)));
}

LinkTool::LinkTool(PageEditor& editor, PinRef from, Point start)
    : editor_(editor), from_(from), pointer_(start) {}

void LinkTool::Move(Point at) {
    pointer_ = at;
    target_ = PinNear(editor_.Page(), at);
    if (target_ == from_) {
        target_.reset();
    }
    accepted_ = target_ && editor_.MayLink(from_, *target_);
}

void LinkTool::Release(Point at) {
    Move(at);
    if (accepted_) {
        editor_.FinishLink(from_, *target_);
    }
}

void LinkTool::Paint(QPainter& painter, int zoom) const {
    painter.setPen(QPen(Qt::darkGray, 1, Qt::DashLine));
    painter.drawLine(PinPoint(from_, zoom), Pixel(pointer_, zoom).toPoint());
    if (!target_) {
        return;
    }
    const QPoint p = PinPoint(*target_, zoom);
    constexpr int kMark = 5;
    if (accepted_) {
        painter.setPen(QPen(QColor(0, 160, 0), 2));
        painter.drawRect(p.x() - kMark, p.y() - kMark, 2 * kMark, 2 * kMark);
    } else {
        painter.setPen(QPen(Qt::red, 2));
        painter.drawLine(p.x() - kMark, p.y() - kMark, p.x() + kMark, p.y() + kMark);
        painter.drawLine(p.x() - kMark, p.y() + kMark, p.x() + kMark, p.y() - kMark);
    }
}

} // namespace vexa
