/*
 * Two Painter implementations for tests that share one set of fixed text metrics. RecordingPainter
 * turns each drawing call into a text line built from the pen, brush and font the base Painter
 * holds at that moment, so a test sees whatever state the caller set before the call. Tests read
 * `calls` directly or filter it by prefix with Only. NullPainter keeps only the measuring, so
 * layout code runs without any drawing cost.
 */
#pragma once

#include "painter.h"

#include <cstdio>
#include <string>
#include <vector>

namespace vexa::test {

// Records every drawing call as one line of text with the pen, brush or font it used, and
// measures text with fixed metrics: each character is 3/4 of the font size wide (6 pixels at
// 8 points) and a line is twice the font size high.
class RecordingPainter : public Painter {
public:
    // Appended in drawing order and never cleared by the class, so drawing twice with one painter
    // records both passes.
    std::vector<std::string> calls;

    void Line(PixelPoint from, PixelPoint to) override {
        calls.push_back("line " + P(from) + "-" + P(to) + " " + PenText());
    }
    void Polyline(std::span<const PixelPoint> points) override {
        std::string line = "polyline";
        for (PixelPoint p : points) {
            line += " " + P(p);
        }
        calls.push_back(line + " " + PenText());
    }
    void Rectangle(const PixelRect& r) override {
        calls.push_back("rect " + R(r) + " " + PenText() + " " + BrushText());
    }
    void Ellipse(const PixelRect& r) override {
        calls.push_back("ellipse " + R(r) + " " + PenText() + " " + BrushText());
    }
    void Polygon(std::span<const PixelPoint> points) override {
        std::string line = "polygon";
        for (PixelPoint p : points) {
            line += " " + P(p);
        }
        calls.push_back(line + " " + PenText() + " " + BrushText());
    }
    void Text(PixelPoint at, std::string_view text) override {
        const Font& f = CurrentFont();
        // The text line also carries the font family, size, bold flag and colour, so a change of
        // font shows up in a comparison even when the text is the same.
        calls.push_back("text " + P(at) + " '" + std::string(text) + "' " + f.family + " " +
                        std::to_string(f.size) + (f.bold ? " bold " : " ") + Hex(f.color));
    }
    int TextWidth(std::string_view text) override {
        // Counts characters, not bytes. "Пуск" is 8 bytes in UTF-8 but 4 characters, so at size 8
        // it is 4*8*3/4 = 24 wide. Integer division truncates: one character at size 9 gives 27/4
        // = 6.
        return Characters(text) * CurrentFont().size * 3 / 4;
    }
    int TextHeight(std::string_view) override { return CurrentFont().size * 2; }

    // The recorded calls that start with `prefix`.
    std::vector<std::string> Only(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const std::string& call : calls) {
            // rfind at position 0 is a starts-with test, so an empty prefix matches every call.
            if (call.rfind(prefix, 0) == 0) {
                found.push_back(call);
            }
        }
        return found;
    }

    static std::string Hex(Color color) {
        char text[8];
        // Six zero-padded uppercase hex digits, e.g. 0x00FF00 gives "00FF00".
        std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(color));
        return text;
    }

private:
    static int Characters(std::string_view text) {
        int count = 0;
        for (char c : text) {
            // Skips UTF-8 continuation bytes (10xxxxxx), so each code point counts exactly once.
            count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
        }
        return count;
    }
    static std::string P(PixelPoint p) { return std::to_string(p.x) + "," + std::to_string(p.y); }
    static std::string R(const PixelRect& r) {
        return P({r.left, r.top}) + "-" + P({r.right, r.bottom});
    }
    std::string PenText() const {
        return "pen " + Hex(CurrentPen().color) + "/" + std::to_string(CurrentPen().width);
    }
    std::string BrushText() const {
        // A brush that is not solid is recorded as "brush none", whatever colour it holds.
        return CurrentBrush().solid ? "brush " + Hex(CurrentBrush().color) : "brush none";
    }
};

// Draws nothing; measures like the recording painter. For benchmarks.
class NullPainter : public Painter {
public:
    void Line(PixelPoint, PixelPoint) override {}
    void Polyline(std::span<const PixelPoint>) override {}
    void Rectangle(const PixelRect&) override {}
    void Ellipse(const PixelRect&) override {}
    void Polygon(std::span<const PixelPoint>) override {}
    void Text(PixelPoint, std::string_view) override {}
    int TextWidth(std::string_view text) override {
        // Counts bytes, so it matches RecordingPainter's width only for ASCII text.
        return static_cast<int>(text.size()) * CurrentFont().size * 3 / 4;
    }
    int TextHeight(std::string_view) override { return CurrentFont().size * 2; }
};

} // namespace vexa::test
