/*
 * Builds the four tool windows once, each a child of the owner, and deletes them itself in the
 * destructor. Each Show method first makes its window stay above the others and then shows it. The
 * oscilloscope is shown and raised directly; the other three show themselves through their own
 * ShowOnTop.
 */
#include "tool_windows.h"

#include "display_strings_window.h"
#include "hardware_window.h"
#include "oscilloscope_window.h"
#include "panel_window.h"

namespace vexa {

namespace {

void KeepOnTop(QWidget& window) {
    // Qt hides a visible window when its flags change, so the flag is set only once, the first
    // time the window is shown.
    if (!window.windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
        window.setWindowFlag(Qt::WindowStaysOnTopHint);
    }
}

} // namespace

ToolWindows::ToolWindows(DesignerSession& session, QWidget* owner) {
    Workbench& bench = session.Bench();
    osc_ = new TFormOsc(session.Run().Oscilloscope(), session.Run().Trace(),
                        &session.Run().Engine(), owner);
    hardware_ = new TFormHW(bench.hardware, bench.programFolder, owner);
    panel_ = new TFormDisplay(bench.panel, session.Run(), owner);
    displayStrings_ = new TFormDisplayStr(bench.panel, owner);
}

ToolWindows::~ToolWindows() {
    delete osc_;
    delete hardware_;
    delete panel_;
    delete displayStrings_;
}

void ToolWindows::ShowOscilloscope() {
    KeepOnTop(*osc_);
    osc_->show();
    osc_->raise();
}

void ToolWindows::ShowHardwareConfigurator() {
    KeepOnTop(*hardware_);
    hardware_->ShowOnTop();
}

void ToolWindows::ShowPanel() {
    KeepOnTop(*panel_);
    panel_->ShowOnTop();
}

void ToolWindows::ShowDisplayStrings() {
    KeepOnTop(*displayStrings_);
    displayStrings_->ShowOnTop();
}

} // namespace vexa
