/*
 * Runs each page's blocks a second time through the controller library's own routines, on byte
 * structures laid out as the controller keeps them, and reports where the controller's outputs
 * part from the simulation's pins. Compile turns a page's scan order and links into a Plan: one
 * entry per block that runs, holding ranges into shared input and output lists, where a linked
 * input is copied straight from the feeder's structure when both members have one type and is
 * otherwise taken from the pin. Run fills a block's inputs, runs its routine and checks the result
 * with Compare or ComparePut, skipping a settled block whose values have not moved. The first real
 * mismatch marks the structure diverged and ends its checking; real differences within the
 * rounding limit are kept as notes that ReportNotes hands on.
 */
#include "controller_twin.h"

#include "code_page.h"
#include "controller_values.h"
#include "display_blocks.h"
#include "number_format.h"
#include "numeric.h"
#include "timer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unordered_set>

namespace vexa {

// The largest structure, the PID's, takes 68 bytes.
constexpr std::size_t kStructureBytes = 96;

// One block's controller-side memory and its bookkeeping; Compile keeps it across plans only while
// the same routine and block name stay at the same block address.
struct ControllerTwin::Structure {
    Structure(const vx_routine* r, std::string n) : routine(r), name(std::move(n)) {}
    unsigned char* Bytes() { return bytes; }

