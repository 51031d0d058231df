#include "memory_estimate.h"

#include "controller_capacity.h"

namespace vexa {

namespace {

constexpr std::size_t kEnable = 3; // useEN, EN, ENO
constexpr std::size_t kBool = 1;
constexpr std::size_t kNumber = 4; // an integer (long on SDCC) or a real (float)

struct Structure {
    std::string_view identifier;
    std::size_t bytes;
};

// The members after the enable bytes, as runtime/README.md lists them.
constexpr Structure kStructures[] = {
    {"TbIN", kBool},
    {"TbOUT", kBool},
    {"TiIN", kNumber},
    {"TiOUT", kNumber},
    {"TwIN", kNumber},
    {"TwOUT", kNumber},
    {"TrIN", kNumber},
    {"TrOUT", kNumber},
    {"TbAND", 5 * kBool},
    {"TbOR", 5 * kBool},
    {"TbNOT", 2 * kBool},
    {"TbFP", 3 * kBool},
    {"TbFN", 3 * kBool},
    {"TbRS", 3 * kBool},
    {"TiADD", 3 * kNumber},
    {"TiSUBB", 3 * kNumber},
    {"TiMULL", 3 * kNumber},
    {"TiDIV", 3 * kNumber},
    {"TiSHR", 3 * kNumber},
    {"TiSHL", 3 * kNumber},
    {"TiEQ", 2 * kNumber + kBool},
    {"TiGT", 2 * kNumber + kBool},
    {"TiLS", 2 * kNumber + kBool},
    {"TiMOVE", 2 * kNumber},
    {"TrADD", 3 * kNumber},
    {"TrSUBB", 3 * kNumber},
    {"TrMULL", 3 * kNumber},
    {"TrDIV", 3 * kNumber},
    {"TrEQ", 2 * kNumber + kBool},
    {"TrGT", 2 * kNumber + kBool},
    {"TrLS", 2 * kNumber + kBool},
    {"TrMOVE", 2 * kNumber},
    {"TINT_TO_FLT", 2 * kNumber},
    {"TFLT_TO_INT", 2 * kNumber},
    // IN, PT, Q, ET; prevIN, the deadline's millisecond (4) and tick (2)
    {"TpTIMER", 3 * kBool + 3 * kNumber + 2},
    {"TpTimer", 3 * kBool + 3 * kNumber + 2},
    // CU, CD, S, PV, R, Q, CV; prevCU, prevCD
    {"TpCOUNT", 7 * kBool + 2 * kNumber},
    // WAVE, N, OUT; phase
    {"TpGEN", 4 * kNumber},
    // SP to MV, MAN, HL to ERR, QH, QL; errorSum, prevPV
    {"TpPID", 14 * kNumber + 3 * kBool},
    {"TpDPL_STR", 3 * kNumber},
    {"TpDPL_INT", 3 * kNumber},
    {"TpDPL_REAL", 4 * kNumber},
    {"TpDPL_WBUF", 0},
};

} // namespace

std::optional<std::size_t> ControllerStructureBytes(std::string_view identifier) {
    for (const Structure& structure : kStructures) {
        if (structure.identifier == identifier) {
            return kEnable + structure.bytes;
        }
    }
    return std::nullopt;
}

std::size_t EstimatedMemoryBytes(const std::vector<TatDiagram*>& pages) {
    std::size_t bytes = kLibraryMemoryBytes;
    for (const TatDiagram* page : pages) {
        for (std::size_t i = 0; i < page->BlockCount(); ++i) {
            bytes += ControllerStructureBytes(ControlIdentifier(page->Block(i))).value_or(0);
        }
    }
    return bytes;
}

std::optional<std::string> MemoryWarning(std::size_t estimate) {
    if (estimate <= kControllerMemoryBytes) {
        return std::nullopt;
    }
    return "warning: the program needs about " + ByteCount((estimate + 9) / 10 * 10) +
           " bytes of the controller's " + ByteCount(kControllerMemoryBytes) + " bytes of memory";
}

} // namespace vexa
