#include "trend_axis.h"

#include "number_format.h"

#include <cmath>
#include <cstdio>

namespace vexa {

namespace {

// The multiples of `step` from `low` to `high`, each with its label.
template <class Label>
std::vector<AxisTick> Multiples(double low, double high, double step, Label label) {
    std::vector<AxisTick> ticks;
    for (double k = std::ceil(low / step - 1e-9); k * step <= high + step * 1e-9; ++k) {
        // A multiple rather than a running sum, so that 0.1 steps do not drift into 0.30000004.
        const double value = k * step;
        ticks.push_back({value, label(value)});
    }
    return ticks;
}

} // namespace

double NiceStep(double least) {
    double power = std::pow(10.0, std::floor(std::log10(least)));
    for (;;) {
        for (double mantissa : {1.0, 2.0, 5.0}) {
            // A little slack, so that an exact 0.2 is not rounded up to 0.5 by the logarithm.
            if (mantissa * power >= least * (1 - 1e-9)) {
                return mantissa * power;
            }
        }
        power *= 10;
    }
}

std::string TimeLabel(double ms, double stepMs) {
    // A step of 1, 2 or 5 times 10^n seconds needs -n decimals, none from one second up.
    const int decimals =
        std::max(0, -static_cast<int>(std::floor(std::log10(stepMs / 1000.0) + 1e-9)));
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, ms / 1000.0);
    std::string seconds = text;
    if (seconds.find('.') != std::string::npos) {
        seconds.erase(seconds.find_last_not_of('0') + 1);
        if (seconds.back() == '.') {
            seconds.pop_back();
        }
    }
    if (seconds == "-0") {
        seconds = "0";
    }
    return seconds + " s";
}

std::vector<AxisTick> TimeTicks(double fromMs, double toMs, double pixels, double spacing) {
    if (!(toMs > fromMs) || pixels <= 0) {
        return {};
    }
    const double step = NiceStep((toMs - fromMs) * spacing / pixels);
    return Multiples(fromMs, toMs, step, [step](double ms) { return TimeLabel(ms, step); });
}

std::vector<AxisTick> ValueTicks(double low, double high, double pixels, double spacing) {
    if (!(high > low) || pixels <= 0) {
        return {};
    }
    const double step = NiceStep((high - low) * spacing / pixels);
    return Multiples(low, high, step, [step](double value) {
        // Rounded to the step, so that a tick near zero reads 0, not 1.1E-16.
        return FormatGeneral(std::abs(value) < step / 2 ? 0.0 : value);
    });
}

} // namespace vexa
