/*
 * Keeps prepared QStaticText layouts grouped by font (family, size and bold only) and then by
 * text, so a repeated text is drawn without being shaped again. The font groups are searched in
 * order, starting with the group used last.
 */
#include "text_layouts.h"

#include <QString>
#include <QTransform>

namespace vexa {

const QStaticText& TextLayouts::Of(const Font& font, const QFont& qfont, std::string_view text) {
    const auto sameFont = [&](const OfFont& kept) {
        return kept.font.family == font.family && kept.font.size == font.size &&
               kept.font.bold == font.bold;
    };
    // The font asked for last first: a drawing asks in runs of one font.
    if (last_ >= fonts_.size() || !sameFont(fonts_[last_])) {
        // On a miss the whole list is searched; a font not seen before gets an empty group at the
        // end, which last_ then points at.
        last_ = 0;
        while (last_ < fonts_.size() && !sameFont(fonts_[last_])) {
            ++last_;
        }
        if (last_ == fonts_.size()) {
            fonts_.push_back({font, {}});
        }
    }
    Layouts& layouts = fonts_[last_].layouts;
    if (const auto found = layouts.find(text); found != layouts.end()) {
        return found->second;
    }
    // At the limit every font's layouts are dropped, not only this font's; the font groups
    // themselves stay, so last_ and `layouts` still refer to live entries.
    if (count_ >= kMostTexts) {
        for (OfFont& kept : fonts_) {
            kept.layouts.clear();
        }
        count_ = 0;
    }
    QStaticText layout(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    layout.setTextFormat(Qt::PlainText);
    layout.prepare(QTransform(), qfont);
    ++count_;
    return layouts.emplace(std::string(text), std::move(layout)).first->second;
}

} // namespace vexa
