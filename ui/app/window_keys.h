#pragma once

#include <functional>

class QKeyEvent;
class QWidget;

namespace vexa {

// The main window's own keys, seen before the focused control wherever the focus is in that
// window: Ctrl+N (Ctrl alone), Ctrl+D (Ctrl alone) and Esc (any modifiers). They act only while
// `enabled` says so, and the key still goes on to the focused control.
class WindowKeys {
public:
    struct Commands {
        std::function<bool()> enabled;
        std::function<void()> newFunction;
        std::function<void()> deleteFunction;
        std::function<void()> cancelInsertion;
    };

    WindowKeys(QWidget& window, Commands commands);
    ~WindowKeys();
    WindowKeys(const WindowKeys&) = delete;
    WindowKeys& operator=(const WindowKeys&) = delete;

private:
    void Preview(QWidget& receiver, const QKeyEvent& key) const;

    QWidget& window_;
    Commands commands_;
};

} // namespace vexa
