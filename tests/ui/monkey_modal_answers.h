#pragma once

#include "monkey_steps.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>

namespace vexa::test {

// Answers every modal dialog of a walk as soon as it shows: the next scripted answer when one is
// waiting, otherwise the harmless way out (OK, No, Cancel). A dialog still open at the next poll
// is closed, so no dialog ever blocks the walk.
class ModalAnswers : public QObject {
public:
    using Answer = std::function<void(QWidget& dialog)>;

    explicit ModalAnswers(StepLog& log);
    ~ModalAnswers() override;

    void Script(Answer answer) { script_.push_back(std::move(answer)); }
    void ClearScript() { script_.clear(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AnswerNow(QWidget& dialog);
    static void Close(QWidget& dialog);

    StepLog& log_;
    std::deque<Answer> script_;
    QTimer poll_;
    QPointer<QWidget> lastSeen_;
};

} // namespace vexa::test
