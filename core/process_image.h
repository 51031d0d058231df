#pragma once

#include "address.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace vexa {

// Status of every read and write of the process image.
enum class AccessStatus : std::int8_t { Invalid = -1, Written = 0, Constant = 1, Location = 2 };

// The bits an access reaches: `count` bytes from `byte` of the area; of the first byte only the
// bits of `mask` (a bit address reaches one bit), of the others all of them.
struct Reach {
    Area area = Area::I;
    std::int32_t byte = 0;
    int count = 1;
    std::uint8_t mask = 0xFF;
    friend bool operator==(const Reach&, const Reach&) = default;
};

template <class T> struct ReadResult {
    T value{};
    AccessStatus status = AccessStatus::Invalid;
};

// The simulated controller memory: three separate byte areas, little-endian multi-byte values,
// single-precision reals. Bits may be held (forced): every write then leaves them at the value they
// are held at, and what it wrote there is kept underneath, for when they are let go. Each operation
// takes an address text, which it parses, or an address parsed before (a block that executes every
// scan keeps its parsed address, ParsedAddress).
class ProcessImage {
public:
    static constexpr std::size_t kInputBytes = 50;
    static constexpr std::size_t kOutputBytes = 50;
    static constexpr std::size_t kMarkerBytes = 100;

    ReadResult<bool> ReadBit(const BitAddress& address) const;
    AccessStatus WriteBit(const BitAddress& address, bool value);
    ReadResult<std::int64_t> ReadSigned(const NumericAddress& address) const;
    ReadResult<std::int64_t> ReadUnsigned(const NumericAddress& address) const;
    AccessStatus WriteInteger(const NumericAddress& address, std::int32_t value);
    ReadResult<double> ReadReal(const RealAddress& address) const;
    AccessStatus WriteReal(const RealAddress& address, double value);

    ReadResult<bool> ReadBit(std::string_view text) const { return ReadBit(ParseBitAddress(text)); }
    AccessStatus WriteBit(std::string_view text, bool value) {
        return WriteBit(ParseBitAddress(text), value);
    }
    ReadResult<std::int64_t> ReadSigned(std::string_view text) const {
        return ReadSigned(ParseNumericAddress(text));
    }
    ReadResult<std::int64_t> ReadUnsigned(std::string_view text) const {
        return ReadUnsigned(ParseNumericAddress(text));
    }
    AccessStatus WriteInteger(std::string_view text, std::int32_t value) {
        return WriteInteger(ParseNumericAddress(text), value);
    }
    ReadResult<double> ReadReal(std::string_view text) const {
        return ReadReal(ParseRealAddress(text));
    }
    AccessStatus WriteReal(std::string_view text, double value) {
        return WriteReal(ParseRealAddress(text), value);
    }
    void ClearProcessImage();

    // What an address reaches; none for a constant or an address outside its area.
    static std::optional<Reach> ReachOf(const BitAddress& address);
    static std::optional<Reach> ReachOf(const NumericAddress& address);
    static std::optional<Reach> ReachOf(const RealAddress& address);

    // Holds the reach's bits at `values` (one byte per byte reached) until they are let go.
    void Hold(const Reach& reach, std::span<const std::uint8_t> values);
    // Lets the reach's held bits go: they take what was last written to them meanwhile.
    void Release(const Reach& reach);
    void ReleaseAll();
    // Whether any bit of the reach is held.
    bool Held(const Reach& reach) const;

    std::span<const std::uint8_t> Bytes(Area area) const;
    std::span<std::uint8_t> Bytes(Area area);

private:
    static constexpr std::size_t kAllBytes = kInputBytes + kOutputBytes + kMarkerBytes;
    static std::size_t AreaSize(Area area);
    // Where an area's bytes start in the held tables.
    static std::size_t Offset(Area area);
    // After a write of `count` bytes from `byte`: what it wrote on held bits goes underneath and
    // the held values come back.
    void Keep(Area area, std::int32_t byte, int count);

    std::array<std::uint8_t, kInputBytes> inputs_{};
    std::array<std::uint8_t, kOutputBytes> outputs_{};
    std::array<std::uint8_t, kMarkerBytes> markers_{};
    bool holding_ = false;
    // Per byte of every area: the held bits, their values, and what writes left underneath.
    std::array<std::uint8_t, kAllBytes> heldMask_{};
    std::array<std::uint8_t, kAllBytes> heldValue_{};
    std::array<std::uint8_t, kAllBytes> under_{};
};

} // namespace vexa
