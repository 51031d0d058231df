#pragma once

#include "scan_engine.h"
#include "virtual_time.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace vexa {

// Runs the scan engine from the GUI thread through the same virtual-time driver as the
// command-line tool: while running, the virtual clock follows wall time and a timer wakes when
// the next tick falls due; paused, time stands still and each step moves it on to the next
// instant of the free cycle's 10 ms grid, running whatever falls due by then. The blocks' timers
// read the same clock, so a run stepped from its start leaves what the command-line tool leaves
// after as many milliseconds.
class RunControl : public QObject {
    Q_OBJECT

public:
    static constexpr double kStepMs = 10.0;

    RunControl(ScanEngine& engine, VirtualClock& clock, QObject* parent = nullptr);

    bool Running() const { return engine_.SimulationRunning(); }
    bool Paused() const { return Running() && paused_; }
    // "Play": starts when stopped (the start may be refused), resumes when paused, stops
    // otherwise.
    void Toggle();
    void Stop();
    // Freezes the simulation with its values; a step or Play goes on from there.
    void Pause();
    void Step();
    SimulationTicks& Ticks() { return driver_.Ticks(); }
    // The simulation's time since its start.
    double NowMs() const;

signals:
    // After the ticks of one wake-up or step ran.
    void Ticked();
    void PausedChanged(bool paused);

private:
    void Resume();
    void Wake();
    void ScheduleNext();

    ScanEngine& engine_;
    VirtualClock& clock_;
    VirtualTimeDriver driver_;
    QElapsedTimer wall_;
    double wallStartMs_ = 0.0; // the virtual time when wall_ started
    bool paused_ = false;
    QTimer timer_;
};

} // namespace vexa
