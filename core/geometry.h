#pragma once

namespace vexa {

// A place on the page in canvas units (pixels at zoom 100).
struct Point {
    double X = 0.0;
    double Y = 0.0;
    friend bool operator==(const Point&, const Point&) = default;
};

// A rectangle in canvas units; Right and Bottom lie on its edges.
struct Rect {
    double Left = 0.0;
    double Top = 0.0;
    double Right = 0.0;
    double Bottom = 0.0;

    double Width() const { return Right - Left; }
    double Height() const { return Bottom - Top; }
    bool Contains(Point p) const {
        return p.X >= Left && p.X <= Right && p.Y >= Top && p.Y <= Bottom;
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

} // namespace vexa
