#include "memory_estimate.h"

#include "controller_capacity.h"

namespace vexa {

namespace {

constexpr std::size_t kEnable = 1; // useEN, EN and ENO share a byte
constexpr std::size_t kBool = 1;
constexpr std::size_t kNumber = 4; // an integer (long on SDCC) or a real (float)

// The helpers the library's routines share, each compiled once for all that call it, with the
// external memory it takes: the compiler's own routines keep their parameters there, the library's
// own are reentrant and keep theirs on the stack.
enum Helper : unsigned {
    kDivide = 1u << 0,       // 33: the remainder and the compiler's divisions
    kDisplay = 1u << 1,      // 128: the line buffers and what is shown
    kNumberText = 1u << 2,   // 17
    kLongMultiply = 1u << 3, // 4
    kFloatToLong = 1u << 4,  // 4
};
constexpr std::size_t kHelperBytes[] = {33, 128, 17, 4, 4};

// A block type on the controller: the members of its structure after the enable byte (as
// runtime/README.md lists them), what its routine alone takes (the compiler's routines it calls
// that no other part does), and the helpers it calls.
struct Part {
    std::string_view identifier;
    std::size_t structure;
    std::size_t routine;
    unsigned helpers;
};

// IN, PT, Q, ET; prevIN, the units (4) and 625ths of a millisecond (2) left and the clock they
// were taken at (4)
constexpr std::size_t kTimer = 3 * kBool + 4 * kNumber + 2;

constexpr Part kParts[] = {
    {"TbIN", kBool, 0, 0},
    {"TbOUT", kBool, 0, 0},
    {"TiIN", kNumber, 0, 0},
    {"TiOUT", kNumber, 0, 0},
    {"TwIN", kNumber, 0, 0},
    {"TwOUT", kNumber, 0, 0},
    {"TrIN", kNumber, 0, 0},
    {"TrOUT", kNumber, 0, 0},
    {"TbAND", 0, 0, 0}, // OUT and IN1 to IN4 are bits of the enable byte
    {"TbOR", 0, 0, 0},
    {"TbNOT", 2 * kBool, 0, 0},
    {"TbFP", 3 * kBool, 0, 0},
    {"TbFN", 3 * kBool, 0, 0},
    {"TbRS", 3 * kBool, 0, 0},
    {"TiADD", 3 * kNumber, 0, 0},
    {"TiSUBB", 3 * kNumber, 0, 0},
    {"TiMULL", 3 * kNumber, 0, kLongMultiply},
    {"TiDIV", 3 * kNumber, 0, kDivide},
    {"TiSHR", 3 * kNumber, 0, 0},
    {"TiSHL", 3 * kNumber, 0, 0},
    {"TiEQ", 2 * kNumber + kBool, 0, 0},
    {"TiGT", 2 * kNumber + kBool, 0, 0},
    {"TiLS", 2 * kNumber + kBool, 0, 0},
    {"TiMOVE", 2 * kNumber, 0, 0},
    {"TrADD", 3 * kNumber, 0, 0},
    {"TrSUBB", 3 * kNumber, 0, 0},
    {"TrMULL", 3 * kNumber, 0, 0},
    {"TrDIV", 3 * kNumber, 0, 0},
    {"TrEQ", 2 * kNumber + kBool, 0, 0},
    {"TrGT", 2 * kNumber + kBool, 0, 0},
    {"TrLS", 2 * kNumber + kBool, 0, 0},
    {"TrMOVE", 2 * kNumber, 0, 0},
    {"TINT_TO_FLT", 2 * kNumber, 0, 0},
    {"TFLT_TO_INT", 2 * kNumber, 0, kFloatToLong},
    {"TpTIMER", kTimer, 2, kDivide},
    {"TpTimer", kTimer, 2, kDivide},
    // CU, CD, S, PV, R, Q, CV; prevCU, prevCD
    {"TpCOUNT", 7 * kBool + 2 * kNumber, 0, 0},
    // WAVE, N, OUT; phase
    {"TpGEN", 4 * kNumber, 20, 0},
    // SP to MV, MAN, HL to ERR, QH, QL; errorSum, prevPV
    {"TpPID", 14 * kNumber + 3 * kBool, 0, 0},
    {"TpDPL_STR", 3 * kNumber, 0, kDisplay},
    {"TpDPL_INT", 3 * kNumber, 0, kDisplay | kNumberText},
    {"TpDPL_REAL", 4 * kNumber, 4, kDisplay | kNumberText | kFloatToLong},
    {"TpDPL_WBUF", 0, 0, kDisplay},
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
