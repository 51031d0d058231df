/*
 * Carries out a canvas drag, one tool object per kind, all driven by DiagramCanvas with points in
 * page units. Move and Release turn the pointer into PageEditor calls. Move and Shape count their
 * offsets from the press point and bracket them with Begin and End calls, so the whole drag is one
 * undo step. The band tool only selects on release, and the link tool checks each pin under the
 * pointer against the editor's rules. Area gives the pixel rectangle a step touches at the zoom,
 * and the canvas repaints it before and after each step.
 */
#include "canvas_tools.h"

#include "page_drawing.h"
#include "painter.h"

#include <algorithm>

namespace vexa {

namespace {

QPointF Pixel(Point at, int zoom) {
    // Zoom is a percentage: the page point (250, 100) at zoom 200 lands on pixel (500, 200).
    return {at.X * zoom / 100.0, at.Y * zoom / 100.0};
}

QPoint PinPoint(const PinRef& pin, int zoom) {
    // pin.pin indexes the block's pins, placed within the block's pixel rectangle at this zoom.
    const PixelPoint p = PinPixel(pin.block->Pins()[static_cast<std::size_t>(pin.pin)],
                                  BlockPixelRect(*pin.block, zoom));
    return {p.x, p.y};
}

} // namespace

MoveTool::MoveTool(PageEditor& editor, Point start) : editor_(editor), start_(start) {
    editor_.BeginMove();
}

void MoveTool::Move(Point at) {
    // Always the offset from the press, not from the last step: a press at (10, 10) and a pointer
    // at (30, 25) move the selection by (20, 15) from where it began.
    editor_.MoveTo(at.X - start_.X, at.Y - start_.Y);
}

// The selected blocks with the labels around them, and every link that follows them.
QRect MoveTool::Area(int zoom) const {
    // 60 page units around each block, widened to the zoom, for what is drawn beside it.
    const int reach = Zoomed(60, zoom);
    QRect area;
    for (const TCustomDiagramBlock* block : editor_.SelectedBlocks()) {
        const PixelRect r = BlockPixelRect(*block, zoom);
        area |= QRect(QPoint(r.left, r.top), QPoint(r.right, r.bottom))
                    .adjusted(-reach, -reach, reach, reach);
    }
    const TatDiagram& page = editor_.Page();
    for (std::size_t i = 0; i < page.LinkCount(); ++i) {
        const TDiagramSideLine& link = page.Link(i);
        const TCustomDiagramBlock* source = link.End(LinkSide::Source).Anchor;
        const TCustomDiagramBlock* target = link.End(LinkSide::Target).Anchor;
        if ((source != nullptr && source->Selected) || (target != nullptr && target->Selected)) {
            const PixelRect r = LinkPixelBounds(link, zoom);
            // A link with a selected block at either end moves with it, so its bounds are
            // repainted too, padded by 8 pixels.
            area |= QRect(QPoint(r.left, r.top), QPoint(r.right, r.bottom)).adjusted(-8, -8, 8, 8);
        }
    }
    return area;
}

void MoveTool::Release(Point at) {
    // One last Move to the release point comes before EndMove, so the drop position counts even
    // without a move event there.
    Move(at);
    editor_.EndMove();
}

void ShapeTool::Move(Point at) {
    editor_.ShapeTo(at.X - start_.X, at.Y - start_.Y);
}

void ShapeTool::Release(Point at) {
    Move(at);
    editor_.EndShape();
}

QRect ShapeTool::Area(int zoom) const {
    const TDiagramSideLine* link = editor_.ShapingLink();
    if (link == nullptr) {
        // With no link being shaped there is nothing to repaint.
        return {};
    }
    const PixelRect r = LinkPixelBounds(*link, zoom);
    // The link's own reach plus 4 page units at the zoom.
    const int reach = LinkReach(*link) + Zoomed(4, zoom);
    return QRect(QPoint(r.left, r.top), QPoint(r.right, r.bottom))
        .adjusted(-reach, -reach, reach, reach);
}

Rect RubberBandTool::Band() const {
    // Put in order so a drag up and to the left works: from (50, 40) to (10, 20) the band is (10,
    // 20, 50, 40).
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
        // A pin never links to itself, so the press pin counts as no target.
        target_.reset();
    }
    // Worked out again on every move; Paint and Release both rely on it.
    accepted_ = target_ && editor_.MayLink(from_, *target_);
}

void LinkTool::Release(Point at) {
    Move(at);
    // With no pin or a refused one, the release links nothing.
    if (accepted_) {
        editor_.FinishLink(from_, *target_);
    }
}

QRect RubberBandTool::Area(int zoom) const {
    const Rect band = Band();
    return QRectF(Pixel({band.Left, band.Top}, zoom), Pixel({band.Right, band.Bottom}, zoom))
        .toAlignedRect()
        .adjusted(-2, -2, 2, 2);
}

QRect LinkTool::Area(int zoom) const {
    // Normalized because the pointer may be left of or above the start pin.
    QRect area = QRect(PinPoint(from_, zoom), Pixel(pointer_, zoom).toPoint()).normalized();
    if (target_) {
        // A 1-by-1 rectangle adds the target pin's point, so its mark is repainted as well.
        area |= QRect(PinPoint(*target_, zoom), QSize(1, 1));
    }
    // The 8-pixel margin holds the 5-pixel mark drawn with a 2-pixel pen.
    return area.adjusted(-8, -8, 8, 8);
}

void LinkTool::Paint(QPainter& painter, int zoom) const {
    painter.setPen(QPen(Qt::darkGray, 1, Qt::DashLine));
    painter.drawLine(PinPoint(from_, zoom), Pixel(pointer_, zoom).toPoint());
    if (!target_) {
        return;
    }
    const QPoint p = PinPoint(*target_, zoom);
    // Half the mark's size: the square and the cross are 10 pixels across.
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
