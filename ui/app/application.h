#pragma once

#include <QApplication>

#include <QKeyEvent>
#include <QWidget>

#include <functional>
#include <string>

namespace vexa {

// The designer's application object. An exception that escapes a slot, a timer or an event
// handler ends in one error handler instead of ending the program, and the main window sees
// every key a person presses before the control it goes to.
class VexaApplication : public QApplication {
public:
    using ErrorHandler = std::function<void(const std::string& error)>;
    using KeyPreview = std::function<void(QWidget& receiver, const QKeyEvent& key)>;
    using InputSeen = std::function<void()>;

    VexaApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // The main window installs its handler; without one the error goes to standard error.
    static void SetErrorHandler(ErrorHandler handler);
    // Called once for each key pressed, before the control it is sent to gets it.
    static void SetKeyPreview(KeyPreview preview);
    // Called after each key, click, double-click or wheel turn of the person at the keyboard has
    // been handled, whatever it did.
    static void SetInputSeen(InputSeen seen);

private:
    static void Report(const std::string& error);
};

} // namespace vexa
