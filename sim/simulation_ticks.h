#pragma once

#include "oscilloscope_buffers.h"
#include "scan_engine.h"
#include "tick_scheduler.h"

#include <functional>

namespace vexa {

// Carries out the ticks of a running simulation, whatever drives them (virtual time in tests
// and the command-line tool, the designer's timers): the scan ticks run their pages, the
// sampling tick feeds the oscilloscope and the refresh tick fills the symbol table's values.
class SimulationTicks {
public:
    // The oscilloscope and the symbol table are the engine's; without them their ticks do
    // nothing.
    explicit SimulationTicks(ScanEngine& engine) : engine_(engine) {}

    // One tick; nothing while the simulation is stopped. An error stops the simulation as an
    // error during a scan does.
    void Run(TickKind kind);

    // After each sampling tick: what every pen received.
    std::function<void(const OscilloscopeBuffers::PenSamples&)> OnSampled;

private:
    void Sample();
    void Refresh();

    ScanEngine& engine_;
};

} // namespace vexa
