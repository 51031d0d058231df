#pragma once

#include "inplace_edit.h"

#include <QLineEdit>

#include <functional>

namespace vexa {

// The one-line editor over a block: it shows the block's editor state where the block's last
// drawing put it. Enter hides it; Escape first restores the text it opened with (when the block
// allows it), then hides it. Hiding or losing the focus ends the edit: the text goes back to the
// block's state and `ended` runs the block's end-of-edit operation.
class InPlaceEditor : public QLineEdit {
public:
    explicit InPlaceEditor(QWidget* parent);

    // `origin` is where the page's origin lies in the parent.
    void Open(InPlaceEdit& state, QPoint origin, std::function<void()> ended);
    bool Editing() const { return state_ != nullptr; }
    // Ends an open edit now (the page is about to change under it).
    void Finish();
    // Drops an open edit without touching its block: the page is gone.
    void Abandon();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    InPlaceEdit* state_ = nullptr;
    QString opened_;
    std::function<void()> ended_;
};

} // namespace vexa
