#pragma once

#include "painter.h"

#include <string>

namespace vexa {

// The state of a block's one-line in-place editor. The widget shows it while visible, over the
// place and in the font that the block's last drawing gave it; what an edit means is the block's
// own end-of-edit operation, which reads text and hides the editor.
struct InPlaceEdit {
    bool visible = false;
    std::string text;
    bool selectAll = false;
    // Escape first restores the text the editor opened with, then hides it; a block whose
    // editor ignores Escape clears this.
    bool escapeRestores = true;
    PixelRect bounds;
    Font font;

    void Open(std::string initial, bool selectWholeText) {
        text = std::move(initial);
        selectAll = selectWholeText;
        visible = true;
    }
    // Puts the editor over its block: the block's top left corner, its size at the page's zoom
    // and the block's drawing font.
    void Place(const PixelRect& blockRect, const Font& drawingFont) {
        bounds = blockRect;
        font = drawingFont;
    }
};

} // namespace vexa
