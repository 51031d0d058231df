/*
 * Drives a simulation run from one single-shot timer. Each start, resume or wake asks the run how
 * long until its next tick and arms the timer for that many milliseconds. Pause and Stop disarm
 * it, and each wake-up, pause or step emits Ticked.
 */
#include "run_control.h"

#include <cmath>

namespace vexa {

RunControl::RunControl(SimulationRun& run, QObject* parent) : QObject(parent), run_(run) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &RunControl::Wake);
}

void RunControl::Toggle() {
    if (Paused()) {
        run_.Resume();
        Schedule(run_.UntilNext());
        return;
    }
    if (Running()) {
        Stop();
        return;
    }
    if (run_.Start()) {
        Schedule(run_.UntilNext());
    }
}

void RunControl::Stop() {
    timer_.stop();
    run_.Stop();
}

void RunControl::Pause() {
    if (!Running() || Paused()) {
        return;
    }
    timer_.stop();
    run_.Pause();
    emit Ticked();
}

void RunControl::Step() {
    if (!Paused()) {
        return;
    }
    run_.Step();
    emit Ticked();
}

// A timeout that arrives after a stop or pause does nothing.
void RunControl::Wake() {
    if (!Running() || Paused()) {
        return;
    }
    Schedule(run_.Wake());
    emit Ticked();
}

void RunControl::Schedule(double wait) {
    if (wait >= 0.0) {
        // Rounded up so the timer never fires before the tick is due: a 2.1 ms wait arms 3 ms.
        timer_.start(static_cast<int>(std::ceil(wait)));
    }
}

} // namespace vexa
