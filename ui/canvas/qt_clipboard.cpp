/*
 * Offers the diagram text in two formats at once, the designer's own type and UTF-8 plain text; a
 * paste returns an empty string when the clipboard has no data.
 */
#include "qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace vexa {

void QtClipboard::SetText(const std::string& text) {
    const QByteArray bytes = QByteArray::fromStdString(text);
    // setMimeData hands this QMimeData to the clipboard, which owns it from then on, so it is not
    // deleted here.
    auto* data = new QMimeData;
    data->setData(kMimeType, bytes);
    data->setText(QString::fromUtf8(bytes));
    QGuiApplication::clipboard()->setMimeData(data);
}

std::string QtClipboard::Text() const {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data == nullptr) {
        return {};
    }
    if (data->hasFormat(kMimeType)) {
        return data->data(kMimeType).toStdString();
    }
    return data->text().toStdString();
}

} // namespace vexa
