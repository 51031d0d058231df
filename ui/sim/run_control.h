#pragma once

#include "simulation_run.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace vexa {

// Wall time for a run on screen.
class ElapsedWallClock : public WallClock {
public:
    ElapsedWallClock() { elapsed_.start(); }
    double NowMs() const override { return static_cast<double>(elapsed_.nsecsElapsed()) / 1e6; }

private:
    QElapsedTimer elapsed_;
};

// The designer's Play, Pause and Step over a simulation run: a timer wakes the run when its next
// tick falls due on the wall clock; the window learns of every wake-up here and of the run's state
// from the run's notices.
class RunControl : public QObject {
    Q_OBJECT

public:
    explicit RunControl(SimulationRun& run, QObject* parent = nullptr);

    bool Running() const { return run_.Running(); }
    bool Paused() const { return run_.Paused(); }
    // "Play": starts when stopped (the start may be refused), resumes when paused, stops
    // otherwise.
    void Toggle();
    void Stop();
    // Freezes the simulation with its values; a step or Play goes on from there.
    void Pause();
    void Step();
    SimulationTicks& Ticks() { return run_.Ticks(); }
    // The simulation's time since its start.
    double NowMs() const { return run_.NowMs(); }

signals:
    // After the ticks of one wake-up or step ran.
    void Ticked();

private:
    void Wake();
    // Wakes after `wait` ms; a negative wait wakes for nothing.
    void Schedule(double wait);

    SimulationRun& run_;
    QTimer timer_;
};

} // namespace vexa
