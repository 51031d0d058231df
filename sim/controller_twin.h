#pragma once

#include "controller_routines.h"
#include "diagram.h"
#include "display_output.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace vexa {

// The first time a block's value on the controller parted from the simulation's.
// A real that parts by no more than this share of its magnitude is single-precision rounding
// carried along (a PID, a generator): worth a note, not a warning.
inline constexpr double kRoundingLimit = 1e-5;

// The first time a block's value on the controller parted from the simulation's; or, for a
// rounding note, the instant the relative difference was largest.
struct Divergence {
    std::string function;
    std::string block;
    std::int64_t ms = 0;
    std::string simulated;
    std::string controller;
    double relative = 0; // of a rounding note
};

// "warning: FUNCTION/BLOCK at t=MS: simulation VALUE, controller VALUE"
std::string DivergenceWarning(const Divergence& divergence);
// "note: FUNCTION/BLOCK at t=MS: simulation VALUE, controller VALUE (relative difference R, the
// largest of the run)"
std::string RoundingNote(const Divergence& note);

// An input pin and the output pin that feeds it over a link, with that pin's block.
struct FeedingLink {
    const TLinkPoint* from;
    const TCustomDiagramBlock* fromBlock;
    const TLinkPoint* to;
};

// Runs the controller library's own routine beside every block that has one. Each such block
// keeps its structure as the controller keeps it, from the start of the simulation on. Before a
// run its inputs take what the controller would copy into them: the structure member of the
// feeding block where that block has a routine too, else the simulation's pin value as the
// controller stores it (an integer's low 32 bits, a real in single precision). After the run, the
// outputs that reach a link, or the text a put leaves on its display line, are compared with the
// simulation's; the first difference of each block is a `Divergence`. A real counts as the same
// when the simulation's value, stored in single precision, is the controller's; one that parts by
// a relative kRoundingLimit or less is remembered instead, and told once per block at the end of
// the run (`ReportNotes`). A text is the same when its bytes are, and a divergence tells it in
// UTF-8. A routine that keeps no state is not run again while nothing it read and nothing it was
// compared with has changed since a run that agreed.
class ControllerTwin {
public:
    static constexpr std::uint32_t kNone = UINT32_MAX;

    // A block's structure as the controller keeps it.
    struct Structure;

    // A page's blocks with routines, in the order of its scan.
    class Plan {
    public:
        // The entry of the schedule's `step`-th block, or kNone.
        std::uint32_t EntryOf(std::size_t step) const { return entryOfStep_[step]; }

    private:
        friend class ControllerTwin;
        // A member filled before the run: from the feeding block's member of the same type, or
        // else from the simulation's pin.
        struct Input {
            enum How : std::uint8_t { kCopyBool, kCopyWord, kFromPin };
            const void* source; // the feeding member, or the pin's PinValue
            std::uint16_t offset;
            std::uint8_t how;
            std::uint8_t type;
            std::uint8_t mask;       // of a boolean (see vx_member)
            std::uint8_t sourceMask; // of the feeding boolean
        };
        // A member compared after the run with the simulation's pin.
        struct Output {
            std::uint16_t offset;
            std::uint8_t type;
            std::uint8_t mask;
            const PinValue* pin;
        };
        // A put compares the text it leaves; these are the simulation's pins it reads, and for a
        // put string the panel whose display strings both sides name.
        struct Put {
            enum Kind : std::uint8_t { kInteger, kReal, kString };
            const TLinkPoint* enable = nullptr;
            const TLinkPoint* column = nullptr;
            const TLinkPoint* line = nullptr;
            const TLinkPoint* value = nullptr; // the integer, the real or the string's number
            const TLinkPoint* decimals = nullptr;
            const DisplayOutput* panel = nullptr;
            std::uint16_t lineMember = 0;
            Kind kind = kInteger;
        };
        struct Entry {
            TCustomDiagramBlock* block;
            Structure* structure;
            const int* mode;
            std::uint32_t firstInput;
            std::uint32_t inputCount;
            std::uint32_t firstOutput;
            std::uint32_t outputCount;
            std::uint32_t put; // in puts_, for a put
            // The last run agreed and the routine keeps no state: while its inputs and the
            // simulation's outputs stay as they were, another run would find the same.
            mutable bool settled = false;
        };
        const TatDiagram* page_ = nullptr;
        std::vector<std::uint32_t> entryOfStep_;
        std::vector<Entry> entries_;
        std::vector<Input> inputs_;
        std::vector<Output> outputs_;
        // Per output: the simulation's value at the entry's last comparison; per input filled
        // from a pin: the value it was filled with.
        mutable std::vector<PinValue> seen_;
        mutable std::vector<PinValue> inputSeen_;
        std::vector<Put> puts_;
    };

    ControllerTwin();
    ~ControllerTwin();
    ControllerTwin(const ControllerTwin&) = delete;
    ControllerTwin& operator=(const ControllerTwin&) = delete;

    // Every structure is forgotten (a new start clears the controller's memory).
    void Clear();
    // The structures of pages no longer in the project are forgotten.
    void KeepOnly(std::span<TatDiagram* const> pages);
    // The plan of a page whose blocks run in `order`, fed along `links`. Structures of the page's
    // blocks already known are kept, so an edit while running loses no timer or counter state.
    Plan Compile(const TatDiagram& page, std::span<TCustomDiagramBlock* const> order,
                 std::span<const FeedingLink> links);
    // The time of the scan that follows, for the timers and the reports.
    void SetTime(double nowDays);
    // Runs the routine of a plan's entry, right after the simulation executed its block.
    // `pinsStill`: the block's pins hold what they held at its last run (the scan left out a
    // block that nothing changed), so only the values taken from other structures are looked at.
    void Run(const Plan& plan, std::uint32_t entry, bool pinsStill);

    // Tells the rounding notes of the run, page by page in block order, once: blocks that also
    // diverged have their warning instead.
    void ReportNotes(std::span<TatDiagram* const> pages);

    std::function<void(const Divergence&)> OnDivergence;
    std::function<void(const Divergence&)> OnNote;

private:
    void Compare(const Plan& plan, const Plan::Entry& entry);
    static bool Steady(const Plan& plan, const Plan::Entry& entry, bool pinsStill);
    bool Rounded(Structure& structure, const Plan::Output& output,
                 const unsigned char* member) const;
    void ComparePut(const Plan& plan, const Plan::Entry& entry);
    // The library's put string reads the panel's display strings as they stand now, packed as
    // a program carries them.
    void HandOverDisplayStrings(const DisplayOutput* panel);
    void Report(const Plan& plan, const Plan::Entry& entry, std::string simulated,
                std::string controller);

    using Structures = std::unordered_map<const TCustomDiagramBlock*, std::unique_ptr<Structure>>;
    // Per page: links join blocks of one page only.
    std::unordered_map<const TatDiagram*, Structures> structures_;
    std::int64_t ms_ = 0;
    std::string packedStrings_;
};

} // namespace vexa
