/*
 * Implements SimulationRun: the constructor wires the scan engine's callbacks and the driver's
 * sampling ticks into the run's own notices, and time moves in one of three ways: the caller's
 * AdvanceTo, Wake against the wall clock, or Step on the 10 ms grid while paused. Start resets the
 * clock, the pause flag and the pen trace before the driver starts. Pause and Resume hand the run
 * between following the wall clock and frozen virtual time by re-anchoring virtualStartMs_ and
 * wallStartMs_. Writes from outside and forces go to memory first and are then told through
 * notices.
 */
#include "simulation_run.h"

#include <algorithm>
#include <cmath>

namespace vexa {

SimulationRun::SimulationRun(ProcessImage& memory, VirtualClock& clock, const WallClock* wall)
    : memory_(memory), clock_(clock), engine_(memory, clock), driver_(engine_, clock),
      forces_(memory), wall_(wall) {
    engine_.SetOscilloscope(&oscilloscope_);
    engine_.OnStarted = [this] { StateChanged(Change::Started); };
    // A stop, however it comes, clears the pause flag and lets go every force before Stopped is
    // told, so forces never outlive the run.
    engine_.OnStopped = [this] {
        paused_ = false;
        ReleaseAll();
        StateChanged(Change::Stopped);
    };
    engine_.OnPageScanned = [this](TatDiagram& page) { Scanned(page); };
    engine_.OnAddressRefused = [this](const AddressCheck& check) { Refused(check); };
    engine_.OnError = [this](const std::string& message, const std::string& error) {
        Faulted(message, error);
    };
    engine_.OnDivergence = [this](const Divergence& divergence) { Diverged(divergence); };
    engine_.OnNote = [this](const Divergence& note) { Noted(note); };
    // Each sampling tick is recorded in the trace at the clock's instant before Sampled goes out,
    // so a listener already finds the row in Trace().
    driver_.Ticks().OnSampled = [this](const OscilloscopeBuffers::PenSamples& received) {
        trace_.Add(clock_.Ms(), received);
        Sampled(clock_.Ms(), received);
    };
}

bool SimulationRun::Start() {
    clock_.SetMs(0.0);
    paused_ = false;
    virtualStartMs_ = 0.0;
    trace_.Clear();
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
    // The virtual clock first catches up with wall time, so the frozen values are those due at the
    // moment of pausing.
    driver_.AdvanceTo(NowMs());
    paused_ = true;
    StateChanged(Change::Paused);
}

void SimulationRun::Resume() {
    if (!Paused()) {
        return;
    }
    paused_ = false;
    // Re-anchoring here makes NowMs add only wall time that passes from now on to the virtual time
    // reached, so the paused span is not counted.
    virtualStartMs_ = clock_.Ms();
    wallStartMs_ = wall_ != nullptr ? wall_->NowMs() : 0.0;
    StateChanged(Change::Resumed);
}

void SimulationRun::Step() {
    if (!Paused()) {
        return;
    }
    // Example: clock at 23 ms gives floor(2.3) + 1 = 3, so the next instant is 30 ms; at exactly
    // 30 ms it gives 40 ms. The 1e-9 keeps a quotient a hair below a whole number from landing one
    // step short.
    const double instant = (std::floor(clock_.Ms() / kStepMs + 1e-9) + 1.0) * kStepMs;
    driver_.AdvanceTo(instant);
}

void SimulationRun::Write(const Target& target, const std::string& text) {
    WriteTarget(memory_, target, text);
    WrittenFromOutside(target, text);
}

void SimulationRun::Modify(const TextGrid& symbols, int row) {
    ModifySymbolRow(symbols, memory_, row);
    const std::string& text = symbols.Cell(SymbolColumn::Modify, row);
    // Only a row that has a target and a non-empty Modify text is told as written.
    if (const auto target = RowTarget(symbols, row); target && !text.empty()) {
        WrittenFromOutside(*target, text);
    }
}

void SimulationRun::HoldKey(const std::string& address, bool held) {
    memory_.WriteBit(address, held);
    KeyHeld(address, held);
}

void SimulationRun::WroteFromOutside(const Target& target) {
    WrittenFromOutside(target, ReadTarget(memory_, target));
}

bool SimulationRun::Force(const Target& target, const std::string& value) {
    if (!Running()) {
        return false;
    }
    forces_.Set(target, value);
    ForcesChanged();
    return true;
}

bool SimulationRun::Release(const Target& target) {
    if (!forces_.Release(target)) {
        return false;
    }
    ForcesChanged();
    return true;
}

void SimulationRun::ReleaseAll() {
    // Nothing forced means nothing is told.
    if (forces_.Count() == 0) {
        return;
    }
    forces_.ReleaseAll();
    ForcesChanged();
}

double SimulationRun::NowMs() const {
    if (!FollowsWall()) {
        return clock_.Ms();
    }
    // Example: resumed at virtual 500 ms with the wall clock at 1000 ms; with the wall now at 1250
    // ms this returns 750 ms.
    return virtualStartMs_ + (wall_->NowMs() - wallStartMs_);
}

double SimulationRun::Wake() {
    if (!FollowsWall()) {
        // Stopped, paused or without a wall clock: the negative value tells the caller there is
        // nothing to wake for.
        return -1.0;
    }
    driver_.AdvanceTo(NowMs());
    return UntilNext();
}

double SimulationRun::UntilNext() const {
    // Clamped at 0, so a tick already overdue reads as due now.
    return FollowsWall() ? std::max(0.0, driver_.NextDueMs() - NowMs()) : -1.0;
}

} // namespace vexa
