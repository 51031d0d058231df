#pragma once

#include <bit>
#include <cstdint>
#include <string>

namespace vexa {

// Width of an integer pin value. The width decides how arithmetic treats the value.
enum class IntWidth : std::uint8_t { U8, S8, S16, S32, U16, U32, S64 };

// Signed 8, 16, 32 and unsigned 8 bits form the 32-bit group; the others the 64-bit group.
inline bool IsWideGroup(IntWidth width) {
    return width == IntWidth::U16 || width == IntWidth::U32 || width == IntWidth::S64;
}

// The tagged value of a pin: empty, boolean, integer of a recorded width, or real.
class PinValue {
public:
    enum class Kind : std::uint8_t { Empty, Boolean, Integer, Real };

    PinValue() = default;
    // Defined here, as the accessors are: every block builds and reads values at every scan.
    static PinValue Boolean(bool value) {
        PinValue v;
        v.kind_ = Kind::Boolean;
        v.payload_ = value ? 1 : 0;
        return v;
    }
    static PinValue Integer(std::int64_t value, IntWidth width = IntWidth::S32) {
        PinValue v;
        v.kind_ = Kind::Integer;
        v.width_ = width;
        v.payload_ = value;
        return v;
    }
    static PinValue Real(double value) {
        PinValue v;
        v.kind_ = Kind::Real;
        v.payload_ = std::bit_cast<std::int64_t>(value);
        return v;
    }
    // The integer 0 of byte width that pin creation and the reset deliver.
    static PinValue ResetZero() { return Integer(0, IntWidth::U8); }

    Kind kind() const { return kind_; }
    IntWidth width() const { return width_; }
    bool IsEmpty() const { return kind_ == Kind::Empty; }
    bool IsBoolean() const { return kind_ == Kind::Boolean; }
    bool IsInteger() const { return kind_ == Kind::Integer; }
    bool IsReal() const { return kind_ == Kind::Real; }
    // A value reads 0 as a kind it is not.
    bool BooleanValue() const { return IntegerValue() != 0; }
    std::int64_t IntegerValue() const { return kind_ != Kind::Real ? payload_ : 0; }
    double RealValue() const { return kind_ == Kind::Real ? std::bit_cast<double>(payload_) : 0.0; }

    // Boolean true or a non-zero number; empty and 0 read false.
    bool IsTrue() const {
        switch (kind_) {
        case Kind::Empty:
            return false;
        case Kind::Boolean:
        case Kind::Integer:
            return payload_ != 0;
        case Kind::Real:
            return RealValue() != 0.0;
        }
        return false;
    }
    // True counts as -1, reals round to nearest with halves to even; out of range is a Fault.
    std::int32_t ToInt32() const;
    double ToReal() const {
        switch (kind_) {
        case Kind::Empty:
            return 0.0;
        case Kind::Boolean:
            return payload_ != 0 ? -1.0 : 0.0;
        case Kind::Integer:
            return static_cast<double>(payload_);
        case Kind::Real:
            return RealValue();
        }
        return 0.0;
    }

    // The same kind, width and bits: a real's -0.0 is not its 0.0, and a NaN is its own.
    bool SameBits(const PinValue& other) const {
        return kind_ == other.kind_ && width_ == other.width_ && payload_ == other.payload_;
    }

    friend bool operator==(const PinValue& a, const PinValue& b) {
        return a.kind_ == b.kind_ && a.width_ == b.width_ &&
               (a.kind_ == Kind::Real ? a.RealValue() == b.RealValue() : a.payload_ == b.payload_);
    }

private:
    Kind kind_ = Kind::Empty;
    IntWidth width_ = IntWidth::S32;
    // One word for either kind of number, so that a value is 16 bytes: it is copied along every
    // link at every scan and returned in registers. Booleans keep 1 or 0; a real keeps its bits.
    std::int64_t payload_ = 0;
};

// The text shown for a pin value: "1"/"0", decimal integers, reals rounded to four decimals.
std::string PinValueText(const PinValue& value);

// The operations below for values of any kind (pin_arith.cpp).
namespace any_kind {
PinValue Add(const PinValue& a, const PinValue& b);
PinValue Subtract(const PinValue& a, const PinValue& b);
PinValue And(const PinValue& a, const PinValue& b);
PinValue Or(const PinValue& a, const PinValue& b);
} // namespace any_kind

// Two integers of the 32-bit group whose exact result fits it: what a scan mostly meets, worked
// out inline.
inline bool BothNarrowIntegers(const PinValue& a, const PinValue& b) {
    return a.IsInteger() && b.IsInteger() && !IsWideGroup(a.width()) && !IsWideGroup(b.width());
}
inline bool Fits32(std::int64_t value) {
    return value >= INT32_MIN && value <= INT32_MAX;
}

// Arithmetic on tagged values. Faults (overflow, invalid operation) throw vexa::Fault.
inline PinValue Add(const PinValue& a, const PinValue& b) {
    if (BothNarrowIntegers(a, b)) {
        const std::int64_t sum = a.IntegerValue() + b.IntegerValue();
        if (Fits32(sum)) {
            return PinValue::Integer(sum, IntWidth::S32);
        }
    }
    return any_kind::Add(a, b);
}
inline PinValue Subtract(const PinValue& a, const PinValue& b) {
    if (BothNarrowIntegers(a, b)) {
        const std::int64_t difference = a.IntegerValue() - b.IntegerValue();
        if (Fits32(difference)) {
            return PinValue::Integer(difference, IntWidth::S32);
        }
    }
    return any_kind::Subtract(a, b);
}
PinValue Multiply(const PinValue& a, const PinValue& b);
// Real quotient of the two values read as reals; the caller skips a divisor equal to 0.
PinValue Divide(const PinValue& a, const PinValue& b);
PinValue ShiftLeft(const PinValue& value, const PinValue& count);
PinValue ShiftRight(const PinValue& value, const PinValue& count);
// Two booleans combine logically; otherwise bitwise, a boolean counting as -1 or 0.
inline PinValue And(const PinValue& a, const PinValue& b) {
    if (a.IsBoolean() && b.IsBoolean()) {
        return PinValue::Boolean(a.BooleanValue() && b.BooleanValue());
    }
    return any_kind::And(a, b);
}
inline PinValue Or(const PinValue& a, const PinValue& b) {
    if (a.IsBoolean() && b.IsBoolean()) {
        return PinValue::Boolean(a.BooleanValue() || b.BooleanValue());
    }
    return any_kind::Or(a, b);
}
// Logical for a boolean, the bitwise complement at the value's own width for an integer.
PinValue Not(const PinValue& value);

// Numeric comparisons of integers and reals alike.
bool NumericEqual(const PinValue& a, const PinValue& b);
bool NumericGreater(const PinValue& a, const PinValue& b);
bool NumericLess(const PinValue& a, const PinValue& b);

} // namespace vexa
