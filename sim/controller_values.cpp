/*
 * Converts between the simulation's pin values and the four-byte members of the controller's
 * structures. Store writes a value as the controller would hold it: a boolean bit or byte, an
 * int32 keeping the low 32 bits, or a float from Narrow. Agrees compares a member with a
 * simulation value by the same rules. RelativeDifference sizes a float's deviation. RealText,
 * SimulatedText and ControllerText render both sides as text for reports.
 */
#include "controller_values.h"

#include "numeric.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace vexa {

namespace {

// RealText at either width.
template <class Real> std::string ShortestText(Real value) {
    char text[64];
    // Plain digits for the magnitudes a PLC value usually has, an exponent beyond.
    const Real magnitude = std::fabs(value);
    // Zero and magnitudes from 1e-5 up to 1e16 use fixed notation. NaN fails every comparison
    // here, so it takes the general branch, as infinities do.
    const bool plain = magnitude == 0 || (magnitude >= Real(1e-5) && magnitude < Real(1e16));
    // Without a precision, to_chars writes the shortest text that reads back as the same value.
    // For example, 2.0 in fixed notation gives "2", which the check below turns into "2.0".
    const auto end =
        plain ? std::to_chars(text, text + sizeof text, value, std::chars_format::fixed).ptr
              : std::to_chars(text, text + sizeof text, value).ptr;
    std::string result(text, end);
    // Text holding "e", such as "1e+20", already reads as a real, and inf or nan is left as
    // written.
    if (std::isfinite(value) && result.find_first_of(".e") == std::string::npos) {
        result += ".0";
    }
    return result;
}

// An integer as the controller's int32_t holds it: the low 32 bits of the exact value.
std::int32_t Wrap(const PinValue& value) {
    // Empty stays 0, as does a real that is NaN, infinite or at least 2^63 in magnitude, because
    // RoundToInt64 is never reached for those.
    std::int64_t whole = 0;
    switch (value.kind()) {
    case PinValue::Kind::Boolean:
        whole = value.BooleanValue() ? 1 : 0;
        break;
    case PinValue::Kind::Integer:
        whole = value.IntegerValue();
        break;
    case PinValue::Kind::Real:
        if (std::isfinite(value.RealValue()) && std::fabs(value.RealValue()) < 0x1p63) {
            whole = RoundToInt64(value.RealValue());
        }
        break;
    case PinValue::Kind::Empty:
        break;
    }
    // The unsigned cast keeps the low 32 bits. For example, 4294967297 becomes 1, and 2147483648
    // becomes -2147483648.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(whole));
}

} // namespace

std::string RealText(double value) {
    return ShortestText(value);
}

std::string RealText(float value) {
    return ShortestText(value);
}

std::string SimulatedText(const PinValue& value) {
    switch (value.kind()) {
    case PinValue::Kind::Boolean:
        return value.BooleanValue() ? "1" : "0";
    case PinValue::Kind::Integer:
        return std::to_string(value.IntegerValue());
    case PinValue::Kind::Real:
        return RealText(value.RealValue());
    case PinValue::Kind::Empty:
        break;
    }
    return "0";
}

float Narrow(double value) {
    constexpr double largest = std::numeric_limits<float>::max();
    // Converting a finite double outside float's range is undefined in C++, so this branch picks
    // the result itself. 0x1.ffffffp127 is the midpoint between FLT_MAX and 2^128.
    if (std::isfinite(value) && std::fabs(value) > largest) {
        // Halfway between the largest float and 2^128 and above rounds to infinity.
        const bool infinite = std::fabs(value) >= 0x1.ffffffp127;
        const float magnitude =
            infinite ? std::numeric_limits<float>::infinity() : std::numeric_limits<float>::max();
        return value > 0 ? magnitude : -magnitude;
    }
    return static_cast<float>(value);
}

void Store(unsigned char* member, std::uint8_t type, std::uint8_t mask, const PinValue& value) {
    switch (type) {
    case VX_MEMBER_BOOL:
        // WriteBool touches only the masked bit when the byte is shared with other booleans.
        WriteBool(member, mask, ReadsTrue(value));
        break;
    case VX_MEMBER_INT: {
        const std::int32_t whole = Wrap(value);
        std::memcpy(member, &whole, sizeof whole);
        break;
    }
    default: {
        // Every type other than bool and int is treated as a float member.
        const float real = Narrow(value.ToReal());
        std::memcpy(member, &real, sizeof real);
        break;
    }
    }
}

bool Agrees(const PinValue& simulated, std::uint8_t type, std::uint8_t mask,
            const unsigned char* member) {
    switch (type) {
    case VX_MEMBER_BOOL:
        return ReadsTrue(simulated) == ReadBool(member, mask);
    case VX_MEMBER_INT: {
        std::int32_t controller = 0;
        std::memcpy(&controller, member, sizeof controller);
        // An integer must equal the stored int32 exactly, so a simulated 4294967297 disagrees with
        // the wrapped 1 that Store would write. A real such as 2.5 never matches an integer
        // member, and a boolean or empty value is compared by truth.
        if (simulated.IsInteger()) {
            return simulated.IntegerValue() == controller;
        }
        return simulated.IsReal() ? simulated.RealValue() == controller
                                  : simulated.IsTrue() == (controller != 0);
    }
    default: {
        float controller = 0;
        std::memcpy(&controller, member, sizeof controller);
        // The simulated value is narrowed as Store would narrow it, then compared bit for bit. So
        // +0 and -0 differ, while any NaN matches any NaN.
        const float stored =
            Narrow(simulated.IsReal() ? simulated.RealValue() : simulated.ToReal());
        return std::isnan(stored) ? std::isnan(controller)
                                  : std::memcmp(&stored, &controller, sizeof stored) == 0;
    }
    }
}

double RelativeDifference(double simulated, float controller, float scale) {
    // An infinite result keeps a non-finite side, even two equal infinities, from counting as a
    // small difference.
    if (!std::isfinite(simulated) || !std::isfinite(controller)) {
        return std::numeric_limits<double>::infinity();
    }
    // For example, simulated 0.001, controller 0.0010001 and scale 1 give 1e-7. Without the scale
    // the result would be about 1e-4.
    const double larger =
        std::max({std::fabs(simulated), std::fabs(double{controller}), double{scale}});
    return std::fabs(simulated - controller) / larger;
}

std::string ControllerText(std::uint8_t type, std::uint8_t mask, const unsigned char* member) {
    if (type == VX_MEMBER_BOOL) {
        return ReadBool(member, mask) ? "1" : "0";
    }
    std::int32_t whole = 0;
    float real = 0;
    // Every type other than bool and int is read as a float, four bytes either way.
    std::memcpy(type == VX_MEMBER_INT ? static_cast<void*>(&whole) : static_cast<void*>(&real),
                member, 4);
    return type == VX_MEMBER_INT ? std::to_string(whole) : RealText(real);
}

} // namespace vexa
