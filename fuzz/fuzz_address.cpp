// The address grammar and the constants, and the process image reads and writes on the same text:
// a parser may only throw a Fault, and a write changes exactly the bytes its address names.
#include "address.h"
#include "fault.h"
#include "fuzz_check.h"
#include "process_image.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace vexa;
using fuzz::Check;

// Copies of every byte of all three areas, taken before a write so that ChangedOnly can compare
// against them afterwards.
struct Snapshot {
    std::array<std::vector<std::uint8_t>, 3> areas;

    // Areas are indexed 0 to 2 by casting to Area, the same range that ChangedOnly and the seeding
    // loop walk.
    explicit Snapshot(const ProcessImage& memory) {
        for (int a = 0; a < 3; ++a) {
            const auto bytes = memory.Bytes(static_cast<Area>(a));
            areas[a].assign(bytes.begin(), bytes.end());
        }
    }
};

// Only bytes [first, first + count) of `area` may differ from the snapshot.
bool ChangedOnly(const Snapshot& before, const ProcessImage& memory, Area area, std::int32_t first,
                 int count) {
    for (int a = 0; a < 3; ++a) {
        const auto bytes = memory.Bytes(static_cast<Area>(a));
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            // The upper bound is summed in 64 bits, so a byte number near the top of the 32-bit
            // range plus a width cannot wrap round and hide a stray write.
            const bool inside =
                static_cast<Area>(a) == area && static_cast<std::int64_t>(i) >= first &&
                static_cast<std::int64_t>(i) < static_cast<std::int64_t>(first) + count;
            // One changed byte outside the window is enough to fail; bytes inside may change or
            // stay, since writing a value already present leaves them equal.
            if (!inside && bytes[i] != before.areas[a][i]) {
                return false;
            }
        }
    }
    return true;
}

// Reads and writes take the same text the parser saw, so this checks that ReadBit and WriteBit
// agree with ParseBitAddress on what the text names.
void FuzzBit(std::string_view text, ProcessImage& memory) {
    const BitAddress parsed = ParseBitAddress(text);
    if (parsed.result == ParseResult::Constant) {
        const auto read = memory.ReadBit(text);
        Check(read.status == AccessStatus::Constant && read.value == parsed.constant,
              "a bit constant reads as itself");
        Check(memory.WriteBit(text, true) == AccessStatus::Invalid, "a constant takes no write");
        return;
    }
    // Text that is neither constant nor address must not read; no write is tried for it.
    if (parsed.result != ParseResult::Address) {
        Check(memory.ReadBit(text).status == AccessStatus::Invalid, "no address, no read");
        return;
    }
    Check(parsed.byte >= 0 && parsed.bit >= 0 && parsed.bit <= 7, "a bit address is in its form");
    // Writing true and then false flips the bit at least once from its seeded value, so a write
    // that touches nothing fails one of the two read-backs.
    for (const bool value : {true, false}) {
        const Snapshot before(memory);
        const AccessStatus status = memory.WriteBit(text, value);
        // The check runs whatever the status, so even a refused write must leave every byte
        // outside this one as it was.
        Check(ChangedOnly(before, memory, parsed.area, parsed.byte, 1),
              "a bit write stays in its byte");
        // Only a write reported as Written must read back; any other status skips the read.
        if (status == AccessStatus::Written) {
            const auto read = memory.ReadBit(text);
            Check(read.status == AccessStatus::Location && read.value == value,
                  "a written bit reads back");
        }
    }
}

