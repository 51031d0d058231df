/*
 * Converts a pin value to a 32-bit integer or to its shown text, each by switching on the value's
 * kind.
 */
#include "pin_value.h"

#include "fault.h"
#include "number_format.h"
#include "numeric.h"

#include <cmath>
#include <limits>

namespace vexa {

std::int32_t PinValue::ToInt32() const {
    switch (kind_) {
    case Kind::Empty:
        return 0;
    case Kind::Boolean:
        return payload_ != 0 ? -1 : 0;
    case Kind::Integer:
        // A 64-bit-group value outside the 32-bit range, such as U32 3000000000, throws instead of
        // being cut down.
        if (payload_ < std::numeric_limits<std::int32_t>::min() ||
            payload_ > std::numeric_limits<std::int32_t>::max()) {
            throw Fault(kIntegerOverflow);
        }
        return static_cast<std::int32_t>(payload_);
    case Kind::Real:
        return RoundToInt32(RealValue());
    }
    return 0;
}

std::string PinValueText(const PinValue& value) {
    switch (value.kind()) {
    case PinValue::Kind::Empty:
        return {};
    case PinValue::Kind::Boolean:
        return value.BooleanValue() ? "1" : "0";
    case PinValue::Kind::Integer:
        return std::to_string(value.IntegerValue());
    case PinValue::Kind::Real:
        break;
    }
    // Adds a half at the fourth decimal, then truncates toward zero: 1.23456 shows as 1.2346, and
    // -0.00006 gives -0.0, which the next step turns into 0.
    double rounded = std::trunc(value.RealValue() * 1e4 + 0.5) / 1e4;
    if (rounded == 0.0) {
        rounded = 0.0; // no "-0"
    }
    return FormatGeneral(rounded);
}

} // namespace vexa
