#pragma once

#include <QString>
#include <QValidator>

namespace vexa {

// A display string is one line of Windows-1251 text: line breaks are dropped and a character
// the code page cannot hold shows as '?' at once, the byte it would be saved as.
QString DisplayText(const QString& text);

// Keeps the editor of a display string to DisplayText while typing and pasting.
class DisplayTextValidator : public QValidator {
    Q_OBJECT

public:
    using QValidator::QValidator;

    State validate(QString& input, int& position) const override;
};

} // namespace vexa
