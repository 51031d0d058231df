/*
 * A frameless line edit placed over a block. Open copies the block's text in. Finish writes the
 * text back to the InPlaceEdit state, then runs the ended callback. Abandon drops both without
 * writing. A non-null state_ means an edit is open.
 */
#include "inplace_editor.h"

#include "qt_painter.h"

#include <QKeyEvent>

namespace vexa {

InPlaceEditor::InPlaceEditor(QWidget* parent) : QLineEdit(parent) {
    setObjectName("InPlaceEditor");
    setFrame(false);
    hide();
}

void InPlaceEditor::Open(InPlaceEdit& state, QPoint origin, std::function<void()> ended) {
    // Ends any edit still open on another block, writing its text back, before this state replaces
    // it.
    Finish();
    state_ = &state;
    ended_ = std::move(ended);
    opened_ = QString::fromStdString(state.text);
    setFont(QtPainter::ToQFont(state.font));
    // The width is at least 40 pixels, so a block 12 pixels wide still gets a 40-pixel box.
    setGeometry(origin.x() + state.bounds.left, origin.y() + state.bounds.top,
                std::max(state.bounds.Width(), 40), state.bounds.Height());
    setText(opened_);
    if (state.selectAll) {
        selectAll();
    } else {
        end(false);
    }
    show();
    setFocus();
}

void InPlaceEditor::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Finish();
        return;
    case Qt::Key_Escape:
        // When the block does not allow a restore, Escape is swallowed and the edit stays open.
        if (state_->escapeRestores) {
            setText(opened_);
            Finish();
        }
        return;
    default:
        QLineEdit::keyPressEvent(event);
    }
}

void InPlaceEditor::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    Finish();
}

void InPlaceEditor::Abandon() {
    state_ = nullptr;
    ended_ = nullptr;
    hide();
}

void InPlaceEditor::Finish() {
    if (state_ == nullptr) {
        return;
    }
    // state_ is cleared first, so the focus-out that hide and setFocus cause re-enters Finish and
    // returns at once.
    InPlaceEdit* state = std::exchange(state_, nullptr);
    state->text = text().toStdString();
    hide();
    parentWidget()->setFocus();
    // Last: the block's own end of edit may raise an error for the error handler.
    if (const auto ended = std::exchange(ended_, nullptr)) {
        ended();
    }
}

} // namespace vexa
