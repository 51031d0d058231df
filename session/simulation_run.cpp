#include "simulation_run.h"

#include <algorithm>
#include <cmath>

namespace vexa {

SimulationRun::SimulationRun(ProcessImage& memory, VirtualClock& clock, const WallClock* wall)
    : clock_(clock), engine_(memory, clock), driver_(engine_, clock), wall_(wall) {
    engine_.SetOscilloscope(&oscilloscope_);
}

bool SimulationRun::Start() {
    clock_.SetMs(0.0);
    paused_ = false;
    virtualStartMs_ = 0.0;
    const bool started = driver_.Start();
    // Wall time counts from the end of the start-up functions, as the free cycle does.
    wallStartMs_ = wall_ != nullptr ? wall_->NowMs() : 0.0;
    return started;
}

void SimulationRun::Stop() {
    paused_ = false;
    engine_.StopSimulation();
}

void SimulationRun::Pause() {
    if (!Running() || paused_) {
        return;
    }
    driver_.AdvanceTo(NowMs());
    paused_ = true;
}

void SimulationRun::Resume() {
    if (!Paused()) {
        return;
    }
    paused_ = false;
    virtualStartMs_ = clock_.Ms();
    wallStartMs_ = wall_ != nullptr ? wall_->NowMs() : 0.0;
}

void SimulationRun::Step() {
    if (!Paused()) {
        return;
    }
    const double instant = (std::floor(clock_.Ms() / kStepMs + 1e-9) + 1.0) * kStepMs;
    driver_.AdvanceTo(instant);
}

double SimulationRun::NowMs() const {
    if (!FollowsWall()) {
        return clock_.Ms();
    }
    return virtualStartMs_ + (wall_->NowMs() - wallStartMs_);
}

double SimulationRun::Wake() {
    if (!FollowsWall()) {
        return -1.0;
    }
    driver_.AdvanceTo(NowMs());
    return UntilNext();
}

double SimulationRun::UntilNext() const {
    return FollowsWall() ? std::max(0.0, driver_.NextDueMs() - NowMs()) : -1.0;
}

} // namespace vexa
