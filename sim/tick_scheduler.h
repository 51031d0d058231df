#pragma once

#include <array>
#include <cstdint>

namespace vexa {

// The timers of a running simulation: the three scan timers, then the oscilloscope's sampling
// and the symbol table's refresh.
enum class TickKind : std::uint8_t { FreeCycle, Every100ms, Every1s, PenSampling, SymbolRefresh };

// When each tick falls due. Ticks due at one instant run in the order of TickKind, so samples
// and refreshed values show what that instant's scans left. A late tick delays the next one
// instead of piling up: a timer a whole interval or more behind runs once and is next due one
// interval after it ran.
class TickScheduler {
public:
    struct Timer {
        TickKind kind;
        double intervalMs;
        double dueMs;
    };

    // Starts the timers at `nowMs`: each first falls due one interval later.
    void Start(double nowMs);
    // The earliest instant at which a tick falls due.
    double NextDueMs() const;
    // Calls run(kind) for every timer due at `nowMs`, in timer order, and schedules each
    // timer's next tick.
    template <class Run> void RunDue(double nowMs, Run&& run) {
        for (Timer& timer : timers_) {
            if (timer.dueMs <= nowMs) {
                run(timer.kind);
                timer.dueMs += timer.intervalMs;
                if (timer.dueMs <= nowMs) {
                    timer.dueMs = nowMs + timer.intervalMs;
                }
            }
        }
    }

private:
    std::array<Timer, 5> timers_{{{TickKind::FreeCycle, 10.0, 0.0},
                                  {TickKind::Every100ms, 100.0, 0.0},
                                  {TickKind::Every1s, 1000.0, 0.0},
                                  {TickKind::PenSampling, 25.0, 0.0},
                                  {TickKind::SymbolRefresh, 100.0, 0.0}}};
};

} // namespace vexa
