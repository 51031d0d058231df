#pragma once

#include "scan_engine.h"
#include "simulation_ticks.h"
#include "tick_scheduler.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace vexa {

// Runs the scan engine on wall time from the GUI thread: while the simulation runs, a timer
// wakes when the next tick falls due and carries out every tick due by then, in the order the
// command-line tool uses.
class RunControl : public QObject {
    Q_OBJECT

public:
    explicit RunControl(ScanEngine& engine, QObject* parent = nullptr);

    bool Running() const { return engine_.SimulationRunning(); }
    // Starts the simulation when it is stopped (the start may be refused), stops it otherwise.
    void Toggle();
    void Stop();
    SimulationTicks& Ticks() { return ticks_; }

signals:
    // After the ticks of one wake-up ran.
    void Ticked();

private:
    void Wake();
    void ScheduleNext();

    ScanEngine& engine_;
    SimulationTicks ticks_;
    TickScheduler scheduler_;
    QElapsedTimer elapsed_;
    QTimer timer_;
};

} // namespace vexa
