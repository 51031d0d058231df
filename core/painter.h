#pragma once

#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vexa {

// A colour as 0xRRGGBB.
using Color = std::uint32_t;

namespace Colors {
inline constexpr Color Black = 0x000000;
inline constexpr Color White = 0xFFFFFF;
inline constexpr Color Blue = 0x0000FF;
inline constexpr Color Red = 0xFF0000;
inline constexpr Color Lime = 0x00FF00;
inline constexpr Color Green = 0x008000;
inline constexpr Color Gray = 0x808080;
// The button-face grey of the system palette: the fill of blocks while simulating.
inline constexpr Color ButtonFace = 0xF0F0F0;
} // namespace Colors

// Block fonts are "Arial" at zoom * 8 / 100 points.
inline constexpr const char* kBlockFontFamily = "Arial";

struct Pen {
    Color color = Colors::Black;
    int width = 1;
    friend bool operator==(const Pen&, const Pen&) = default;
};

// A solid fill of one colour, or no fill at all.
struct Brush {
    Color color = Colors::White;
    bool solid = true;
    friend bool operator==(const Brush&, const Brush&) = default;
};

struct Font {
    std::string family = kBlockFontFamily;
    int size = 8; // points
    bool bold = false;
    Color color = Colors::Black;
    friend bool operator==(const Font&, const Font&) = default;
};

// A point and a rectangle in device pixels.
struct PixelPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
};

struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// What blocks and links draw on: a canvas with a current pen, brush and font, in device pixels.
// The designer adapts it to its widget toolkit; tests record the calls.
class Painter {
public:
    virtual ~Painter() = default;

    void SetPen(const Pen& pen) { pen_ = pen; }
    void SetBrush(const Brush& brush) { brush_ = brush; }
    void SetFont(const Font& font) { font_ = font; }
    const Pen& CurrentPen() const { return pen_; }
    const Brush& CurrentBrush() const { return brush_; }
    const Font& CurrentFont() const { return font_; }

    virtual void Line(PixelPoint from, PixelPoint to) = 0;
    virtual void Polyline(std::span<const PixelPoint> points) = 0;
    // Outlined with the pen and filled with the brush; right and bottom are exclusive.
    virtual void Rectangle(const PixelRect& rect) = 0;
    virtual void Ellipse(const PixelRect& rect) = 0;
    virtual void Polygon(std::span<const PixelPoint> points) = 0;
    // Text in the current font with its top left corner at `at`, without background.
    virtual void Text(PixelPoint at, std::string_view text) = 0;
    virtual int TextWidth(std::string_view text) = 0;
    virtual int TextHeight(std::string_view text) = 0;

private:
    Pen pen_;
    Brush brush_;
    Font font_;
};

// `units` canvas units at `zoom` percent, rounded to the nearest pixel (halves to even).
inline int Zoomed(double units, int zoom) {
    return static_cast<int>(std::lrint(units * zoom / 100.0));
}

} // namespace vexa
