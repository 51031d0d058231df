#pragma once

#include "prompts.h"

#include <QMessageBox>
#include <QString>

#include <filesystem>
#include <memory>
#include <vector>

namespace vexa {

class TFormPropertyPage;

// "Name (*.ext)|*.ext" pairs as the file dialogs of Qt want them: "Name (*.ext)", one filter per
// pair, ";;" between them.
QString QtFileFilter(const std::string& filter);

// The extension of a Qt filter's first pattern: "pdf" of "PDF document (*.pdf)", nothing for
// "All (*)" or "All (*.*)".
QString FilterSuffix(const QString& filter);

// The button that closed a confirmation as the answer the commands expect: anything but Yes and
// No (Escape, the window closed) is Cancel when Cancel was offered, else No.
Prompts::Answer ConfirmAnswer(QMessageBox::StandardButton button, bool withCancel);

// The questions of the designer asked with Qt's message boxes, file dialogs and the function
// property dialog, which is made once here and reused.
class QtPrompts : public Prompts {
public:
    // `parent` is the window the message boxes and file dialogs are centred on.
    explicit QtPrompts(QWidget* parent = nullptr);
    ~QtPrompts() override;

    void Message(const std::string& text) override;
    // The standard error box: an error's own text.
    void ShowError(const std::string& text);
    Answer Confirm(const std::string& text, bool withCancel) override;
    std::optional<std::filesystem::path> OpenFile(const std::string& defaultExtension,
                                                  const std::string& filter) override;
    std::optional<std::filesystem::path>
    SaveFile(const std::string& defaultExtension, const std::string& filter,
             const std::filesystem::path& startFolder) override;
    std::optional<FunctionProperties> EditFunction(const FunctionProperties& current,
                                                   bool newFunction) override;

    TFormPropertyPage& PropertyPage() const { return *propertyPage_; }
    // A folder the file dialogs offer beside their usual places (the examples of an installed
    // copy); one that does not exist when a dialog opens is left out.
    void AddPlace(std::filesystem::path folder) { places_.push_back(std::move(folder)); }

private:
    std::optional<std::filesystem::path> AskFile(bool save, const std::string& defaultExtension,
                                                 const std::string& filter,
                                                 const std::filesystem::path& startFolder = {});

    QWidget* parent_;
    std::unique_ptr<TFormPropertyPage> propertyPage_;
    std::vector<std::filesystem::path> places_;
};

} // namespace vexa
