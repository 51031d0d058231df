#pragma once

#include <string>
#include <vector>

namespace vexa {

// The axes of the trend view: ticks on steps of 1, 2 or 5 times a power of ten, so that the
// labels read as round numbers at every zoom.

// The smallest such step of at least `least` (which must be above zero).
double NiceStep(double least);

struct AxisTick {
    double value;
    std::string label;
};

// The time axis from `fromMs` to `toMs` drawn `pixels` wide: a tick on every multiple of the
// smallest nice step that leaves at least `spacing` pixels between two labels. The labels are
// seconds with as many decimals as the step needs: "12 s", "12.5 s", "0.25 s".
std::vector<AxisTick> TimeTicks(double fromMs, double toMs, double pixels, double spacing);
// The label of an instant on an axis of that step.
std::string TimeLabel(double ms, double stepMs);

// A value axis from `low` to `high` drawn `pixels` high, the same way, labelled in general
// notation.
std::vector<AxisTick> ValueTicks(double low, double high, double pixels, double spacing);

} // namespace vexa
