#pragma once

#include "designer_session.h"

class QWidget;

namespace vexa {

class TFormDisplay;
class TFormDisplayStr;
class TFormHW;
class TFormOsc;

// The designer's tool windows, made once with the main window and kept: the oscilloscope over the
// run's buffers, the hardware configurator, the operator panel and the display strings editor.
// Shown from the toolbar, each stays above the others and keeps its place between showings.
class ToolWindows {
public:
    ToolWindows(DesignerSession& session, QWidget* owner);
    // They show the session's tables and buffers: they go before it.
    ~ToolWindows();
    ToolWindows(const ToolWindows&) = delete;
    ToolWindows& operator=(const ToolWindows&) = delete;

    TFormOsc& Oscilloscope() const { return *osc_; }
    TFormHW& HardwareConfigurator() const { return *hardware_; }
    TFormDisplay& Panel() const { return *panel_; }
    TFormDisplayStr& DisplayStrings() const { return *displayStrings_; }

    void ShowOscilloscope();
    void ShowHardwareConfigurator();
    void ShowPanel();
    void ShowDisplayStrings();

private:
    TFormOsc* osc_;
    TFormHW* hardware_;
    TFormDisplay* panel_;
    TFormDisplayStr* displayStrings_;
};

} // namespace vexa
