/*
 * Keeps three fixed-size byte areas and serves typed reads and writes on them, each checking the
 * parsed address and its range first. Reads answer a constant address with its own value without
 * touching memory, while writes refuse constants. Forcing uses three parallel 200-byte tables
 * indexed through Offset: which bits are held, their held values, and what lies underneath. Hold
 * captures the underlying bits and imposes the held values. While holding_ is set, every write
 * ends with Keep to restore them, and Release puts the underlying bits back.
 */
#include "process_image.h"

#include "numeric.h"

#include <algorithm>
#include <bit>

namespace vexa {

namespace {

// Bit addresses reach every byte; numeric and real ones must end strictly before the last byte,
// so the last byte of an area is reachable only bit by bit.
bool BitInRange(std::size_t areaSize, std::int32_t byte) {
    // A negative byte converts to a huge size_t and so fails the same check.
    return static_cast<std::size_t>(byte) < areaSize;
}

bool ValueInRange(std::size_t areaSize, std::int32_t byte, int width) {
    // Example: a 4-byte value at byte 46 of a 50-byte area gives 50 < 50, false, so the highest
    // valid start is 45.
    return static_cast<std::size_t>(byte) + static_cast<std::size_t>(width) < areaSize;
}

// The highest-addressed byte is shifted in first and ends up most significant: bytes 0x34, 0x12 at
// width 2 give 0x1234.
std::uint32_t LoadLittleEndian(const std::uint8_t* bytes, int width) {
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i) {
        value = (value << 8) | bytes[i];
    }
    return value;
}

// Writes only the low `width` bytes, least significant first, and drops higher ones, so -1 at
// width 2 stores 0xFF 0xFF.
void StoreLittleEndian(std::uint8_t* bytes, std::uint32_t value, int width) {
    for (int i = 0; i < width; ++i) {
        bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// Moves the value's top byte up to bit 31, then an arithmetic shift back copies its sign. For
// example, 0xFF at width 1 shifts by 24 to 0xFF000000 and back to -1, while width 4 shifts by 0.
std::int64_t SignExtend(std::uint32_t value, int width) {
    const int shift = 32 - 8 * width;
    return static_cast<std::int32_t>(value << shift) >> shift;
}

} // namespace

// Area::M, and any value outside the listed cases, falls through to the markers.
std::span<const std::uint8_t> ProcessImage::Bytes(Area area) const {
    switch (area) {
    case Area::I:
        return inputs_;
    case Area::Q:
        return outputs_;
    case Area::M:
        break;
    }
    return markers_;
}

// Mutable counterpart of the const overload, with the same fallthrough to the markers.
std::span<std::uint8_t> ProcessImage::Bytes(Area area) {
    switch (area) {
    case Area::I:
        return inputs_;
    case Area::Q:
        return outputs_;
    case Area::M:
        break;
    }
    return markers_;
}

ReadResult<bool> ProcessImage::ReadBit(const BitAddress& address) const {
    // A constant is answered before any area lookup, so its area is never consulted.
    if (address.result == ParseResult::Constant) {
        return {address.constant, AccessStatus::Constant};
    }
    const auto area = Bytes(address.area);
    // Any other parse result, or a byte past the area, yields the default result: false with
    // Invalid.
    if (address.result != ParseResult::Address || !BitInRange(area.size(), address.byte)) {
        return {};
    }
    // Held bits read as their held value, since Keep leaves that value in the byte itself.
    return {((area[address.byte] >> address.bit) & 1) != 0, AccessStatus::Location};
}

AccessStatus ProcessImage::WriteBit(const BitAddress& address, bool value) {
    const auto area = Bytes(address.area);
    // Constants fail this test too, so a write to a constant reports Invalid.
    if (address.result != ParseResult::Address || !BitInRange(area.size(), address.byte)) {
        return AccessStatus::Invalid;
    }
    const auto mask = static_cast<std::uint8_t>(1u << address.bit);
    // Only the addressed bit changes; the rest of the byte stays as it was.
    area[address.byte] = value ? (area[address.byte] | mask) : (area[address.byte] & ~mask);
    // Keep must run after the store: it moves the fresh bit underneath if that bit is held, and
    // restores the held value.
    if (holding_) [[unlikely]] {
        Keep(address.area, address.byte, 1);
    }
    return AccessStatus::Written;
}

ReadResult<std::int64_t> ProcessImage::ReadSigned(const NumericAddress& address) const {
    if (address.result == ParseResult::Constant) {
        return {address.constant, AccessStatus::Constant};
    }
    const auto area = Bytes(address.area);
    if (address.result != ParseResult::Address ||
        !ValueInRange(area.size(), address.byte, address.width)) {
        return {};
    }
    // Example: bytes 0xFE 0xFF at width 2 load as 0xFFFE and sign-extend to -2, where ReadUnsigned
    // gives 65534 for the same bytes.
    const std::uint32_t raw = LoadLittleEndian(&area[address.byte], address.width);
    return {SignExtend(raw, address.width), AccessStatus::Location};
}

ReadResult<std::int64_t> ProcessImage::ReadUnsigned(const NumericAddress& address) const {
    if (address.result == ParseResult::Constant) {
        return {address.constant, AccessStatus::Constant};
    }
    const auto area = Bytes(address.area);
    if (address.result != ParseResult::Address ||
        !ValueInRange(area.size(), address.byte, address.width)) {
        return {};
    }
    return {LoadLittleEndian(&area[address.byte], address.width), AccessStatus::Location};
}

AccessStatus ProcessImage::WriteInteger(const NumericAddress& address, std::int32_t value) {
    const auto area = Bytes(address.area);
    if (address.result != ParseResult::Address ||
        !ValueInRange(area.size(), address.byte, address.width)) {
        return AccessStatus::Invalid;
    }
    // The int32 is reinterpreted as unsigned and truncated to the width, so a value outside a
    // narrow width's range wraps.
    StoreLittleEndian(&area[address.byte], static_cast<std::uint32_t>(value), address.width);
    if (holding_) [[unlikely]] {
        Keep(address.area, address.byte, address.width);
    }
    return AccessStatus::Written;
}

ReadResult<double> ProcessImage::ReadReal(const RealAddress& address) const {
    if (address.result == ParseResult::Constant) {
        return {address.constant, AccessStatus::Constant};
    }
    const auto area = Bytes(address.area);
    if (address.result != ParseResult::Address || !ValueInRange(area.size(), address.byte, 4)) {
        return {};
    }
    // The four bytes are reinterpreted as a float and then widened to double.
    return {std::bit_cast<float>(LoadLittleEndian(&area[address.byte], 4)), AccessStatus::Location};
}

AccessStatus ProcessImage::WriteReal(const RealAddress& address, double value) {
    const auto area = Bytes(address.area);
    if (address.result != ParseResult::Address || !ValueInRange(area.size(), address.byte, 4)) {
        return AccessStatus::Invalid;
    }
    // The double passes through ToSingle before its float bit pattern is stored.
    StoreLittleEndian(&area[address.byte], std::bit_cast<std::uint32_t>(ToSingle(value)), 4);
    if (holding_) [[unlikely]] {
        Keep(address.area, address.byte, 4);
    }
    return AccessStatus::Written;
}

void ProcessImage::ClearProcessImage() {
    inputs_.fill(0);
    outputs_.fill(0);
    markers_.fill(0);
    // The zeros go underneath held bits and the held values return, so a clear releases no force.
    if (holding_) {
        for (const Area area : {Area::I, Area::Q, Area::M}) {
            Keep(area, 0, static_cast<int>(AreaSize(area)));
        }
    }
}

// Static, so it checks against the fixed area sizes rather than any instance; negative bytes are
// rejected explicitly before the size_t comparison.
std::optional<Reach> ProcessImage::ReachOf(const BitAddress& address) {
    if (address.result != ParseResult::Address || address.byte < 0 ||
        !BitInRange(AreaSize(address.area), address.byte)) {
        return std::nullopt;
    }
    // The mask picks the addressed bit of the single byte: bit 3 gives 0x08.
    return Reach{address.area, address.byte, 1, static_cast<std::uint8_t>(1U << address.bit)};
}

std::optional<Reach> ProcessImage::ReachOf(const NumericAddress& address) {
    if (address.result != ParseResult::Address || address.byte < 0 ||
        !ValueInRange(AreaSize(address.area), address.byte, address.width)) {
        return std::nullopt;
    }
    // A numeric value reaches every bit of its `width` whole bytes.
    return Reach{address.area, address.byte, address.width, 0xFF};
}

std::optional<Reach> ProcessImage::ReachOf(const RealAddress& address) {
    if (address.result != ParseResult::Address || address.byte < 0 ||
        !ValueInRange(AreaSize(address.area), address.byte, 4)) {
        return std::nullopt;
    }
    return Reach{address.area, address.byte, 4, 0xFF};
}

std::size_t ProcessImage::AreaSize(Area area) {
    switch (area) {
    case Area::I:
        return kInputBytes;
    case Area::Q:
        return kOutputBytes;
    case Area::M:
        break;
    }
    return kMarkerBytes;
}

// The areas sit end to end in the held tables: inputs at 0, outputs at 50, markers at 100.
std::size_t ProcessImage::Offset(Area area) {
    switch (area) {
    case Area::I:
        return 0;
    case Area::Q:
        return kInputBytes;
    case Area::M:
        break;
    }
    return kInputBytes + kOutputBytes;
}

// Expects a reach that lies within its area, such as one from ReachOf, because it checks no bounds
// itself. Reached bytes beyond values.size() are not held.
void ProcessImage::Hold(const Reach& reach, std::span<const std::uint8_t> values) {
    const auto area = Bytes(reach.area);
    const std::size_t first = Offset(reach.area) + static_cast<std::size_t>(reach.byte);
    for (int i = 0; i < reach.count && i < static_cast<int>(values.size()); ++i) {
        const std::uint8_t mask = i == 0 ? reach.mask : 0xFF;
        const std::size_t at = first + static_cast<std::size_t>(i);
        std::uint8_t& byte = area[static_cast<std::size_t>(reach.byte + i)];
        // Bits held already keep what lies underneath them.
        const std::uint8_t fresh = mask & static_cast<std::uint8_t>(~heldMask_[at]);
        // Example: with byte 0x0A and mask 0x0F not yet held, under takes 0xA into its low bits.
        // If those bits were already held, fresh is 0 and the byte, which then shows the held
        // value, is not captured.
        under_[at] = static_cast<std::uint8_t>((under_[at] & ~fresh) | (byte & fresh));
        heldMask_[at] |= mask;
        // Held values are replaced for every mask bit, whether newly held or already held.
        heldValue_[at] = static_cast<std::uint8_t>((heldValue_[at] & ~mask) | (values[i] & mask));
    }
    // Once holding_ is set, later writes call Keep, and this Keep puts the new held values into
    // memory at once.
    holding_ = true;
    Keep(reach.area, reach.byte, reach.count);
}

void ProcessImage::Release(const Reach& reach) {
    const auto area = Bytes(reach.area);
    const std::size_t first = Offset(reach.area) + static_cast<std::size_t>(reach.byte);
    for (int i = 0; i < reach.count; ++i) {
        const std::size_t at = first + static_cast<std::size_t>(i);
        // Only held bits within the reach are restored; unheld bits keep their current value.
        const std::uint8_t mask = heldMask_[at] & (i == 0 ? reach.mask : 0xFF);
        std::uint8_t& byte = area[static_cast<std::size_t>(reach.byte + i)];
        // Held bits take whatever writes left underneath them in the meantime.
        byte = static_cast<std::uint8_t>((byte & ~mask) | (under_[at] & mask));
        heldMask_[at] = static_cast<std::uint8_t>(heldMask_[at] & ~mask);
    }
    // Scans all 200 bytes, so holding_ stays set while any bit anywhere is still held.
    holding_ = std::any_of(heldMask_.begin(), heldMask_.end(), [](auto mask) { return mask != 0; });
}

void ProcessImage::ReleaseAll() {
    for (const Area area : {Area::I, Area::Q, Area::M}) {
        // A whole-area reach with a full mask lets go of every held bit in that area.
        Release({area, 0, static_cast<int>(AreaSize(area)), 0xFF});
    }
}

bool ProcessImage::Held(const Reach& reach) const {
    // No bit can be held while holding_ is false, so the tables need no scan.
    if (!holding_) {
        return false;
    }
    const std::size_t first = Offset(reach.area) + static_cast<std::size_t>(reach.byte);
    for (int i = 0; i < reach.count; ++i) {
        // The first byte is tested only through the reach's mask; the others are tested in full.
        if ((heldMask_[first + static_cast<std::size_t>(i)] & (i == 0 ? reach.mask : 0xFF)) != 0) {
            return true;
        }
    }
    return false;
}

// Example: with held mask 0x01 and held value 1, a write that leaves 0x00 sets bit 0 of under to
// 0, and the byte goes back to 0x01.
void ProcessImage::Keep(Area area, std::int32_t byte, int count) {
    const auto bytes = Bytes(area);
    const std::size_t first = Offset(area) + static_cast<std::size_t>(byte);
    for (int i = 0; i < count; ++i) {
        const std::size_t at = first + static_cast<std::size_t>(i);
        const std::uint8_t mask = heldMask_[at];
        // Bytes with no held bits keep exactly what was written to them.
        if (mask == 0) {
            continue;
        }
        std::uint8_t& value = bytes[static_cast<std::size_t>(byte + i)];
        under_[at] = static_cast<std::uint8_t>((under_[at] & ~mask) | (value & mask));
        value = static_cast<std::uint8_t>((value & ~mask) | (heldValue_[at] & mask));
    }
}

} // namespace vexa
