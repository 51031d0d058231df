#include "hardware_warnings.h"

#include "address_blocks.h"
#include "numeric_blocks.h"
#include "process_image.h"
#include "program_source.h"

#include <array>
#include <bitset>
#include <cstdint>

namespace vexa {

namespace {

constexpr std::size_t kImageBytes = ProcessImage::kInputBytes;
static_assert(ProcessImage::kOutputBytes == kImageBytes);

// The areas a module transfers, indexed by the area's code (I 0, Q 1).
struct ModuleArea {
    int column;
    const char* letter;
    const char* image;
};

constexpr std::array<ModuleArea, 2> kModuleAreas = {{
    {HardwareColumn::InputArea, "I", "input image"},
    {HardwareColumn::OutputArea, "Q", "output image"},
}};

struct ByteRange {
    std::int64_t first = 0;
    std::int64_t last = 0;

    // Both ends are tested because a table start plus a length can run past the end: with the
    // 50-byte image, start 48 and length 4 give bytes 48-51, which are not in the image.
    bool InImage() const { return first >= 0 && last < static_cast<std::int64_t>(kImageBytes); }
};

// The bytes of a module's area; none when the row has no such area or no length.
std::optional<ByteRange> AreaBytes(const TextGrid& hardware, int row, const ModuleArea& area) {
    const std::optional<int> start = HardwareCellNumber(hardware.Cell(area.column, row));
    const std::optional<int> length =
        HardwareCellNumber(hardware.Cell(HardwareColumn::Length, row));
    // A missing or zero length transfers nothing, so such a row gives no range at all rather than
    // one whose last byte lies before its first.
    if (!start || !length || *length < 1) {
        return std::nullopt;
    }
    // The length counts the start byte itself: start 10 with length 4 covers bytes 10 to 13.
    return ByteRange{*start, std::int64_t{*start} + *length - 1};
}

// Any non-empty cell in a row from 1 on counts as a module, even when the row has no area.
bool HasModules(const TextGrid& hardware) {
    for (int row = 1; row < hardware.RowCount(); ++row) {
        for (int column = 0; column < hardware.ColumnCount(); ++column) {
            if (!hardware.Cell(column, row).empty()) {
                return true;
            }
        }
    }
    return false;
}

using Coverage = std::array<std::bitset<kImageBytes>, kModuleAreas.size()>;

// A range that leaves the image sets no bit at all, not even for its bytes inside it; overlapping
// modules just set the same bits again.
Coverage CoveredBytes(const TextGrid& hardware) {
    Coverage covered;
    for (int row = 1; row < hardware.RowCount(); ++row) {
        for (std::size_t area = 0; area < kModuleAreas.size(); ++area) {
            const std::optional<ByteRange> bytes = AreaBytes(hardware, row, kModuleAreas[area]);
            if (bytes && bytes->InImage()) {
                for (std::int64_t byte = bytes->first; byte <= bytes->last; ++byte) {
                    covered[area].set(static_cast<std::size_t>(byte));
                }
            }
        }
    }
    return covered;
}

struct AddressBytes {
    Area area = Area::M;
    ByteRange bytes;
};

// The bytes a block's address names; none for a constant or a text that is no address.
std::optional<AddressBytes> BytesOf(const TAddressBlock& block) {
    // A span is `width` bytes from `byte`: 1 for a bit, 4 for a real, and the parsed width for the
    // other numeric kinds.
    const auto span = [](Area area, std::int32_t byte, int width) {
        return AddressBytes{area, {byte, std::int64_t{byte} + width - 1}};
    };
    // A text that does not parse as an address, such as a constant, falls through to none, as does
    // a block that is neither bit nor numeric.
    if (dynamic_cast<const TBitBlock*>(&block) != nullptr) {
        const BitAddress address = ParseBitAddress(block.StrAddress);
        if (address.result == ParseResult::Address) {
            return span(address.area, address.byte, 1);
        }
    } else if (const auto* numeric = dynamic_cast<const TNumericBlock*>(&block)) {
        if (numeric->Kind() == NumericKind::Real) {
            const RealAddress address = ParseRealAddress(block.StrAddress);
            if (address.result == ParseResult::Address) {
                return span(address.area, address.byte, 4);
            }
        } else {
            const NumericAddress address = ParseNumericAddress(block.StrAddress);
            if (address.result == ParseResult::Address) {
                return span(address.area, address.byte, address.width);
            }
        }
    }
    return std::nullopt;
}

bool Covers(const Coverage& covered, const AddressBytes& address) {
    if (address.area == Area::M) {
        return true;
    }
    // This test must come before the bitset lookup, because std::bitset::test throws
    // std::out_of_range for a byte past the image.
    if (!address.bytes.InImage()) {
        return false;
    }
    const auto& area = covered[static_cast<std::size_t>(address.area)];
    for (std::int64_t byte = address.bytes.first; byte <= address.bytes.last; ++byte) {
        if (!area.test(static_cast<std::size_t>(byte))) {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<std::string> ModuleBeyondImage(const TextGrid& hardware, int row) {
    for (const ModuleArea& area : kModuleAreas) {
        const std::optional<ByteRange> bytes = AreaBytes(hardware, row, area);
        if (bytes && !bytes->InImage()) {
            return "warning: module " + hardware.Cell(HardwareColumn::Module, row) + " in slot " +
                   std::to_string(row) + ": " + area.letter + " bytes " +
                   std::to_string(bytes->first) + "-" + std::to_string(bytes->last) +
                   " lie beyond the " + area.image;
        }
    }
    return std::nullopt;
}

std::vector<std::string> HardwareWarnings(const std::vector<TatDiagram*>& pages,
                                          const TextGrid& hardware) {
    if (!HasModules(hardware)) {
        return {"warning: the hardware table is empty: the program reads no inputs and writes no "
                "outputs"};
    }
    std::vector<std::string> warnings;
    for (int row = 1; row < hardware.RowCount(); ++row) {
        if (std::optional<std::string> line = ModuleBeyondImage(hardware, row)) {
            warnings.push_back(std::move(*line));
        }
    }
    // Coverage is built once and shared by all pages.
    const Coverage covered = CoveredBytes(hardware);
    for (const TatDiagram* page : pages) {
        for (std::size_t i = 0; i < page->BlockCount(); ++i) {
            const auto* block = dynamic_cast<const TAddressBlock*>(&page->Block(i));
            if (block == nullptr) {
                continue;
            }
            const std::optional<AddressBytes> address = BytesOf(*block);
            // An address that yields no bytes, such as a constant, gives no warning.
            if (address && !Covers(covered, *address)) {
                warnings.push_back("warning: " + page->FCName() + "/" + block->Name + ": " +
                                   block->StrAddress + " is not on any configured module");
            }
        }
    }
    return warnings;
}

} // namespace vexa
