/*
 * Shared by the computing blocks and the gates: one function fixes what a block allows while
 * simulating, and the other paints the common frame from zoomed offsets.
 */
#include "block_frame.h"

#include "block_drawing.h"

namespace vexa {

void ApplyRunRestrictions(TCustomDiagramBlock& block) {
    // RunMode 1 is simulation; resizing and rotation stay barred in both modes, so leaving
    // simulation only lifts crNoSelect.
    block.Restrictions = crNoResize | crNoRotation | (block.RunMode == 1 ? crNoSelect : 0u);
    if (block.RunMode == 1) {
        block.Selected = false;
    }
}

void DrawBlockFrame(Painter& painter, const PixelRect& rect, int zoom, Color fill,
                    std::string_view title, double titleAt, int orderNumber) {
    painter.SetPen({Colors::Blue, 1});
    painter.SetBrush({fill, true});
    // The pins' stubs lie in the margins left and right of the frame.
    const int frameLeft = rect.left + PercentOf(rect.Width(), 10);
    const int frameRight = rect.left + PercentOf(rect.Width(), 90);
    painter.Rectangle({frameLeft, rect.top, frameRight, rect.bottom});
    const int titleLine = rect.top + Zoomed(20, zoom);
    painter.Line({frameLeft, titleLine}, {frameRight, titleLine});
    painter.SetFont(BlockFont(zoom, true));
    painter.Text({rect.left + PercentOf(rect.Width(), titleAt), rect.top + Zoomed(3, zoom)}, title);
    painter.SetFont(BlockFont(zoom, false));
    // The execution number sits at 80 % of the width, 15 zoomed units above the block.
    painter.Text({rect.left + PercentOf(rect.Width(), 80), rect.top - Zoomed(15, zoom)},
                 OrderText(orderNumber));
}

} // namespace vexa
