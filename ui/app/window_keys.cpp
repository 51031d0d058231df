/*
 * Hands the application a key preview for as long as this object lives and clears it on
 * destruction. Preview ignores keys meant for other windows and does nothing while `enabled` is
 * false; otherwise it maps Esc, Ctrl+N and Ctrl+D onto the commands.
 */
#include "window_keys.h"

#include "application.h"

#include <QKeyEvent>
#include <QWidget>

namespace vexa {

WindowKeys::WindowKeys(QWidget& window, Commands commands)
    : window_(window), commands_(std::move(commands)) {
    VexaApplication::SetKeyPreview(
        [this](QWidget& receiver, const QKeyEvent& key) { Preview(receiver, key); });
}

WindowKeys::~WindowKeys() {
    // Cleared so the application never calls the lambda after `this` is gone.
    VexaApplication::SetKeyPreview(nullptr);
}

void WindowKeys::Preview(QWidget& receiver, const QKeyEvent& key) const {
    if (receiver.window() != &window_ || !commands_.enabled()) {
        return;
    }
    const Qt::KeyboardModifiers modifiers =
        key.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    if (key.key() == Qt::Key_Escape) {
        commands_.cancelInsertion();
    } else if (modifiers == Qt::ControlModifier && key.key() == Qt::Key_N) {
        commands_.newFunction();
    } else if (modifiers == Qt::ControlModifier && key.key() == Qt::Key_D) {
        commands_.deleteFunction();
    }
}

} // namespace vexa
