#include "application.h"

#include <QPointer>

#include <cstdio>
#include <exception>
#include <utility>

namespace vexa {

namespace {

VexaApplication::ErrorHandler& Handler() {
    static VexaApplication::ErrorHandler handler;
    return handler;
}

VexaApplication::KeyPreview& Preview() {
    static VexaApplication::KeyPreview preview;
    return preview;
}

VexaApplication::InputSeen& Seen() {
    static VexaApplication::InputSeen seen;
    return seen;
}

bool IsInput(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

} // namespace

VexaApplication::VexaApplication(int& argc, char** argv) : QApplication(argc, argv) {}

void VexaApplication::SetErrorHandler(ErrorHandler handler) {
    Handler() = std::move(handler);
}

void VexaApplication::SetKeyPreview(KeyPreview preview) {
    Preview() = std::move(preview);
}

void VexaApplication::SetInputSeen(InputSeen seen) {
    Seen() = std::move(seen);
}

// A key from the keyboard is sent here once, to the control that has the focus, and travels up
// to its window from there: the preview sees it at the start of that journey.
bool VexaApplication::notify(QObject* receiver, QEvent* event) {
    try {
        if (event->type() == QEvent::KeyPress && event->spontaneous() && Preview() &&
            receiver->isWidgetType()) {
            // The preview's command may close the control the key is going to (a page whose
            // function it deletes): then the key ends here.
            const QPointer<QObject> alive(receiver);
            Preview()(*static_cast<QWidget*>(receiver), *static_cast<QKeyEvent*>(event));
            if (!alive) {
                return true;
            }
        }
        const bool input = event->spontaneous() && IsInput(event->type());
        const bool handled = QApplication::notify(receiver, event);
        if (input && Seen()) {
            Seen()();
        }
        return handled;
    } catch (const std::exception& error) {
        Report(error.what());
    } catch (...) {
        Report("Unknown error");
    }
    return false;
}

// An error raised while the handler shows the last one (its message box runs events) is only
// written down, so one fault never stacks message boxes.
void VexaApplication::Report(const std::string& error) {
    static bool reporting = false;
    if (reporting || !Handler()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return;
    }
    reporting = true;
    try {
        Handler()(error);
    } catch (const std::exception& nested) {
        std::fprintf(stderr, "%s\n", nested.what());
    } catch (...) {
        std::fprintf(stderr, "Unknown error\n");
    }
    reporting = false;
}

} // namespace vexa
