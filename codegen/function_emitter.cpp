/*
 * Generates the C statements of one page's function: for each block in order of its Tag, the
 * statement that runs it, then the assignments that carry its outputs along its links. BlockLines
 * chooses the statements by block class. An address block gets its parsed address as call
 * operands, or, for an input holding a constant, a direct write to its OUT. Copies indexes the
 * links by block in one pass, so EmitFunctionBody stays linear in the page. Pen blocks get neither
 * a call nor copies.
 */
#include "function_emitter.h"

#include "address.h"
#include "address_blocks.h"
#include "gates.h"
#include "number_format.h"
#include "numeric_blocks.h"
#include "osc_pen.h"
#include "timer.h"

#include <algorithm>
#include <unordered_map>

namespace vexa {

namespace {

std::string Call(const TCustomDiagramBlock& block, const std::string& operands,
                 const char* indent = "    ") {
    // For block B1 with operands ",0,4" the line is the indent, "f" plus the control identifier,
    // then "(&B1,0,4);".
    return indent + ("f" + ControlIdentifier(block)) + "(&" + block.Name + operands + ");";
}

std::string EnableLine(const TCustomDiagramBlock& block) {
    return "    " + block.Name + ".useEN=" + (block.EN() ? "-1" : "0") + ";";
}

// Each value is preceded by a comma because the values follow the block's address in the call:
// {1,2} gives ",1,2".
std::string Operands(std::initializer_list<long long> values) {
    std::string text;
    for (long long value : values) {
        text += "," + std::to_string(value);
    }
    return text;
}

long long AreaCode(Area area) {
    return static_cast<long long>(area);
}

void BlockLines(const TCustomDiagramBlock& block, std::vector<std::string>& lines) {
    const std::string_view cls = block.ClassName();
    if (const auto* gate = dynamic_cast<const TGate*>(&block)) {
        // Gate calls get a five-space indent, one space more than other calls.
        lines.push_back(Call(block, Operands({gate->Num()}), "     "));
        return;
    }
    const auto* io = dynamic_cast<const TAddressBlock*>(&block);
    if (cls == "TbIN" || cls == "TbOUT") {
        const BitAddress parsed = ParseBitAddress(io->StrAddress);
        if (parsed.result == ParseResult::Address) {
            std::string text = Operands({AreaCode(parsed.area), parsed.byte, parsed.bit});
            if (cls == "TbOUT") {
                // Only a bit output adds its ActionType, as the last operand.
                text += "," + std::to_string(dynamic_cast<const TbOUT&>(block).ActionType);
            }
            lines.push_back(Call(block, text));
        } else if (parsed.result == ParseResult::Constant && cls == "TbIN") {
            lines.push_back("    " + block.Name + ".OUT=" + (parsed.constant ? "True" : "False") +
                            ";");
        }
        return;
    }
    // The word blocks are called as the integer ones: the controller needs their address.
    if (cls == "TiIN" || cls == "TiOUT" || cls == "TwIN" || cls == "TwOUT") {
        const bool output = cls == "TiOUT" || cls == "TwOUT";
        if (output) {
            // A numeric output's useEN is written before its call, even when its address does not
            // parse.
            lines.push_back(EnableLine(block));
        }
        const NumericAddress parsed = ParseNumericAddress(io->StrAddress);
        if (parsed.result == ParseResult::Address) {
            lines.push_back(
                Call(block, Operands({AreaCode(parsed.area), parsed.byte, parsed.width})));
        } else if (parsed.result == ParseResult::Constant && !output) {
            lines.push_back("    " + block.Name + ".OUT=" + std::to_string(parsed.constant) + ";");
        }
        return;
    }
    if (cls == "TrIN" || cls == "TrOUT") {
        if (cls == "TrOUT") {
            lines.push_back(EnableLine(block));
        }
        const RealAddress parsed = ParseRealAddress(io->StrAddress);
        if (parsed.result == ParseResult::Address) {
            lines.push_back(Call(block, Operands({AreaCode(parsed.area), parsed.byte})));
        } else if (parsed.result == ParseResult::Constant && cls == "TrIN") {
            lines.push_back("    " + block.Name +
                            ".OUT=" + FormatGeneral(static_cast<double>(parsed.constant)) + ";");
        }
        return;
    }
    // Every remaining block class reaches this point: useEN first, then a call whose only operand,
    // for a timer, is its Mode.
    lines.push_back(EnableLine(block));
    if (const auto* timer = dynamic_cast<const TpTimer*>(&block)) {
        lines.push_back(Call(block, Operands({timer->Mode})));
    } else {
        lines.push_back(Call(block, ""));
    }
}

bool IsPen(const TCustomDiagramBlock* block) {
    return dynamic_cast<const TOscPen*>(block);
}

// Output blocks that write only while their EN says a value arrived.
bool IsNumericOutput(const TCustomDiagramBlock& block) {
    const std::string_view cls = block.ClassName();
    return cls == "TiOUT" || cls == "TwOUT" || cls == "TrOUT";
}

void CopyLine(const TCustomDiagramBlock& block, const TLinkPoint& out,
              const TCustomDiagramBlock& other, const TLinkPoint& in,
              std::vector<std::string>& lines) {
    if (IsPen(&block) || IsPen(&other)) {
        return;
    }
    lines.push_back("    " + other.Name + "." + in.AnchorName + "=" + block.Name + "." +
                    out.AnchorName + ";");
    if (IsNumericOutput(other)) {
        // When the source block has EN, the target's EN follows the source's ENO; otherwise it is
        // the constant 1.
        lines.push_back("    " + other.Name + ".EN=" + (block.EN() ? block.Name + ".ENO" : "1") +
                        ";");
    }
}

// One copy along a link, from an output pin of the block to the pin at the link's other end.
struct Copy {
    const TLinkPoint* out;
    const TCustomDiagramBlock* other;
    const TLinkPoint* in;
};

// Every block's copies in link-list order, from one walk over the links. A link counts for each
// of its ends that sits on an output pin.
std::unordered_map<const TCustomDiagramBlock*, std::vector<Copy>> Copies(const TatDiagram& page) {
    std::unordered_map<const TCustomDiagramBlock*, std::vector<Copy>> copies;
    for (std::size_t i = 0; i < page.LinkCount(); ++i) {
        const TDiagramSideLine& link = page.Link(i);
        const TLinkPoint* source = link.EndPin(LinkSide::Source);
        const TLinkPoint* target = link.EndPin(LinkSide::Target);
        // A link with an end that has no pin makes no copy.
        if (source == nullptr || target == nullptr) {
            continue;
        }
        if (source->IsOutput()) {
            // A link between two outputs makes a copy at each end, while one between two inputs
            // makes none.
            copies[link.Source().Anchor].push_back({source, link.Target().Anchor, target});
        }
        if (target->IsOutput()) {
            copies[link.Target().Anchor].push_back({target, link.Source().Anchor, source});
        }
    }
    return copies;
}

} // namespace

// Linear in the page: the blocks by tag (the last carrier of a tag, as BlockByTag finds it) and
// the copies are looked up, not searched for.
std::vector<std::string> EmitFunctionBody(const TatDiagram& page) {
    std::vector<std::int64_t> tags;
    std::unordered_map<std::int64_t, const TCustomDiagramBlock*> byTag;
    for (std::size_t i = 0; i < page.BlockCount(); ++i) {
        tags.push_back(page.Block(i).Tag);
        byTag[page.Block(i).Tag] = &page.Block(i);
    }
    // Sorting the tags fixes the order of execution in the generated code: lower tags run first,
    // whatever their position in the page.
    std::sort(tags.begin(), tags.end());
    const auto copies = Copies(page);
    std::vector<std::string> lines;
    for (std::int64_t tag : tags) {
        // at cannot throw here, because every tag in `tags` was also entered into byTag.
        const TCustomDiagramBlock* block = byTag.at(tag);
        if (IsPen(block)) {
            continue;
        }
        BlockLines(*block, lines);
        // Copies follow the block's own call, so they carry the values that call has just
        // produced.
        if (const auto found = copies.find(block); found != copies.end()) {
            for (const Copy& copy : found->second) {
                CopyLine(*block, *copy.out, *copy.other, *copy.in, lines);
            }
        }
    }
    return lines;
}

} // namespace vexa
