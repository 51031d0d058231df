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

// Whether the straight run a-b passes inside r; running along an edge does not count.
inline bool Enters(Point a, Point b, const Rect& r) {
    return (a.X < b.X ? a.X : b.X) < r.Right && (a.X < b.X ? b.X : a.X) > r.Left &&
           (a.Y < b.Y ? a.Y : b.Y) < r.Bottom && (a.Y < b.Y ? b.Y : a.Y) > r.Top;
}

} // namespace vexa
