/*
 * Draws one line of dot-matrix text into a cached QImage, and each paint copies the damaged
 * rectangle from it. Every setter goes through Assign, which ignores an unchanged value and
 * otherwise recomputes the geometry, marks the picture stale and schedules a repaint. Layout and
 * Picture call EnsureLayout first, so a size change that arrived without a resize event still
 * leads to a new layout, and Render runs only while the picture is stale. Render paints the frame,
 * the board, the optional bevel, every dot unlit, then the lit dots of each character, and finally
 * blanks the spacing columns.
 */
#include "lcd_line.h"

#include "lcd_font.h"

#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>

namespace vexa {

namespace {

QColor ButtonFace() {
    return QGuiApplication::palette().color(QPalette::Button);
}

LcdRgb Rgb(const QColor& color) {
    return {color.red(), color.green(), color.blue()};
}

QRect ToQRect(const LcdRect& rect) {
    return {rect.x, rect.y, rect.width, rect.height};
}

} // namespace

// The paint is opaque because every pixel is copied from the picture, so Qt need not clear the
// background first; the frame colour starts as the palette's button colour.
TLCDLine::TLCDLine(QWidget* parent) : QWidget(parent), frameColor_(ButtonFace()) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(kCreationWidth, kCreationHeight);
    Relayout();
}

// Setting the same value again costs nothing; otherwise the layout is redone before the picture is
// marked stale, so the next render uses the new geometry.
template <class T> void TLCDLine::Assign(T& field, const T& value) {
    if (field == value) {
        return;
    }
    field = value;
    Relayout();
    stale_ = true;
    update();
}

void TLCDLine::SetCellSize(int value) {
    Assign(cellSize_, value);
}
void TLCDLine::SetCellSpace(int value) {
    Assign(cellSpace_, value);
}
void TLCDLine::SetFrameSize(int value) {
    Assign(frameSize_, value);
}
void TLCDLine::SetFrameColor(const QColor& value) {
    Assign(frameColor_, value);
}
void TLCDLine::SetBoardColor(const QColor& value) {
    Assign(boardColor_, value);
}
void TLCDLine::SetCellColorOn(const QColor& value) {
    Assign(cellColorOn_, value);
}
void TLCDLine::SetCellColorOff(const QColor& value) {
    Assign(cellColorOff_, value);
}
void TLCDLine::SetText(const std::string& value) {
    Assign(text_, value);
}
void TLCDLine::SetCharSpace(bool value) {
    Assign(charSpace_, value);
}
void TLCDLine::SetAutoSize(bool value) {
    Assign(autoSize_, value);
}
void TLCDLine::SetFrameStyle(LcdFrameStyle value) {
    Assign(frameStyle_, value);
}
void TLCDLine::SetFrameHeight(LcdFrameHeight value) {
    Assign(frameHeight_, value);
}
void TLCDLine::SetFrameColorStyle(LcdFrameColorStyle value) {
    Assign(frameColorStyle_, value);
}
void TLCDLine::SetCellShape(LcdCellShape value) {
    Assign(cellShape_, value);
}

const LcdLayout& TLCDLine::Layout() {
    EnsureLayout();
    return layout_;
}

const QImage& TLCDLine::Picture() {
    // EnsureLayout comes before the stale check because a changed size sets stale_ itself.
    EnsureLayout();
    if (stale_) {
        Render();
    }
    return picture_;
}

void TLCDLine::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // Only the damaged rectangle is copied, from the same position in the picture.
    painter.drawImage(event->rect(), Picture(), event->rect());
}

void TLCDLine::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    EnsureLayout();
}

void TLCDLine::EnsureLayout() {
    // laidOutSize_ records the size the last layout used, so an unchanged size skips the work.
    if (size() != laidOutSize_) {
        Relayout();
        stale_ = true;
    }
}

