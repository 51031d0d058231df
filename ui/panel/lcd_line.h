#pragma once

#include "lcd_geometry.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <string>

namespace vexa {

// One line of a dot-matrix character display. It draws its text through the display's own
// character set into an off-screen picture of its size, which a paint copies in one step; the
// picture is drawn again only after a property, the size or the text really changed.
class TLCDLine : public QWidget {
    Q_OBJECT

public:
    static constexpr int kCreationWidth = 156;
    static constexpr int kCreationHeight = 76;

    explicit TLCDLine(QWidget* parent = nullptr);

    int CellSize() const { return cellSize_; }
    void SetCellSize(int value);
    int CellSpace() const { return cellSpace_; }
    void SetCellSpace(int value);
    int FrameSize() const { return frameSize_; }
    void SetFrameSize(int value);
    QColor FrameColor() const { return frameColor_; }
    void SetFrameColor(const QColor& value);
    QColor BoardColor() const { return boardColor_; }
    void SetBoardColor(const QColor& value);
    QColor CellColorOn() const { return cellColorOn_; }
    void SetCellColorOn(const QColor& value);
    QColor CellColorOff() const { return cellColorOff_; }
    void SetCellColorOff(const QColor& value);
    // One byte per character, in the Windows-1251 code page.
    const std::string& Text() const { return text_; }
    void SetText(const std::string& value);
    bool CharSpace() const { return charSpace_; }
    void SetCharSpace(bool value);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);
    LcdFrameStyle FrameStyle() const { return frameStyle_; }
    void SetFrameStyle(LcdFrameStyle value);
    LcdFrameHeight FrameHeight() const { return frameHeight_; }
    void SetFrameHeight(LcdFrameHeight value);
    LcdFrameColorStyle FrameColorStyle() const { return frameColorStyle_; }
    void SetFrameColorStyle(LcdFrameColorStyle value);
    LcdCellShape CellShape() const { return cellShape_; }
    void SetCellShape(LcdCellShape value);

    // The geometry at the control's present size: characters shown, dot columns, margins.
    const LcdLayout& Layout();
    // The off-screen picture, drawn first if something changed since the last drawing.
    const QImage& Picture();
    // How many times the picture has been drawn.
    int RenderCount() const { return renderCount_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    template <class T> void Assign(T& field, const T& value);
    // Works out the geometry and gives the control the size it asks for.
    void Relayout();
    // Lays out again when the size changed since the last layout; a hidden control gets its
    // resize event only when it is shown.
    void EnsureLayout();
    void Render();
    void DrawDot(QPainter& painter, int row, int column, const QColor& color) const;

    int cellSize_ = 4;
    int cellSpace_ = 1;
    int frameSize_ = 8;
    QColor frameColor_;
    QColor boardColor_ = Qt::black;
    QColor cellColorOn_{0, 255, 0};
    QColor cellColorOff_{0, 128, 0};
    std::string text_;
    bool charSpace_ = false;
    bool autoSize_ = false;
    LcdFrameStyle frameStyle_ = LcdFrameStyle::Relief;
    LcdFrameHeight frameHeight_ = LcdFrameHeight::Double;
    LcdFrameColorStyle frameColorStyle_ = LcdFrameColorStyle::stWindows;
    LcdCellShape cellShape_ = LcdCellShape::stSquare;

    LcdLayout layout_;
    QSize laidOutSize_;
    QImage picture_;
    bool stale_ = true;
    int renderCount_ = 0;
};

} // namespace vexa
