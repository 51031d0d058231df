#pragma once

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <memory>

namespace vexa::test {

// Answers the next modal dialog of type `Dialog` once it is up: `act` clicks or types in it. A
// dialog still open two seconds after the answer, or one that never came, is closed so that a
// wrong answer fails the test instead of hanging it.
template <class Dialog> void AnswerNextModal(std::function<void(Dialog&)> act) {
    auto* poll = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, [poll, tries, act] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr && ++*tries < 200) {
            return;
        }
        poll->deleteLater();
        poll->stop();
        if (dialog == nullptr) {
            return;
        }
        QPointer<QDialog> guard(dialog);
        QTimer::singleShot(2000, [guard] {
            if (guard && guard->isVisible()) {
                guard->reject();
            }
        });
        act(*dialog);
    });
    poll->start(10);
}

// Types `name` into the next file dialog, in `folder`, and accepts it.
inline void AnswerFileDialog(const std::filesystem::path& folder, const QString& name) {
    AnswerNextModal<QFileDialog>([folder, name](QFileDialog& dialog) {
        dialog.setDirectory(QString::fromStdString(folder.string()));
        dialog.findChild<QLineEdit*>("fileNameEdit")->setText(name);
        static_cast<QDialog&>(dialog).accept();
    });
}

} // namespace vexa::test
