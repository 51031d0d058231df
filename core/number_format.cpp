/*
 * Formats doubles as text with at most 15 significant digits. The text uses fixed notation when
 * that fits and scientific notation otherwise, always with a point as the separator. PanelRealText
 * rounds to a count of decimals first, then formats the result the same way.
 */
#include "number_format.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace vexa {

namespace {

// Only text with a point is trimmed, so "100" stays whole. "1.500" becomes "1.5", and "2.000"
// becomes "2".
void StripFractionZeros(std::string& digits) {
    if (digits.find('.') == std::string::npos) {
        return;
    }
    digits.erase(digits.find_last_not_of('0') + 1);
    if (digits.back() == '.') {
        digits.pop_back();
    }
}

// to_chars ignores the C locale: the decimal separator is always the point.
std::string Chars(double value, std::chars_format format, int precision) {
    // If to_chars fails, the result is the empty string.
    char buffer[400];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, format, precision);
    return std::string(buffer, error == std::errc() ? end : buffer);
}

} // namespace

std::string FormatGeneral(double value) {
    if (value == 0.0) {
        return "0";
    }
    if (!std::isfinite(value)) {
        return std::isnan(value) ? "NAN" : (value > 0 ? "INF" : "-INF");
    }
    // The exponent after rounding to 15 significant digits.
    const std::string scientific = Chars(value, std::chars_format::scientific, 14);
    const auto e = scientific.find('e');
    const int exponent = std::atoi(scientific.c_str() + e + 1);
    // exponent is the power of ten of the value rounded to 15 digits, and 14 - exponent decimals
    // keep 15 significant digits. For 123.456 the exponent is 2, so 12 decimals give
    // "123.456000000000", which trims to "123.456".
    if (exponent < 15 && std::fabs(value) >= 0.00001) {
        std::string digits =
            Chars(value, std::chars_format::fixed, exponent >= 14 ? 0 : 14 - exponent);
        StripFractionZeros(digits);
        return digits;
    }
    std::string mantissa = scientific.substr(0, e);
    StripFractionZeros(mantissa);
    return mantissa + "E" + std::to_string(exponent);
}

std::string PanelRealText(double value, std::int8_t decimals) {
    // factor is 10 to the power of -decimals. For 1234 with decimals -2, factor is 100: 12.34 +
    // 0.5 truncates to 12, giving "1200".
    const double factor = std::pow(10.0, -decimals);
    return FormatGeneral(std::trunc(value / factor + 0.5) * factor);
}

} // namespace vexa
