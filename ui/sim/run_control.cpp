#include "run_control.h"

#include <algorithm>
#include <cmath>

namespace vexa {

RunControl::RunControl(ScanEngine& engine, VirtualClock& clock, QObject* parent)
    : QObject(parent), engine_(engine), clock_(clock), driver_(engine, clock) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &RunControl::Wake);
}

double RunControl::NowMs() const {
    if (!Running() || paused_) {
        return clock_.Ms();
    }
    return wallStartMs_ + static_cast<double>(wall_.nsecsElapsed()) / 1e6;
}

void RunControl::Toggle() {
    if (Paused()) {
        Resume();
        return;
    }
    if (Running()) {
        Stop();
        return;
    }
    clock_.SetMs(0.0);
    if (driver_.Start()) {
        paused_ = false;
        wallStartMs_ = 0.0;
        wall_.start();
        ScheduleNext();
    }
}

void RunControl::Stop() {
    timer_.stop();
    const bool wasPaused = paused_;
    paused_ = false;
    engine_.StopSimulation();
    if (wasPaused) {
        emit PausedChanged(false);
    }
}

void RunControl::Pause() {
    if (!Running() || paused_) {
        return;
    }
    timer_.stop();
    driver_.AdvanceTo(NowMs());
    paused_ = true;
    emit PausedChanged(true);
    emit Ticked();
}

void RunControl::Resume() {
    paused_ = false;
    wallStartMs_ = clock_.Ms();
    wall_.restart();
    emit PausedChanged(false);
    ScheduleNext();
}

void RunControl::Step() {
    if (!Paused()) {
        return;
    }
    // The next instant of the free cycle's 10 ms grid, with whatever else falls due by then.
    const double instant = (std::floor(clock_.Ms() / kStepMs + 1e-9) + 1.0) * kStepMs;
    driver_.AdvanceTo(instant);
    emit Ticked();
}

void RunControl::Wake() {
    if (!Running() || paused_) {
        return;
    }
    driver_.AdvanceTo(NowMs());
    if (Running()) {
        ScheduleNext();
    }
    emit Ticked();
}

void RunControl::ScheduleNext() {
    const double wait = driver_.NextDueMs() - NowMs();
    timer_.start(static_cast<int>(std::max(0.0, std::ceil(wait))));
}

} // namespace vexa