void FuzzNumeric(std::string_view text, ProcessImage& memory) {
    const NumericAddress parsed = ParseNumericAddress(text);
    if (parsed.result == ParseResult::Constant) {
        const auto read = memory.ReadSigned(text);
        Check(read.status == AccessStatus::Constant && read.value == parsed.constant,
              "an integer constant reads as itself");
        // The constant is printed with std::to_string and parsed again, so the integer parser must
        // accept every value it yields, a negative one with its minus sign included.
        std::int32_t again = 0;
        Check(ParseIntegerConstant(std::to_string(parsed.constant), again) &&
                  again == parsed.constant,
              "an integer constant reads back from its decimal text");
        return;
    }
    // Unlike FuzzBit, text that is not an address returns here with no read check.
    if (parsed.result != ParseResult::Address) {
        return;
    }
    Check(parsed.width == 1 || parsed.width == 2 || parsed.width == 4,
          "a numeric address has a width");
    constexpr std::int32_t kPattern = -0x76543211; // every byte differs, the sign is set
    const Snapshot before(memory);
    // As in FuzzBit, the bytes are checked before the status is looked at.
    const AccessStatus status = memory.WriteInteger(text, kPattern);
    Check(ChangedOnly(before, memory, parsed.area, parsed.byte, parsed.width),
          "an integer write stays in its bytes");
    if (status != AccessStatus::Written) {
        return;
    }
    // For kPattern, whose low 32 bits are 0x89ABCDEF: width 1 gives unsigned 0xEF = 239 and, as
    // 239 >= 128, signed 239 - 256 = -17; width 2 gives 52719 and -12817; width 4 gives 2309737967
    // and -1985229329.
    const int bits = 8 * parsed.width;
    // The full mask for 32 bits; narrower widths take 2^bits - 1, for example 0xFF for one byte.
    const std::uint64_t mask = bits == 32 ? 0xFFFFFFFFu : (1ull << bits) - 1;
    const auto unsignedValue =
        static_cast<std::int64_t>(static_cast<std::uint32_t>(kPattern) & mask);
    // Two's complement: a value with its top bit set stands for itself minus 2^bits.
    const std::int64_t signedValue = unsignedValue >= (std::int64_t{1} << (bits - 1))
                                         ? unsignedValue - (std::int64_t{1} << bits)
                                         : unsignedValue;
    Check(memory.ReadUnsigned(text).value == unsignedValue, "an integer reads back unsigned");
    Check(memory.ReadSigned(text).value == signedValue, "an integer reads back signed");
}

void FuzzReal(std::string_view text, ProcessImage& memory) {
    const RealAddress parsed = ParseRealAddress(text);
    if (parsed.result == ParseResult::Constant) {
        Check(std::isfinite(parsed.constant), "a real constant is a number");
        const auto read = memory.ReadReal(text);
        Check(read.status == AccessStatus::Constant && read.value == parsed.constant,
              "a real constant reads as itself");
        return;
    }
    if (parsed.result != ParseResult::Address) {
        return;
    }
    const Snapshot before(memory);
    // -2.75 is exact in binary floating point, so the read-back compares with == and needs no
    // tolerance.
    const AccessStatus status = memory.WriteReal(text, -2.75);
    Check(ChangedOnly(before, memory, parsed.area, parsed.byte, 4),
          "a real write stays in its bytes");
    if (status == AccessStatus::Written) {
        Check(memory.ReadReal(text).value == -2.75, "a real reads back");
    }
}

// Text that does not parse as a real number is skipped; text that does must give a finite value
// that survives printing and parsing again.
void FuzzRealNumber(std::string_view text) {
    double value = 0.0;
    if (!ParseRealNumber(text, value)) {
        return;
    }
    Check(std::isfinite(value), "a real number is finite");
    char shortest[64];
    // Seventeen significant digits are enough for any double to print and parse back to the same
    // value, which the equality check relies on.
    std::snprintf(shortest, sizeof shortest, "%.17g", value);
    double again = 0.0;
    Check(ParseRealNumber(shortest, again) && again == value, "a real number reads back");
}

} // namespace

// A fresh ProcessImage per input keeps inputs apart; within one input FuzzBit, FuzzNumeric and
// FuzzReal share it, each taking its own snapshot first.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ProcessImage memory;
    // Bytes that are not zero, so that a write of zeros or ones would show.
    for (int a = 0; a < 3; ++a) {
        auto bytes = memory.Bytes(static_cast<Area>(a));
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            // Byte i of area a is (i*37 + a*11 + 5) mod 256, for example byte 2 of area 1 is 90;
            // neighbouring bytes differ by 37 mod 256, so none repeats its neighbour.
            bytes[i] = static_cast<std::uint8_t>(i * 37 + static_cast<std::size_t>(a) * 11 + 5);
        }
    }
    // A byte number too long for 32 bits is the one documented conversion fault.
    try {
        // Each target has its own try, so a Fault in one still lets the next run; any other
        // exception escapes to the fuzzer as a crash.
        FuzzBit(text, memory);
    } catch (const Fault&) {
    }
    try {
        FuzzNumeric(text, memory);
    } catch (const Fault&) {
    }
    try {
        FuzzReal(text, memory);
    } catch (const Fault&) {
    }
    // These two calls run outside any try, so any exception from them ends the run as a crash.
    FuzzRealNumber(text);
    bool boolean = false;
    // The result is ignored; the call only has to finish without crashing or throwing.
    ParseBooleanConstant(text, boolean);
    return 0;
}
