/*
 * Answers the designer's Prompts questions with Qt dialogs. Message, ShowError and Confirm each
 * run a modal QMessageBox centred on parent_, and Confirm turns the closing button into an answer
 * through ConfirmAnswer. OpenFile and SaveFile both go through AskFile. AskFile converts the
 * pipe-separated filter with QtFileFilter, adds the existing folders of places_ to the sidebar,
 * and keeps the default suffix in step with the chosen filter through FilterSuffix. EditFunction
 * refills the single property dialog on every call.
 */
#include "qt_prompts.h"

#include "function_property_dialog.h"
#include "project.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

namespace vexa {

// A name that already carries parentheses is kept as it is and its pattern part is ignored.
// Otherwise "Text|*.txt;*.log" becomes "Text (*.txt *.log)". The loop reads whole pairs only, so a
// trailing name without patterns is dropped, and an empty filter yields an empty string.
QString QtFileFilter(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split('|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& name = parts[i];
        if (name.endsWith(')') && name.contains('(')) {
            filters.append(name);
        } else {
            // Qt reads the patterns from the parentheses, separated by spaces.
            QString patterns = parts[i + 1];
            filters.append(name + " (" + patterns.replace(';', ' ') + ")");
        }
    }
    return filters.join(";;");
}

QString FilterSuffix(const QString& filter) {
    // Only the first "(*.word" is matched: "Images (*.png *.bmp)" gives "png".
    static const QRegularExpression pattern(R"(\(\*\.(\w+))");
    const QRegularExpressionMatch match = pattern.match(filter);
    return match.hasMatch() ? match.captured(1) : QString();
}

Prompts::Answer ConfirmAnswer(QMessageBox::StandardButton button, bool withCancel) {
    switch (button) {
    case QMessageBox::Yes:
        return Prompts::Answer::Yes;
    case QMessageBox::No:
        return Prompts::Answer::No;
    default:
        return withCancel ? Prompts::Answer::Cancel : Prompts::Answer::No;
    }
}

QtPrompts::QtPrompts(QWidget* parent)
    : parent_(parent), propertyPage_(std::make_unique<TFormPropertyPage>()) {}

QtPrompts::~QtPrompts() = default;

void QtPrompts::Message(const std::string& text) {
    QMessageBox box(QMessageBox::NoIcon, kApplicationTitle, QString::fromStdString(text),
                    QMessageBox::Ok, parent_);
    box.exec();
}

void QtPrompts::ShowError(const std::string& text) {
    QMessageBox box(QMessageBox::Critical, kApplicationTitle, QString::fromStdString(text),
                    QMessageBox::Ok, parent_);
    box.exec();
}

Prompts::Answer QtPrompts::Confirm(const std::string& text, bool withCancel) {
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    if (withCancel) {
        buttons |= QMessageBox::Cancel;
    }
    QMessageBox box(QMessageBox::Question, kApplicationTitle, QString::fromStdString(text), buttons,
                    parent_);
    // exec returns the clicked standard button, or another value when the box is closed, which
    // ConfirmAnswer maps to No or Cancel.
    return ConfirmAnswer(static_cast<QMessageBox::StandardButton>(box.exec()), withCancel);
}

std::optional<std::filesystem::path> QtPrompts::OpenFile(const std::string& defaultExtension,
                                                         const std::string& filter) {
    return AskFile(false, defaultExtension, filter);
}

std::optional<std::filesystem::path> QtPrompts::SaveFile(const std::string& defaultExtension,
                                                         const std::string& filter,
                                                         const std::filesystem::path& startFolder) {
    return AskFile(true, defaultExtension, filter, startFolder);
}

std::optional<std::filesystem::path> QtPrompts::AskFile(bool save,
                                                        const std::string& defaultExtension,
                                                        const std::string& filter,
                                                        const std::filesystem::path& startFolder) {
    QFileDialog dialog(parent_);
    // OpenFile passes no folder, so an open dialog starts where Qt chooses.
    if (!startFolder.empty()) {
        dialog.setDirectory(QString::fromStdU16String(startFolder.u16string()));
    }
    // Qt's own sidebar places are kept and the extra ones are appended. The error_code form of
    // is_directory does not throw, so a missing or unreadable folder is just skipped, checked anew
    // at each dialog.
    QList<QUrl> sidebar = dialog.sidebarUrls();
    for (const std::filesystem::path& place : places_) {
        std::error_code error;
        if (std::filesystem::is_directory(place, error)) {
            sidebar.append(QUrl::fromLocalFile(QString::fromStdU16String(place.u16string())));
        }
    }
    dialog.setSidebarUrls(sidebar);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // An open dialog accepts only existing files; a save dialog accepts new names.
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilter(QtFileFilter(filter));
    // ".prg" and "prg" both become "prg", the form setDefaultSuffix takes.
    QString suffix = QString::fromStdString(defaultExtension);
    if (suffix.startsWith('.')) {
        suffix.remove(0, 1);
    }
    // Added to a name typed without an extension; saving over a file asks first.
    dialog.setDefaultSuffix(suffix);
    // A filter chosen in the dialog brings its own extension.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog](const QString& chosen) {
                         if (const QString extension = FilterSuffix(chosen); !extension.isEmpty()) {
                             dialog.setDefaultSuffix(extension);
                         }
                     });
    // A cancelled dialog or an empty selection gives nullopt; otherwise only the first selected
    // file is returned.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    // The UTF-16 conversion keeps non-ASCII file names intact.
    return std::filesystem::path(dialog.selectedFiles().first().toStdU16String());
}

std::optional<FunctionProperties> QtPrompts::EditFunction(const FunctionProperties& current,
                                                          bool newFunction) {
    // The same dialog serves every call, so each field shown is set here first.
    TFormPropertyPage& page = *propertyPage_;
    page.EditName()->setText(newFunction ? QString() : QString::fromStdString(current.name));
    // Only a new function's name can be typed; an existing function keeps its name.
    page.EditName()->setEnabled(newFunction);
    page.EditComment()->setText(newFunction ? QString() : QString::fromStdString(current.comment));
    // The event is set only for an existing function; for a new one the combo keeps the choice it
    // last showed.
    if (!newFunction) {
        page.ComboBoxEvent()->setCurrentIndex(current.event);
    }
    if (page.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return FunctionProperties{page.EditName()->text().toStdString(),
                              page.EditComment()->text().toStdString(), page.EventIndex()};
}

} // namespace vexa
