#include "memory_estimate.h"

#include "controller_capacity.h"

namespace vexa {

namespace {

constexpr std::size_t kEnable = 3; // useEN, EN, ENO
constexpr std::size_t kBool = 1;
constexpr std::size_t kNumber = 4; // an integer (long on SDCC) or a real (float)

// The helpers the library's routines share, each compiled once for all that call it, with the
// external memory it takes; the compiler's own long multiplication and float-to-long conversion
// count as helpers too.
enum Helper : unsigned {
    kEnabled = 1u << 0,       // 2 bytes
    kArea = 1u << 1,          // 4
    kBitByte = 1u << 2,       // 6
    kValueBytes = 1u << 3,    // 14
    kSigned = 1u << 4,        // 6
    kWriteNumber = 1u << 5,   // 11
    kStore = 1u << 6,         // 8
    kDivide = 1u << 7,        // 41
    kDisplay = 1u << 8,       // 128: the line buffers and what is shown
    kDisplayInsert = 1u << 9, // 12
    kNumberText = 1u << 10,   // 17
    kLongMultiply = 1u << 11, // 4
    kFloatToLong = 1u << 12,  // 4
};
constexpr std::size_t kHelperBytes[] = {2, 4, 6, 14, 6, 11, 8, 41, 128, 12, 17, 4, 4};

constexpr unsigned kBitIo = kArea | kBitByte;
constexpr unsigned kNumberIo = kArea | kValueBytes;
constexpr unsigned kNumberOut = kNumberIo | kWriteNumber | kStore;
constexpr unsigned kPut = kEnabled | kDisplay | kDisplayInsert;

// A block type on the controller: the members of its structure after the enable bytes (as
// runtime/README.md lists them), its routine's parameters and locals, and the helpers it calls.
struct Part {
    std::string_view identifier;
    std::size_t structure;
    std::size_t routine;
    unsigned helpers;
};

constexpr Part kParts[] = {
    {"TbIN", kBool, 8, kBitIo},
    {"TbOUT", kBool, 11, kBitIo},
    {"TiIN", kNumber, 8, kNumberIo | kSigned},
    {"TiOUT", kNumber, 8, kNumberOut | kSigned},
    {"TwIN", kNumber, 8, kNumberIo},
    {"TwOUT", kNumber, 8, kNumberOut},
    {"TrIN", kNumber, 10, kNumberIo},
    {"TrOUT", kNumber, 10, kNumberIo | kStore},
    {"TbAND", 5 * kBool, 4, 0},
    {"TbOR", 5 * kBool, 4, 0},
    {"TbNOT", 2 * kBool, 2, kEnabled},
    {"TbFP", 3 * kBool, 2, kEnabled},
    {"TbFN", 3 * kBool, 2, kEnabled},
    {"TbRS", 3 * kBool, 2, kEnabled},
    {"TiADD", 3 * kNumber, 2, kEnabled},
    {"TiSUBB", 3 * kNumber, 2, kEnabled},
    {"TiMULL", 3 * kNumber, 2, kEnabled | kLongMultiply},
    {"TiDIV", 3 * kNumber, 6, kEnabled | kDivide},
    {"TiSHR", 3 * kNumber, 2, kEnabled},
    {"TiSHL", 3 * kNumber, 2, kEnabled},
    {"TiEQ", 2 * kNumber + kBool, 2, kEnabled},
    {"TiGT", 2 * kNumber + kBool, 2, kEnabled},
    {"TiLS", 2 * kNumber + kBool, 2, kEnabled},
    {"TiMOVE", 2 * kNumber, 2, kEnabled},
    {"TrADD", 3 * kNumber, 2, kEnabled},
    {"TrSUBB", 3 * kNumber, 2, kEnabled},
    {"TrMULL", 3 * kNumber, 2, kEnabled},
    {"TrDIV", 3 * kNumber, 2, kEnabled},
    {"TrEQ", 2 * kNumber + kBool, 2, kEnabled},
    {"TrGT", 2 * kNumber + kBool, 2, kEnabled},
    {"TrLS", 2 * kNumber + kBool, 2, kEnabled},
    {"TrMOVE", 2 * kNumber, 2, kEnabled},
    {"TINT_TO_FLT", 2 * kNumber, 2, kEnabled},
    {"TFLT_TO_INT", 2 * kNumber, 10, kEnabled | kFloatToLong},
    // IN, PT, Q, ET; prevIN, the deadline's millisecond (4) and tick (2)
    {"TpTIMER", 3 * kBool + 3 * kNumber + 2, 24, kEnabled | kDivide},
    {"TpTimer", 3 * kBool + 3 * kNumber + 2, 24, kEnabled | kDivide},
    // CU, CD, S, PV, R, Q, CV; prevCU, prevCD
    {"TpCOUNT", 7 * kBool + 2 * kNumber, 2, kEnabled},
    // WAVE, N, OUT; phase
    {"TpGEN", 4 * kNumber, 20, kEnabled},
    // SP to MV, MAN, HL to ERR, QH, QL; errorSum, prevPV
    {"TpPID", 14 * kNumber + 3 * kBool, 0, kEnabled},
    {"TpDPL_STR", 3 * kNumber, 4, kPut},
    {"TpDPL_INT", 3 * kNumber, 14, kPut | kNumberText},
    {"TpDPL_REAL", 4 * kNumber, 17, kPut | kNumberText | kFloatToLong},
    {"TpDPL_WBUF", 0, 2, kEnabled | kDisplay},
};

const Part* FindPart(std::string_view identifier) {
    for (const Part& part : kParts) {
        if (part.identifier == identifier) {
            return &part;
        }
    }
    return nullptr;
}

} // namespace

std::optional<std::size_t> ControllerStructureBytes(std::string_view identifier) {
    const Part* part = FindPart(identifier);
    return part != nullptr ? std::optional(kEnable + part->structure) : std::nullopt;
}

// The timer's two spellings are one part of the library.
std::size_t LibraryMemoryBytes(const std::set<std::string, std::less<>>& identifiers) {
    std::size_t bytes = kLibraryBaseMemoryBytes;
    unsigned helpers = 0;
    for (const std::string& identifier : identifiers) {
        const Part* part = FindPart(identifier);
        if (part != nullptr && !(identifier == "TpTimer" && identifiers.contains("TpTIMER"))) {
            bytes += part->routine;
            helpers |= part->helpers;
        }
    }
    for (std::size_t helper = 0; helper < std::size(kHelperBytes); ++helper) {
        if ((helpers & (1u << helper)) != 0) {
            bytes += kHelperBytes[helper];
        }
    }
    return bytes;
}

std::size_t EstimatedMemoryBytes(const std::vector<TatDiagram*>& pages) {
    std::size_t structures = 0;
    std::set<std::string, std::less<>> identifiers;
    for (const TatDiagram* page : pages) {
        for (std::size_t i = 0; i < page->BlockCount(); ++i) {
            const std::string identifier = ControlIdentifier(page->Block(i));
            structures += ControllerStructureBytes(identifier).value_or(0);
            identifiers.insert(identifier);
        }
    }
    return LibraryMemoryBytes(identifiers) + structures;
}

std::optional<std::string> MemoryWarning(std::size_t estimate) {
    if (estimate <= kControllerMemoryBytes) {
        return std::nullopt;
    }
    return "warning: the program needs about " + ByteCount((estimate + 9) / 10 * 10) +
           " bytes of the controller's " + ByteCount(kControllerMemoryBytes) + " bytes of memory";
}

} // namespace vexa
