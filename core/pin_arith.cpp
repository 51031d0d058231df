// Arithmetic between tagged pin values: the 32-bit and 64-bit integer groups, the overflow of
// 32-bit results into reals, and bitwise versus logical combination.
#include "fault.h"
#include "numeric.h"
#include "pin_value.h"

#include <cmath>
#include <compare>
#include <cstdint>
#include <limits>

namespace vexa {

namespace {

// An operand as arithmetic sees it: empty counts as 0 and a boolean as -1 or 0, both in the
// 32-bit group.
struct Operand {
    // The operand's integer reading, sign-extended to 64 bits.
    std::int64_t value;
    // True for the 64-bit group, which sends integer operations onto their 64-bit path.
    bool wide;
};

Operand IntegerOperand(const PinValue& v) {
    switch (v.kind()) {
    case PinValue::Kind::Integer:
        return {v.IntegerValue(), IsWideGroup(v.width())};
    case PinValue::Kind::Boolean:
        return {v.BooleanValue() ? -1 : 0, false};
    case PinValue::Kind::Real:
        // A real rounds to a 32-bit integer; Arithmetic and Compare take their real path first, so
        // only Shift, Combine and Not reach this case.
        return {RoundToInt32(v.RealValue()), false};
    case PinValue::Kind::Empty:
        break;
    }
    return {0, false};
}

// An infinite result throws a Fault; a NaN passes through as a real.
PinValue CheckedReal(double result) {
    if (std::isinf(result)) {
        throw Fault(kFloatOverflow);
    }
    return PinValue::Real(result);
}

enum class Op { Add, Subtract, Multiply };

double RealOp(Op op, double a, double b) {
    switch (op) {
    case Op::Add:
        return a + b;
    case Op::Subtract:
        return a - b;
    case Op::Multiply:
        break;
    }
    return a * b;
}

PinValue Arithmetic(Op op, const PinValue& a, const PinValue& b) {
    // Any real operand makes the whole operation real: 2 + 0.5 gives the real 2.5, and a boolean
    // true counts as -1.0.
    if (a.IsReal() || b.IsReal()) {
        return CheckedReal(RealOp(op, a.ToReal(), b.ToReal()));
    }
    const Operand x = IntegerOperand(a);
    const Operand y = IntegerOperand(b);
    if (!x.wide && !y.wide) {
        // Both fit 32 bits, so the exact result fits 64; out of the 32-bit range it is redone
        // in double precision.
        const std::int64_t exact = op == Op::Add        ? x.value + y.value
                                   : op == Op::Subtract ? x.value - y.value
                                                        : x.value * y.value;
        // For example, INT32_MAX + 1 = 2147483648 does not fit, so the result is the real
        // 2147483648.0 instead of a wrapped integer.
        if (Fits32(exact)) {
            return PinValue::Integer(exact, IntWidth::S32);
        }
        return PinValue::Real(
            RealOp(op, static_cast<double>(x.value), static_cast<double>(y.value)));
    }
    // A 32-bit operand paired with a wide one joins here with its sign-extended value. Add and
    // subtract wrap modulo 2^64, and the unsigned casts keep the wrap defined.
    const auto ux = static_cast<std::uint64_t>(x.value);
    const auto uy = static_cast<std::uint64_t>(y.value);
    switch (op) {
    case Op::Add:
        return PinValue::Integer(static_cast<std::int64_t>(ux + uy), IntWidth::S64);
    case Op::Subtract:
        return PinValue::Integer(static_cast<std::int64_t>(ux - uy), IntWidth::S64);
    case Op::Multiply:
        break;
    }
    std::int64_t product = 0;
    // A product past 64 bits becomes a real instead of wrapping.
    if (__builtin_mul_overflow(x.value, y.value, &product)) {
        return PinValue::Real(static_cast<double>(x.value) * static_cast<double>(y.value));
    }
    return PinValue::Integer(product, IntWidth::S64);
}

enum class Direction { Left, Right };

PinValue Shift(Direction direction, const PinValue& value, const PinValue& count) {
    const Operand v = IntegerOperand(value);
    const Operand c = IntegerOperand(count);
    // Two 32-bit operands shift as unsigned 32 bits by the count's low five bits: a count of 33
    // shifts by 1, and a right shift fills with zeros, so -8 >> 1 gives 2147483644.
    if (!v.wide && !c.wide) {
        const auto bits = static_cast<std::uint32_t>(v.value);
        const auto n = static_cast<unsigned>(c.value & 31);
        const std::uint32_t shifted = direction == Direction::Left ? bits << n : bits >> n;
        return PinValue::Integer(static_cast<std::int32_t>(shifted), IntWidth::S32);
    }
    // The count's low byte read as a signed number: 0 to 63 shift, 64 to 127 clear everything,
    // negative counts use their low five bits.
    const auto low = static_cast<std::int8_t>(static_cast<std::uint8_t>(c.value & 0xFF));
    const auto bits = static_cast<std::uint64_t>(v.value);
    std::uint64_t shifted = 0;
    // For example, a count of 70 clears everything; 200 has low byte -56, whose low five bits
    // shift by 8; 256 has low byte 0 and shifts nothing.
    if (low < 64) {
        const auto n = static_cast<unsigned>(low < 0 ? (low & 31) : low);
        shifted = direction == Direction::Left ? bits << n : bits >> n;
    }
    return PinValue::Integer(static_cast<std::int64_t>(shifted), IntWidth::S64);
}

enum class Logic { And, Or };

PinValue Combine(Logic logic, const PinValue& a, const PinValue& b) {
    // Only two booleans give a boolean; a boolean with an integer combines bitwise with true as
    // -1, so true AND 6 gives 6.
    if (a.IsBoolean() && b.IsBoolean()) {
        return PinValue::Boolean(logic == Logic::And ? a.BooleanValue() && b.BooleanValue()
                                                     : a.BooleanValue() || b.BooleanValue());
    }
    const Operand x = IntegerOperand(a);
    const Operand y = IntegerOperand(b);
    const std::int64_t bits = logic == Logic::And ? (x.value & y.value) : (x.value | y.value);
    // The result stays 32-bit only when neither operand is wide; in a wide combine, a narrow
    // operand's sign-extended bits take part.
    if (!x.wide && !y.wide) {
        return PinValue::Integer(bits, IntWidth::S32);
    }
    return PinValue::Integer(bits, IntWidth::S64);
}

std::partial_ordering Compare(const PinValue& a, const PinValue& b) {
    if (a.IsReal() || b.IsReal()) {
        // The ordering is partial because a NaN compares unordered, and then NumericEqual,
        // NumericGreater and NumericLess all return false.
        return a.ToReal() <=> b.ToReal();
    }
    // Integers of both groups compare exactly as 64-bit values; empty counts as 0 and true as -1.
    return IntegerOperand(a).value <=> IntegerOperand(b).value;
}

} // namespace

PinValue any_kind::Add(const PinValue& a, const PinValue& b) {
    return Arithmetic(Op::Add, a, b);
}
PinValue any_kind::Subtract(const PinValue& a, const PinValue& b) {
    return Arithmetic(Op::Subtract, a, b);
}
PinValue Multiply(const PinValue& a, const PinValue& b) {
    return Arithmetic(Op::Multiply, a, b);
}

// Both operands are read as reals, so 7 / 2 gives 3.5; a non-zero value over 0 is infinite and
// throws through CheckedReal.
PinValue Divide(const PinValue& a, const PinValue& b) {
    return CheckedReal(a.ToReal() / b.ToReal());
}

PinValue ShiftLeft(const PinValue& value, const PinValue& count) {
    return Shift(Direction::Left, value, count);
}

PinValue ShiftRight(const PinValue& value, const PinValue& count) {
    return Shift(Direction::Right, value, count);
}

PinValue any_kind::And(const PinValue& a, const PinValue& b) {
    return Combine(Logic::And, a, b);
}
PinValue any_kind::Or(const PinValue& a, const PinValue& b) {
    return Combine(Logic::Or, a, b);
}

PinValue Not(const PinValue& value) {
    if (value.IsBoolean()) {
        return PinValue::Boolean(!value.BooleanValue());
    }
    // An empty value or a real has no width of its own, so it is complemented as a 32-bit integer;
    // empty gives -1.
    if (!value.IsInteger()) {
        return PinValue::Integer(~IntegerOperand(value).value, IntWidth::S32);
    }
    const std::int64_t v = value.IntegerValue();
    // Unsigned widths mask to their size and signed widths wrap to it: U8 5 gives 250, and S8 5
    // gives -6.
    switch (value.width()) {
    case IntWidth::U8:
        return PinValue::Integer(~v & 0xFF, IntWidth::U8);
    case IntWidth::S8:
        return PinValue::Integer(static_cast<std::int8_t>(~v), IntWidth::S8);
    case IntWidth::S16:
        return PinValue::Integer(static_cast<std::int16_t>(~v), IntWidth::S16);
    case IntWidth::S32:
        return PinValue::Integer(static_cast<std::int32_t>(~v), IntWidth::S32);
    case IntWidth::U16:
        return PinValue::Integer(~v & 0xFFFF, IntWidth::U16);
    case IntWidth::U32:
        return PinValue::Integer(~v & 0xFFFFFFFF, IntWidth::U32);
    case IntWidth::S64:
        break;
    }
    return PinValue::Integer(~v, IntWidth::S64);
}

bool NumericEqual(const PinValue& a, const PinValue& b) {
    return Compare(a, b) == 0;
}
bool NumericGreater(const PinValue& a, const PinValue& b) {
    return Compare(a, b) > 0;
}
bool NumericLess(const PinValue& a, const PinValue& b) {
    return Compare(a, b) < 0;
}

} // namespace vexa
