/*
 * Moves virtual time on tick by tick: the clock is set to each due tick's instant before that tick
 * runs, and only then moved on to the target, provided the engine still runs.
 */
#include "virtual_time.h"

namespace vexa {

VirtualTimeDriver::VirtualTimeDriver(ScanEngine& engine, VirtualClock& clock)
    : engine_(engine), clock_(clock), ticks_(engine) {}

bool VirtualTimeDriver::Start() {
    scheduler_.Start(clock_.Ms());
    return engine_.StartSimulation();
}

bool VirtualTimeDriver::Advance(double ms, bool inclusive) {
    auto due = [&] {
        const double next = scheduler_.NextDueMs();
        return inclusive ? next <= ms : next < ms;
    };
    // Once the simulation stops, the loop ends and the clock stays at the instant of the last tick
    // run.
    while (engine_.SimulationRunning() && due()) {
        const double instant = scheduler_.NextDueMs();
        clock_.SetMs(instant);
        scheduler_.RunDue(instant, [this](TickKind kind) { ticks_.Run(kind); });
    }
    if (engine_.SimulationRunning()) {
        clock_.SetMs(ms);
    }
    return engine_.SimulationRunning();
}

} // namespace vexa
