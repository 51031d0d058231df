#include "simulation_ticks.h"

#include "symbol_values.h"

#include <exception>

namespace vexa {

void SimulationTicks::Run(TickKind kind) {
    if (!engine_.SimulationRunning()) {
        return;
    }
    switch (kind) {
    case TickKind::FreeCycle:
        engine_.RunEvent(FreeCycle);
        return;
    case TickKind::Every100ms:
        engine_.RunEvent(Every100ms);
        return;
    case TickKind::Every1s:
        engine_.RunEvent(Every1s);
        return;
    case TickKind::PenSampling:
        Sample();
        return;
    case TickKind::SymbolRefresh:
        Refresh();
        return;
    }
}

void SimulationTicks::Sample() {
    OscilloscopeBuffers* oscilloscope = engine_.Oscilloscope();
    if (oscilloscope == nullptr) {
        return;
    }
    const std::vector<const TOscPen*>& pens = engine_.Pens();
    if (!engine_.SimulationRunning()) {
        return;
    }
    const auto received = oscilloscope->Sample(pens);
    if (OnSampled) {
        OnSampled(received);
    }
}

// An address whose byte number does not convert faults here as it would in a scan, and meets
// the same handler: the simulation stops, then the error is told.
void SimulationTicks::Refresh() {
    TextGrid* symbols = engine_.SymbolTable();
    if (symbols == nullptr) {
        return;
    }
    try {
        RefreshSymbolValues(*symbols, engine_.Memory());
    } catch (const std::exception& error) {
        engine_.HandleError(error.what());
    }
}

} // namespace vexa
