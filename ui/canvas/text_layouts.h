#pragma once

#include "painter.h"
#include "text.h"

#include <QFont>
#include <QStaticText>

#include <string>
#include <string_view>
#include <vector>

namespace vexa {

// Texts laid out once and drawn again from their layout: a page draws the same names, addresses
// and values again and again, and shaping a text costs more than putting its glyphs down.
class TextLayouts {
public:
    // The layout of `text` in `font` (whose colour does not matter), `qfont` being that font as
    // the painter has it; made at the first asking.
    const QStaticText& Of(const Font& font, const QFont& qfont, std::string_view text);

private:
    using Layouts = TextMap<QStaticText>;
    struct OfFont {
        Font font;
        Layouts layouts;
    };
    // Beyond this many texts (a run that showed ever new values) all are let go and laid out
    // again as they are drawn.
    static constexpr std::size_t kMostTexts = 20000;

    std::vector<OfFont> fonts_;
    std::size_t last_ = 0;
    std::size_t count_ = 0;
};

} // namespace vexa
