#pragma once

#include "controller_routines.h"
#include "pin_value.h"

#include <cstdint>
#include <string>

namespace vexa {

// How the controller's block structures hold the simulation's values: a pin's value stored in a
// member as the generated program's copies store it, compared with what a member holds, and
// both told as text.

// A pin's value read as a bit; a boolean without the call.
inline bool ReadsTrue(const PinValue& value) {
    return value.IsBoolean() ? value.BooleanValue() : value.IsTrue();
}

// A boolean member: a whole byte holding 0 or 1, or a bit of a byte that others share.
inline bool ReadBool(const unsigned char* member, std::uint8_t mask) {
    return (*member & mask) != 0;
}

inline void WriteBool(unsigned char* member, std::uint8_t mask, bool value) {
    if (mask == 0xFF) {
        *member = value ? 1 : 0;
    } else {
        *member = static_cast<unsigned char>(value ? *member | mask : *member & ~mask);
    }
}

// A real as the controller's float holds it: what its own arithmetic would have made of it,
// infinity beyond the single-precision range.
float Narrow(double value);
void Store(unsigned char* member, std::uint8_t type, std::uint8_t mask, const PinValue& value);
// Whether the controller's member holds the simulation's value as the member would store it.
bool Agrees(const PinValue& simulated, std::uint8_t type, std::uint8_t mask,
            const unsigned char* member);
// How far a real the controller holds parts from the simulation's, as a share of the signal's
// magnitude: the larger of the two values and of what the member held before in the run, so a
// sine's rounding near its zero crossing counts against its amplitude. Infinite where either is
// not a finite number.
double RelativeDifference(double simulated, float controller, float scale);
// The shortest text that reads back as the same value, with ".0" where it would look like an
// integer, so a real never reads as one.
std::string RealText(double value);
std::string RealText(float value);
std::string SimulatedText(const PinValue& value);
std::string ControllerText(std::uint8_t type, std::uint8_t mask, const unsigned char* member);

} // namespace vexa
