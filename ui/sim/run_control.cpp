#include "run_control.h"

#include <algorithm>
#include <cmath>

namespace vexa {

RunControl::RunControl(ScanEngine& engine, QObject* parent)
    : QObject(parent), engine_(engine), ticks_(engine) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &RunControl::Wake);
}

void RunControl::Toggle() {
    if (Running()) {
        Stop();
        return;
    }
    if (engine_.StartSimulation()) {
        elapsed_.start();
        scheduler_.Start(0.0);
        ScheduleNext();
    }
}

void RunControl::Stop() {
    timer_.stop();
    engine_.StopSimulation();
}

void RunControl::Wake() {
    const double now = static_cast<double>(elapsed_.nsecsElapsed()) / 1e6;
    scheduler_.RunDue(now, [this](TickKind kind) { ticks_.Run(kind); });
    if (Running()) {
        ScheduleNext();
    }
    emit Ticked();
}

void RunControl::ScheduleNext() {
    const double now = static_cast<double>(elapsed_.nsecsElapsed()) / 1e6;
    timer_.start(static_cast<int>(std::max(0.0, std::ceil(scheduler_.NextDueMs() - now))));
}

} // namespace vexa
