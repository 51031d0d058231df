#pragma once

#include "clock.h"

#include <chrono>

namespace vexa {

// Wall time for the timer blocks while the simulation runs in real time. It counts from an
// arbitrary start and neither wraps at midnight nor follows changes of the PC's clock.
class SteadyClock : public Clock {
public:
    // Whole milliseconds, the resolution the controller's clock has too.
    double NowDays() const override {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
        return static_cast<double>(ms.count()) / 86400000.0;
    }
};

} // namespace vexa
