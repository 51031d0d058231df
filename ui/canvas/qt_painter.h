#pragma once

#include "painter.h"

#include <QPainter>

namespace vexa {

// The model's painter on a QPainter: widgets, images, SVG and PDF alike. Fonts are sized in
// points at 96 pixels per inch, the geometry the model's drawings are made for, whatever the
// device's own resolution.
class QtPainter : public Painter {
public:
    explicit QtPainter(QPainter& painter) : painter_(painter) {}

    void Line(PixelPoint from, PixelPoint to) override;
    void Polyline(std::span<const PixelPoint> points) override;
    void Rectangle(const PixelRect& rect) override;
    void Ellipse(const PixelRect& rect) override;
    void Polygon(std::span<const PixelPoint> points) override;
    void Text(PixelPoint at, std::string_view text) override;
    int TextWidth(std::string_view text) override;
    int TextHeight(std::string_view text) override;

    static QColor ToQColor(Color color);
    static QFont ToQFont(const Font& font);

protected:
    // The current font and the text colour on the QPainter, for a text drawn next.
    void PrepareText();

private:
    // The current pen, brush and font reach the QPainter only when they changed.
    void ApplyPen(bool filled);
    void ApplyFont();

    QPainter& painter_;
    Pen appliedPen_{0xFFFFFFFF, -1};
    Brush appliedBrush_{0xFFFFFFFF, false};
    bool brushApplied_ = false;
    Font appliedFont_{"", -1, false, 0};
};

} // namespace vexa
