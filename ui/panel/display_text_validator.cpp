/*
 * Turns text into one line of code-page characters: each line break is dropped, each character
 * that InCodePage rejects becomes '?', and a cursor position is carried over to the cleaned text.
 */
#include "display_text_validator.h"

#include "text_file.h"

namespace vexa {

namespace {

bool IsLineBreak(char32_t code) {
    return code == '\r' || code == '\n' || code == 0x2028 || code == 0x2029;
}

// The cleaned text, and where a cursor at `position` of the input ends up in it.
QString Clean(const QString& text, int& position) {
    QString cleaned;
    int newPosition = 0;
    int index = 0;
    for (const char32_t code : text.toUcs4()) {
        const int length = QChar::requiresSurrogates(code) ? 2 : 1;
        if (!IsLineBreak(code)) {
            cleaned += InCodePage(code) ? QString::fromUcs4(&code, 1) : QStringLiteral("?");
        }
        index += length;
        // Example: in "a\nb" a cursor at 2 ends up at 1, just after the 'a'.
        if (index <= position) {
            newPosition = static_cast<int>(cleaned.size());
        }
    }
    position = newPosition;
    return cleaned;
}

} // namespace

QString DisplayText(const QString& text) {
    int position = 0;
    return Clean(text, position);
}

QValidator::State DisplayTextValidator::validate(QString& input, int& position) const {
    input = Clean(input, position);
    return Acceptable;
}

} // namespace vexa
