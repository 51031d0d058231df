#include "qt_painter.h"

#include <QFontMetrics>
#include <QPaintEngine>
#include <QPolygon>
#include <QString>

#include <cmath>

namespace vexa {

namespace {

QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QPolygon ToQPolygon(std::span<const PixelPoint> points) {
    QPolygon polygon;
    polygon.reserve(static_cast<qsizetype>(points.size()));
    for (const PixelPoint& p : points) {
        polygon << QPoint(p.x, p.y);
    }
    return polygon;
}

// A rectangle whose right and bottom edges are exclusive, as the model draws them.
QRect Inside(const PixelRect& rect) {
    return QRect(rect.left, rect.top, rect.Width() - 1, rect.Height() - 1);
}

} // namespace

QColor QtPainter::ToQColor(Color color) {
    return QColor(static_cast<int>((color >> 16) & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>(color & 0xFF));
}

QFont QtPainter::ToQFont(const Font& font) {
    QFont result(QString::fromStdString(font.family));
    result.setPixelSize(std::max(1, static_cast<int>(std::lrint(font.size * 96.0 / 72.0))));
    result.setBold(font.bold);
    return result;
}

void QtPainter::ApplyPen(bool filled) {
    if (!(CurrentPen() == appliedPen_)) {
        appliedPen_ = CurrentPen();
        QPen pen(ToQColor(appliedPen_.color));
        pen.setWidth(appliedPen_.width);
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
        painter_.setPen(pen);
    }
    const Brush wanted = filled ? CurrentBrush() : Brush{0, false};
    if (!brushApplied_ || !(wanted == appliedBrush_)) {
        appliedBrush_ = wanted;
        brushApplied_ = true;
        painter_.setBrush(wanted.solid ? QBrush(ToQColor(wanted.color)) : QBrush(Qt::NoBrush));
    }
}

void QtPainter::ApplyFont() {
    if (!(CurrentFont() == appliedFont_)) {
        appliedFont_ = CurrentFont();
        painter_.setFont(ToQFont(appliedFont_));
    }
}

void QtPainter::Line(PixelPoint from, PixelPoint to) {
    ApplyPen(false);
    painter_.drawLine(from.x, from.y, to.x, to.y);
}

void QtPainter::Polyline(std::span<const PixelPoint> points) {
    ApplyPen(false);
    painter_.drawPolyline(ToQPolygon(points));
}

// On pixels, the fill and four square-capped lines give exactly the pixels of drawRect, also
// where the device cuts the rectangle: a stroked rectangle that starts outside the device loses
// its last corner, which a page painted in tiles would show at the tiles' edges. Vector devices
// (SVG, PDF) keep the one rectangle.
void QtPainter::Rectangle(const PixelRect& rect) {
    ApplyPen(true);
    const QRect inside = Inside(rect);
    if (painter_.paintEngine()->type() != QPaintEngine::Raster) {
        painter_.drawRect(inside);
        return;
    }
    const int left = inside.left();
    const int top = inside.top();
    const int right = left + inside.width();
    const int bottom = top + inside.height();
    painter_.fillRect(QRect(QPoint(left, top), QPoint(right, bottom)), painter_.brush());
    QPen pen = painter_.pen();
    pen.setCapStyle(Qt::SquareCap);
    painter_.setPen(pen);
    painter_.drawLine(left, top, right, top);
    painter_.drawLine(right, top, right, bottom);
    painter_.drawLine(right, bottom, left, bottom);
    painter_.drawLine(left, bottom, left, top);
    pen.setCapStyle(Qt::FlatCap);
    painter_.setPen(pen);
}

void QtPainter::Ellipse(const PixelRect& rect) {
    ApplyPen(true);
    painter_.drawEllipse(Inside(rect));
}

void QtPainter::Polygon(std::span<const PixelPoint> points) {
    ApplyPen(true);
    painter_.drawPolygon(ToQPolygon(points));
}

// The model gives the text's top left corner; Qt draws on the base line.
void QtPainter::PrepareText() {
    ApplyFont();
    painter_.setPen(ToQColor(CurrentFont().color));
    appliedPen_ = Pen{0xFFFFFFFF, -1}; // the next line or shape sets its pen again
}

void QtPainter::Text(PixelPoint at, std::string_view text) {
    PrepareText();
    painter_.drawText(QPoint(at.x, at.y + painter_.fontMetrics().ascent()), ToQString(text));
}

int QtPainter::TextWidth(std::string_view text) {
    ApplyFont();
    return painter_.fontMetrics().horizontalAdvance(ToQString(text));
}

int QtPainter::TextHeight(std::string_view) {
    ApplyFont();
    return painter_.fontMetrics().height();
}

} // namespace vexa
