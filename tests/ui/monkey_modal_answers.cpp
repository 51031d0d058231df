/*
 * Answers the modal dialogs of a walk by two routes. An application-wide event filter catches each
 * modal window as it shows and, one event-loop turn later, hands it to AnswerNow. A poll every 100
 * ms closes any modal widget that is still the active one a tick later. AnswerNow confirms the
 * file dialog's replace question, else uses the front scripted answer, else falls back to Close.
 * Each scripted answer is used by exactly one dialog.
 */
#include "monkey_modal_answers.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace vexa::test {

ModalAnswers::ModalAnswers(StepLog& log) : log_(log) {
    qApp->installEventFilter(this);
    poll_.callOnTimeout([this] {
        QWidget* open = QApplication::activeModalWidget();
        // The same widget on two ticks in a row means it has stayed open for at least one poll
        // interval.
        if (open != nullptr && open == lastSeen_) {
            Close(*open);
        }
        lastSeen_ = open;
    });
    poll_.start(100);
}

ModalAnswers::~ModalAnswers() {
    qApp->removeEventFilter(this);
}

bool ModalAnswers::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->isWindow() && widget->isModal()) {
            QPointer<QWidget> guard(widget);
            // Deferred so the dialog finishes showing and enters its event loop first; the guard
            // skips a dialog that was destroyed or hidden meanwhile.
            QTimer::singleShot(0, this, [this, guard] {
                if (guard && guard->isVisible()) {
                    AnswerNow(*guard);
                }
            });
        }
    }
    // Returning false lets the show event still reach the widget.
    return false;
}

void ModalAnswers::AnswerNow(QWidget& dialog) {
    if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
        log_.Add("    [message] " + box->text().toStdString());
        // The file dialog's own question about replacing a file.
        if (qobject_cast<QFileDialog*>(box->parentWidget()) != nullptr &&
            box->button(QMessageBox::Yes) != nullptr) {
            box->button(QMessageBox::Yes)->click();
            return;
        }
    }
    if (!script_.empty()) {
        Answer answer = std::move(script_.front());
        script_.pop_front();
        answer(dialog);
        return;
    }
    Close(dialog);
}

void ModalAnswers::Close(QWidget& dialog) {
    if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
        for (auto button : {QMessageBox::Ok, QMessageBox::No}) {
            if (box->button(button) != nullptr) {
                box->button(button)->click();
                return;
            }
        }
    }
    if (auto* modal = qobject_cast<QDialog*>(&dialog)) {
        modal->reject();
    } else {
        dialog.close();
    }
}

} // namespace vexa::test
