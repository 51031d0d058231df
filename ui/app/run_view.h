#pragma once

#include "designer_session.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <vector>

class QAction;
class QLabel;
class QMainWindow;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QProgressBar;

namespace vexa {

class PageTabs;
class QtPrompts;
class RunControl;
class SymbolGrid;
class ToolWindows;

// The run as the main window shows it: the Online menu's Simulate, Pause and Step, the status
// bar (the mode, the pause, the progress and the active function's comment), the values of the
// symbol grid and the active page repainted at the screen's rate rather than at every scan, the
// oscilloscope started and stopped with the run, the forces counted in the status bar ("3 forced")
// and let go by "Release all", and what the run tells (a refused address, a
// fault, the controller's divergences and rounding notes, a program too big for its memory).
class RunView : public QObject {
    Q_OBJECT

public:
    struct Parts {
        DesignerSession& session;
        RunControl& control;
        PageTabs& tabs;
        SymbolGrid& grid;
        ToolWindows& tools;
        QPlainTextEdit& memo;
        QtPrompts& prompts;
    };

    RunView(Parts parts, QMainWindow& window);

    // The Online menu; Simulate carries the tooltip "Play" for the toolbar.
    QMenu& AddMenu(QMenuBar& bar);
    QString StatusMode() const;

private:
    void Subscribe();
    void StateChanged();
    // What the scans since the last frame changed.
    void ShowFrame();
    void ForcesChanged();

    Parts parts_;
    QLabel* mode_;
    QLabel* paused_;
    QProgressBar* progress_;
    QLabel* comment_;
    QLabel* forced_;
    QAction* simulate_ = nullptr;
    QAction* pause_ = nullptr;
    QAction* step_ = nullptr;
    QAction* releaseAll_ = nullptr;
    QTimer frameTimer_;
    bool scanned_ = false;
    std::vector<Subscription> subscriptions_;
};

} // namespace vexa