    // What every run reads comes first, so that a run touches few cache lines.
    const vx_routine* routine;
    // Set by Report; from then on Run no longer compares the block's outputs, and ReportNotes
    // gives no note for it.
    bool diverged = false;
    // Left out of the latest plan: its outputs did not follow the simulation's.
    bool idle = true;
    // Starts all zero like the controller's cleared memory; Compile skips a routine whose size
    // exceeds kStructureBytes, so members always lie inside.
    alignas(8) unsigned char bytes[kStructureBytes] = {};
    // Per real member (by offset / 4): the largest magnitude it held in the run, the scale its
    // differences are measured against.
    std::array<float, kStructureBytes / 4> scale{};
    // The block's name: a block deleted and another pasted at its address is not the same.
    std::string name;
    // The largest rounding difference seen, with the values and the instant it was seen at.
    double noteRelative = 0;
    double noteSimulated = 0;
    float noteController = 0;
    std::int64_t noteMs = 0;
};

namespace {

// SetTime's time comes in days and the library's clock counts milliseconds.
constexpr double kMsPerDay = 86400000.0;
// The columns of a display line; nothing put beyond them is ever shown.
constexpr std::size_t kDisplayColumns = 16;

// The scan ends at the first unnamed member, since the table leaves unused members without a name;
// a pin the routine lacks gives nullptr.
const vx_member* FindMember(const vx_routine& routine, const std::string& name) {
    for (unsigned k = 0; k < VX_MAX_MEMBERS && routine.members[k].name != nullptr; ++k) {
        if (name == routine.members[k].name) {
            return &routine.members[k];
        }
    }
    return nullptr;
}

const TLinkPoint* FindPin(const TCustomDiagramBlock& block, std::string_view name) {
    for (const TLinkPoint& pin : block.Pins()) {
        if (pin.AnchorName == name) {
            return &pin;
        }
    }
    return nullptr;
}

// A block without the pin reads as 0.
std::int32_t PinInt32(const TLinkPoint* pin) {
    return pin != nullptr ? pin->AnchorValue.ToInt32() : 0;
}

// The 16 columns a put alone leaves on a blank line of the panel.
std::string ShownPut(std::int32_t column, std::int32_t line, const std::string& text) {
    constexpr auto width = static_cast<std::int32_t>(kDisplayColumns);
    std::string shown(kDisplayColumns, ' ');
    // A column outside 0 to 15 or a line outside 0 to 3 leaves the whole line blank. Example:
    // column 12 with "Pump on" keeps only "Pump" in columns 12 to 15.
    if (column >= 0 && column < width && line >= 0 && line < 4) {
        const auto at = static_cast<std::size_t>(column);
        const std::size_t length = std::min(text.size(), shown.size() - at);
        shown.replace(at, length, text, 0, length);
    }
    return shown;
}

// The text in view, in the program's UTF-8: the display shows bytes of the code page.
std::string Quoted(const std::string& shown) {
    // Both ends' spaces are trimmed before conversion; an all-blank line is shown as two quote
    // marks.
    const auto first = shown.find_first_not_of(' ');
    if (first == std::string::npos) {
        return "\"\"";
    }
    return "\"" + Cp1251ToUtf8(shown.substr(first, shown.find_last_not_of(' ') - first + 1)) + "\"";
}

const std::vector<std::string>& StringsOf(const DisplayOutput* panel) {
    // A static empty list gives a reference that stays valid when there is no panel.
    static const std::vector<std::string> none;
    return panel != nullptr ? panel->DisplayStrings() : none;
}

} // namespace

std::string DivergenceWarning(const Divergence& divergence) {
    return "warning: " + divergence.function + "/" + divergence.block +
           " at t=" + std::to_string(divergence.ms) + ": simulation " + divergence.simulated +
           ", controller " + divergence.controller;
}

std::string RoundingNote(const Divergence& note) {
    char relative[32];
    // Two significant digits keep the note short.
    std::snprintf(relative, sizeof relative, "%.2g", note.relative);
    return "note: " + note.function + "/" + note.block + " at t=" + std::to_string(note.ms) +
           ": simulation " + note.simulated + ", controller " + note.controller +
           " (relative difference " + relative + ", the largest of the run)";
}

ControllerTwin::ControllerTwin() = default;
ControllerTwin::~ControllerTwin() = default;

// Every page's structures go, so the next Compile starts each block from cleared memory.
void ControllerTwin::Clear() {
    structures_.clear();
}

void ControllerTwin::KeepOnly(std::span<TatDiagram* const> pages) {
    // The span is captured by value; a page not in it loses all its structures.
    std::erase_if(structures_, [pages](const auto& entry) {
        return std::find(pages.begin(), pages.end(), entry.first) == pages.end();
    });
}

ControllerTwin::Plan ControllerTwin::Compile(const TatDiagram& page,
                                             std::span<TCustomDiagramBlock* const> order,
                                             std::span<const FeedingLink> links) {
    Plan plan;
    plan.page_ = &page;
    // Steps whose block gets no entry keep kNone.
    plan.entryOfStep_.assign(order.size(), kNone);
    // The page's blocks keep their structures; those of blocks deleted since go with the old map.
    Structures& kept = structures_[&page];
    Structures structures;
    for (TCustomDiagramBlock* block : order) {
        const vx_routine* routine = vx_find_routine(ControlIdentifier(*block).c_str());
        // A block without a routine, or whose structure does not fit, gets no structure and no
        // entry and is never compared.
        if (routine == nullptr || routine->size > kStructureBytes) {
            continue;
        }
        auto& structure = structures[block];
        // Reuse needs the same routine and the same name, so a block deleted and another pasted at
        // its address starts fresh.
        if (const auto found = kept.find(block); found != kept.end() &&
                                                 found->second->routine == routine &&
                                                 found->second->name == block->Name) {
            structure = std::move(found->second);
        } else {
            structure = std::make_unique<Structure>(routine, block->Name);
        }
    }
    // Replacing the map drops the structures of blocks no longer in the order.
    kept = std::move(structures);
    const auto structureOf = [&kept](const TCustomDiagramBlock* block) -> Structure* {
        const auto found = kept.find(block);
        return found != kept.end() ? found->second.get() : nullptr;
    };
    std::unordered_map<const TLinkPoint*, const FeedingLink*> feedingOf;
    std::unordered_set<const TLinkPoint*> linkedOutputs;
    // Each input pin maps to its feeding link (a later link to the same pin wins); linkedOutputs
    // collects every output that feeds something.
    for (const FeedingLink& link : links) {
        feedingOf[link.to] = &link;
        linkedOutputs.insert(link.from);
    }

    for (std::size_t step = 0; step < order.size(); ++step) {
        TCustomDiagramBlock& block = *order[step];
        Structure* structure = structureOf(&block);
        if (structure == nullptr) {
            continue;
        }
        const vx_routine& routine = *structure->routine;
        // The generated program writes useEN once; the members EN and ENO follow the pins.
        const vx_member& useEN = *FindMember(routine, "useEN");
        WriteBool(structure->Bytes() + useEN.offset, useEN.mask, block.EN());
        // The entry's input and output ranges start at the current ends of the shared lists; their
        // counts are set once the pins are walked.
        Plan::Entry entry{&block,  structure,
                          nullptr, static_cast<std::uint32_t>(plan.inputs_.size()),
                          0,       static_cast<std::uint32_t>(plan.outputs_.size()),
                          0,       kNone};
        // Only a timer supplies a mode, read through this pointer at each run so a change of Mode
        // reaches the next run.
        if (const auto* timer = dynamic_cast<const TpTimer*>(&block)) {
            entry.mode = &timer->Mode;
        }
        for (const TLinkPoint& pin : block.Pins()) {
            const vx_member* member = FindMember(routine, pin.AnchorName);
            if (member == nullptr) {
                continue;
            }
            if (pin.IsInput()) {
                // An unlinked input holds 0 in the simulation as in the controller's cleared
                // memory, for good: only linked ones are filled.
                const auto found = feedingOf.find(&pin);
                if (found == feedingOf.end()) {
                    continue;
                }
                const FeedingLink* feeding = found->second;
                // By default the input is stored from the pin's value at each run.
                Plan::Input input{&pin.AnchorValue, member->offset, Plan::Input::kFromPin,
                                  member->type,     member->mask,   0};
                Structure* feeder = structureOf(feeding->fromBlock);
                const vx_member* from =
                    feeder != nullptr ? FindMember(*feeder->routine, feeding->from->AnchorName)
                                      : nullptr;
                // When the feeder has a structure and a member of the same type, the input is
                // copied from the feeder's bytes, so it carries the controller's value rather than
                // the simulation's.
                if (from != nullptr && from->type == member->type) {
                    input.source = feeder->Bytes() + from->offset;
                    input.sourceMask = from->mask;
                    input.how = member->type == VX_MEMBER_BOOL ? Plan::Input::kCopyBool
                                                               : Plan::Input::kCopyWord;
                }
                plan.inputs_.push_back(input);
            } else if (pin.IsOutput()) {
                // Only outputs that feed a link are compared.
                if (linkedOutputs.contains(&pin)) {
                    plan.outputs_.push_back(
                        {member->offset, member->type, member->mask, &pin.AnchorValue});
                }
            }
        }
        if (routine.puts_text != 0) {
            entry.put = static_cast<std::uint32_t>(plan.puts_.size());
            // Every put routine in the table has a LINE member, so its lookup is not checked; a
            // pin the block lacks stays nullptr.
            Plan::Put put{.enable = FindPin(block, "EN"),
                          .column = FindPin(block, "COL"),
                          .line = FindPin(block, "LINE"),
                          .value = FindPin(block, "VAL"),
                          .decimals = FindPin(block, "DEC"),
                          .lineMember = FindMember(routine, "LINE")->offset};
            // A put string takes its number from NUM and its strings from its panel; a put with
            // DEC shows a real; any other keeps the default kind, which ComparePut shows as an
            // integer.
            if (const auto* putString = dynamic_cast<const TpDPL_STR*>(&block)) {
                put.value = FindPin(block, "NUM");
                put.panel = putString->Panel();
                put.kind = Plan::Put::kString;
            } else if (put.decimals != nullptr) {
                put.kind = Plan::Put::kReal;
            }
            plan.puts_.push_back(put);
        }
        // The counts are what this block's pins added to each list.
        entry.inputCount = static_cast<std::uint32_t>(plan.inputs_.size()) - entry.firstInput;
        entry.outputCount = static_cast<std::uint32_t>(plan.outputs_.size()) - entry.firstOutput;
        // A block whose outputs reach nothing shows nothing and feeds no other structure; unless
        // it keeps state, it need not run. When it reaches something again, its outputs start
        // from the simulation's, which is what it would hold had it kept running (a disabled
        // block or a division by 0 keeps its output).
        if (entry.outputCount == 0 && routine.puts_text == 0 && routine.keeps_state == 0) {
            // The inputs pushed for this block are dropped again; no output was added, since none
            // is linked.
            plan.inputs_.resize(entry.firstInput);
            structure->idle = true;
            continue;
        }
        // A stateless block coming back from idle has its output bytes seeded from the pins, so it
        // starts from the simulation's values.
        if (structure->idle && routine.keeps_state == 0) {
            for (const TLinkPoint& pin : block.Pins()) {
                const vx_member* member = FindMember(routine, pin.AnchorName);
                if (member != nullptr && pin.IsOutput()) {
                    Store(structure->Bytes() + member->offset, member->type, member->mask,
                          pin.AnchorValue);
                }
            }
        }
        structure->idle = false;
        plan.entryOfStep_[step] = static_cast<std::uint32_t>(plan.entries_.size());
        plan.entries_.push_back(entry);
    }
    // One slot per output and per input for what Run records later; Run writes them through the
    // const plan.
    plan.seen_.resize(plan.outputs_.size());
    plan.inputSeen_.resize(plan.inputs_.size());
    return plan;
}

void ControllerTwin::SetTime(double nowDays) {
    // Example: 0.5 days gives 43,200,000 ms; the cast to 32 bits wraps after about 49.7 days.
    ms_ = std::llround(nowDays * kMsPerDay);
    vx_set_clock(static_cast<std::uint32_t>(ms_));
}

void ControllerTwin::Run(const Plan& plan, std::uint32_t index, bool pinsStill) {
    const Plan::Entry& entry = plan.entries_[index];
    Structure& structure = *entry.structure;
    unsigned char* bytes = structure.Bytes();
    // A steady block, most of a program most of the time, costs a look at its values.
    if (entry.settled && Steady(plan, entry, pinsStill)) {
        return;
    }
    const Plan::Input* inputs = plan.inputs_.data() + entry.firstInput;
    for (std::uint32_t k = 0; k < entry.inputCount; ++k) {
        const Plan::Input& input = inputs[k];
        // Bool and word copies read the feeder's bytes; a pin-fed input also records the pin's
        // value in inputSeen_, which Steady compares against later.
        switch (input.how) {
        case Plan::Input::kCopyBool:
            WriteBool(bytes + input.offset, input.mask,
                      ReadBool(static_cast<const unsigned char*>(input.source), input.sourceMask));
            break;
        case Plan::Input::kCopyWord:
            std::memcpy(bytes + input.offset, input.source, 4);
            break;
        default:
            plan.inputSeen_[entry.firstInput + k] = *static_cast<const PinValue*>(input.source);
            Store(bytes + input.offset, input.type, input.mask,
                  plan.inputSeen_[entry.firstInput + k]);
            break;
        }
    }
    if (entry.put != kNone) {
        const Plan::Put& put = plan.puts_[entry.put];
        if (put.kind == Plan::Put::kString) {
            // The panel's strings are packed again before every run of a put string, so edits to
            // them reach the routine.
            HandOverDisplayStrings(put.panel);
        }
        if (structure.diverged) {
            // A diverged put still runs, so its ENO goes on following its EN, but nothing is
            // compared.
            structure.routine->run(bytes, 0); // its ENO still follows its EN
        } else {
            ComparePut(plan, entry);
        }
        // Puts return here, so they are never settled and run at every call.
        return;
    }
    structure.routine->run(bytes, entry.mode != nullptr ? *entry.mode : 0);
    entry.settled = false;
    if (!structure.diverged) {
        Compare(plan, entry);
        // Only a stateless routine that agreed becomes settled, with the pins' output values
        // recorded; one that keeps state runs at every call.
        if (!structure.diverged && structure.routine->keeps_state == 0) {
            for (std::uint32_t k = 0; k < entry.outputCount; ++k) {
                plan.seen_[entry.firstOutput + k] = *plan.outputs_[entry.firstOutput + k].pin;
            }
            entry.settled = true;
        }
    }
}

// Nothing the last run read has changed, on either side: the inputs it would fill hold what they
// held, and the simulation's outputs are what they were when the run agreed with them.
bool ControllerTwin::Steady(const Plan& plan, const Plan::Entry& entry, bool pinsStill) {
    // With pinsStill, pin-fed inputs count as unchanged and outputs are not looked at; only inputs
    // copied from other structures are compared.
    const unsigned char* bytes = entry.structure->Bytes();
    for (std::uint32_t k = 0; k < entry.inputCount; ++k) {
        const Plan::Input& input = plan.inputs_[entry.firstInput + k];
        const auto* source = static_cast<const unsigned char*>(input.source);
        bool same = false;
        switch (input.how) {
        case Plan::Input::kCopyBool:
            same = ReadBool(source, input.sourceMask) == ReadBool(bytes + input.offset, input.mask);
            break;
        case Plan::Input::kCopyWord:
            same = std::memcmp(bytes + input.offset, source, 4) == 0;
            break;
        default:
            same = pinsStill || static_cast<const PinValue*>(input.source)
                                    ->SameBits(plan.inputSeen_[entry.firstInput + k]);
            break;
        }
        if (!same) {
            return false;
        }
    }
    if (pinsStill) {
        return true;
    }
    // The simulation's outputs must still hold the bits recorded when the run last agreed.
    for (std::uint32_t k = 0; k < entry.outputCount; ++k) {
        if (!plan.outputs_[entry.firstOutput + k].pin->SameBits(
                plan.seen_[entry.firstOutput + k])) {
            return false;
        }
    }
    return true;
}

void ControllerTwin::Compare(const Plan& plan, const Plan::Entry& entry) {
    const unsigned char* bytes = entry.structure->Bytes();
    const Plan::Output* outputs = plan.outputs_.data() + entry.firstOutput;
    for (std::uint32_t k = 0; k < entry.outputCount; ++k) {
        const Plan::Output& output = outputs[k];
        const unsigned char* member = bytes + output.offset;
        // The scale grows before the comparison, so this value counts toward its own limit: a
        // value of -120.5 lifts a smaller scale to 120.5; non-finite values leave it as it was.
        const bool real = output.type == VX_MEMBER_REAL;
        if (real) {
            float value = 0;
            std::memcpy(&value, member, sizeof value);
            float& scale = entry.structure->scale[output.offset / 4];
            if (std::isfinite(value)) {
                scale = std::max(scale, std::fabs(value));
            }
        }
        // The first output that disagrees beyond rounding is reported and the return ends the
        // comparison, so later outputs go unchecked.
        if (!Agrees(*output.pin, output.type, output.mask, member)) [[unlikely]] {
            if (real && Rounded(*entry.structure, output, member)) {
                continue;
            }
            return Report(plan, entry, SimulatedText(*output.pin),
                          ControllerText(output.type, output.mask, member));
        }
    }
}

// A real within the rounding limit: remembered for the note if it is the largest so far.
bool ControllerTwin::Rounded(Structure& structure, const Plan::Output& output,
                             const unsigned char* member) const {
    float controller = 0;
    std::memcpy(&controller, member, sizeof controller);
    const double simulated = output.pin->ToReal();
    const double relative =
        RelativeDifference(simulated, controller, structure.scale[output.offset / 4]);
    // Written negated so that a NaN difference counts as beyond the limit.
    if (!(relative <= kRoundingLimit)) {
        return false;
    }
    // Only the largest difference of the run is remembered.
    if (relative > structure.noteRelative) {
        structure.noteRelative = relative;
        structure.noteSimulated = simulated;
        structure.noteController = controller;
        structure.noteMs = ms_;
    }
    return true;
}

void ControllerTwin::ReportNotes(std::span<TatDiagram* const> pages) {
    for (TatDiagram* page : pages) {
        const auto structures = structures_.find(page);
        if (structures == structures_.end()) {
            continue;
        }
        // Blocks are walked in page order, so notes come in that order; blocks without a structure
        // are skipped.
        for (std::size_t i = 0; i < page->BlockCount(); ++i) {
            const auto found = structures->second.find(&page->Block(i));
            if (found == structures->second.end()) {
                continue;
            }
            Structure& structure = *found->second;
            // A note needs a difference, a block that never diverged and a handler; the difference
            // is reset either way, so the next run starts again.
            if (structure.noteRelative > 0 && !structure.diverged && OnNote) {
                OnNote({page->FCName(), structure.name, structure.noteMs,
                        RealText(structure.noteSimulated), RealText(structure.noteController),
                        structure.noteRelative});
            }
            structure.noteRelative = 0;
        }
    }
}

// The simulation's put reads its pins as the panel takes them; the controller's runs on blank
// display buffers. What counts is what each leaves in view.
void ControllerTwin::ComparePut(const Plan& plan, const Plan::Entry& entry) {
    const Plan::Put& put = plan.puts_[entry.put];
    std::string simulated(kDisplayColumns, ' ');
    // The simulation's line shows text when the block does not use EN or its EN pin is true;
    // otherwise it stays blank.
    if (!entry.block->EN() || (put.enable != nullptr && put.enable->AnchorValue.IsTrue())) {
        std::string text;
        if (put.kind == Plan::Put::kString) {
            const std::vector<std::string>& strings = StringsOf(put.panel);
            const std::int32_t number = PinInt32(put.value);
            // A number outside the panel's strings leaves the text empty, so the line stays blank.
            if (number >= 0 && static_cast<std::size_t>(number) < strings.size()) {
                text = strings[static_cast<std::size_t>(number)];
            }
        } else if (put.kind == Plan::Put::kReal) {
            // The value is first rounded to single precision, as the controller holds it, and DEC
            // is narrowed to a signed byte.
            text = PanelRealText(ToSingle(put.value->AnchorValue.ToReal()),
                                 static_cast<std::int8_t>(PinInt32(put.decimals)));
        } else {
            text = std::to_string(PinInt32(put.value));
        }
        simulated = ShownPut(PinInt32(put.column), PinInt32(put.line), text);
    }
    unsigned char* bytes = entry.structure->Bytes();
    // The line comes from the structure's LINE member, just filled from the inputs, not from the
    // pin.
    std::int32_t line = 0;
    std::memcpy(&line, bytes + put.lineMember, sizeof line);
    char shown[kDisplayColumns];
    std::string controller(kDisplayColumns, ' ');
    // A put on a line outside the display leaves the controller's side blank.
    if (vx_run_put(entry.structure->routine, bytes, line, shown) != 0) {
        controller.assign(shown, sizeof shown);
    }
    // Both sides are compared as whole 16-column lines, so position counts as well as text.
    if (simulated != controller) {
        Report(plan, entry, Quoted(simulated), Quoted(controller));
    }
}

void ControllerTwin::HandOverDisplayStrings(const DisplayOutput* panel) {
    const std::vector<std::string>& strings = StringsOf(panel);
    packedStrings_.clear();
    for (const std::string& text : strings) {
        // Each string is cut to 16 bytes and preceded by its length byte; example: "Pump starts"
        // becomes the byte 11 followed by its 11 bytes.
        const std::size_t length = std::min(text.size(), kDisplayColumns);
        packedStrings_ += static_cast<char>(length);
        packedStrings_.append(text, 0, length);
    }
    // The library keeps this pointer, so packedStrings_ must not change until the next hand-over.
    vx_set_display_strings(packedStrings_.data(), static_cast<std::int32_t>(strings.size()));
}

void ControllerTwin::Report(const Plan& plan, const Plan::Entry& entry, std::string simulated,
                            std::string controller) {
    // Marking the structure first stops all further comparison for the block; the block shows the
    // same texts as the notice carries.
    entry.structure->diverged = true;
    entry.block->ControllerDifference = "simulation " + simulated + ", controller " + controller;
    if (OnDivergence) {
        OnDivergence({plan.page_->FCName(), entry.block->Name, ms_, std::move(simulated),
                      std::move(controller)});
    }
}

} // namespace vexa