// The geometry follows every change rather than waiting for the next paint, so a control that
// has to grow (AutoSize, or too small for one character) already has its size when it is laid
// out or drawn, and the picture is drawn with the geometry of that size.
void TLCDLine::Relayout() {
    const auto compute = [this] {
        return ComputeLcdLayout(
            {width(), height(), cellSize_, cellSpace_, frameSize_, autoSize_, text_.size()});
    };
    layout_ = compute();
    // The layout depends on the width and height it is given, so when it asks for another size the
    // control is resized and the layout is computed again at that size.
    if (layout_.width != width() || layout_.height != height()) {
        resize(layout_.width, layout_.height);
        // A control grown to hold one character shows that character.
        layout_ = compute();
    }
    laidOutSize_ = size();
}

void TLCDLine::Render() {
    // The image is allocated again only when the size changed; the opaque 32-bit format needs no
    // clearing because the fills below cover every pixel.
    if (picture_.size() != size()) {
        picture_ = QImage(size(), QImage::Format_RGB32);
    }
    QPainter painter(&picture_);
    const int w = width();
    const int h = height();
    painter.fillRect(rect(), frameColor_);
    // The board is the frame colour's inside: at 156 by 76 with a frame size of 8, it is 140 by 60
    // at (8, 8).
    painter.fillRect(QRect(frameSize_, frameSize_, w - 2 * frameSize_, h - 2 * frameSize_),
                     boardColor_);
    if (frameStyle_ != LcdFrameStyle::None) {
        const LcdBevelShades shades = ComputeLcdBevelShades(Rgb(frameColor_), Rgb(ButtonFace()),
                                                            frameColorStyle_, frameHeight_);
        for (const LcdBevelStroke& stroke :
             LcdBevelStrokes(w, h, frameSize_, frameStyle_, frameHeight_, shades)) {
            painter.fillRect(ToQRect(stroke.rect),
                             QColor(stroke.color.r, stroke.color.g, stroke.color.b));
        }
    }
    // Every dot position is drawn unlit first, so the characters below only add their lit dots.
    for (int row = 0; row < kLcdGlyphRows; ++row) {
        for (int column = 0; column < layout_.dotColumns; ++column) {
            DrawDot(painter, row, column, cellColorOff_);
        }
    }
    for (std::size_t index = 0; index < text_.size(); ++index) {
        const LcdGlyph& glyph = LcdGlyphOf(text_[index]);
        // Character n starts at dot column n times kLcdCharColumns; characters that start beyond
        // the laid-out columns are not drawn.
        const int first = static_cast<int>(index) * kLcdCharColumns;
        if (first >= layout_.dotColumns) {
            break;
        }
        for (int row = 0; row < kLcdGlyphRows; ++row) {
            // The column bound clips the last character when only part of it fits.
            for (int k = 0; k < kLcdGlyphColumns && first + k < layout_.dotColumns; ++k) {
                if (LcdDotLit(glyph, row, k)) {
                    DrawDot(painter, row, first + k, cellColorOn_);
                }
            }
        }
    }
    if (charSpace_) {
        // With charSpace_, the column after each glyph, every kLcdCharColumns columns, is painted
        // in board colour so that the unlit dots between characters disappear.
        for (int column = kLcdGlyphColumns; column < layout_.dotColumns;
             column += kLcdCharColumns) {
            for (int row = 0; row < kLcdGlyphRows; ++row) {
                DrawDot(painter, row, column, boardColor_);
            }
        }
    }
    stale_ = false;
    ++renderCount_;
}

void TLCDLine::DrawDot(QPainter& painter, int row, int column, const QColor& color) const {
    // Square cells are one rectangle; any other shape is filled as the row runs that
    // LcdRoundDotRows gives for the dot.
    if (cellShape_ == LcdCellShape::stSquare) {
        painter.fillRect(ToQRect(layout_.Dot(row, column)), color);
        return;
    }
    for (const LcdRect& run : LcdRoundDotRows(layout_.Dot(row, column))) {
        painter.fillRect(ToQRect(run), color);
    }
}

} // namespace vexa
