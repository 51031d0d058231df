#pragma once

#include <cstdint>
#include <string>

namespace vexa {

// General notation with at most 15 significant digits: no trailing zeros or needless point;
// fixed while at most 15 digits stand before the point and the magnitude is at least 0.00001
// (or zero), otherwise scientific with a bare exponent ("1E20", "1.5E-7").
std::string FormatGeneral(double value);

// The text the operator panel shows for a real with `decimals` decimals: rounded by adding one
// half and truncating (halves go up, also for negative values), then in general notation.
// Negative decimals round to tens, hundreds and so on.
std::string PanelRealText(double value, std::int8_t decimals);

} // namespace vexa
