/*
 * Builds the trend view's legend from the diagram pages and the pen trace record. LinkedPins walks
 * every link of a page from either end, PenSource keeps the first output pin linked to a pen's
 * input, and SourceName turns that pin into a symbol, an address or a block-and-pin name.
 * TrendPens gathers one entry per pen number, letting a later pen block overwrite an earlier one,
 * and then adds a plain "Pen k" entry for each pen that only the record received.
 */
#include "trend_pens.h"

#include "address_blocks.h"
#include "osc_pen.h"

#include <array>
#include <optional>

namespace vexa {

namespace {

// A pin given by its block and the index that PinAt takes.
struct PinRef {
    const TCustomDiagramBlock* block;
    int pin;
};

// The pin at the other end of each link that has one end on `pin`.
template <class Visit> void LinkedPins(const TatDiagram& page, PinRef pin, Visit visit) {
    // Each link is tried from both ends, so it counts whichever way round it was drawn. A link
    // whose far end has no pin is skipped.
    for (std::size_t i = 0; i < page.LinkCount(); ++i) {
        const TDiagramSideLine& link = page.Link(i);
        for (LinkSide side : {LinkSide::Source, LinkSide::Target}) {
            const LinkSide other = side == LinkSide::Source ? LinkSide::Target : LinkSide::Source;
            const LinkEnd& end = link.End(side);
            if (end.Anchor == pin.block && end.AnchorIndex == pin.pin &&
                link.EndPin(other) != nullptr) {
                visit(PinRef{link.End(other).Anchor, link.End(other).AnchorIndex});
            }
        }
    }
}

// With a symbol table, the text of the address's lookup is used. Without one, the raw address
// string stands.
std::string AddressName(const TAddressBlock& block, const TextGrid* symbols) {
    return symbols != nullptr ? AddressToSymbol(*symbols, block.StrAddress).text : block.StrAddress;
}

// Which output pin the pen reads; none when it is unlinked.
std::optional<PinRef> PenSource(const TatDiagram& page, const TOscPen& pen) {
    std::optional<PinRef> source;
    // Only the first linked output pin is kept, so when several outputs are linked the link order
    // decides.
    LinkedPins(page, {&pen, TOscPen::kIn}, [&](PinRef other) {
        if (!source && other.block->PinAt(other.pin)->IsOutput()) {
            source = other;
        }
    });
    return source;
}

std::string SourceName(const TatDiagram& page, PinRef source, const TextGrid* symbols) {
    // A pen fed directly by an address block takes that block's name.
    if (const auto* address = dynamic_cast<const TAddressBlock*>(source.block)) {
        return AddressName(*address, symbols);
    }
    const TAddressBlock* output = nullptr;
    // Otherwise the other links of the same output pin are searched for an address block that the
    // pin feeds. The first one found lends its name.
    LinkedPins(page, source, [&](PinRef other) {
        const auto* block = dynamic_cast<const TAddressBlock*>(other.block);
        if (output == nullptr && block != nullptr && other.block->PinAt(other.pin)->IsInput()) {
            output = block;
        }
    });
    if (output != nullptr) {
        return AddressName(*output, symbols);
    }
    // Pins without a name of their own read "-" in the catalogue.
    const std::string& pinName = source.block->PinAt(source.pin)->AnchorName;
    return pinName.empty() || pinName == "-" ? source.block->Name
                                             : source.block->Name + "." + pinName;
}

} // namespace

std::vector<TrendPen> TrendPens(const std::vector<TatDiagram*>& pages, const TextGrid* symbols,
                                const PenTraceRecord& record) {
    constexpr int kPens = OscilloscopeBuffers::kPenCount;
    // One slot per pen number. A later block with the same number overwrites the slot, so the last
    // one in page and block order wins.
    std::array<std::optional<TrendPen>, kPens> found;
    for (const TatDiagram* page : pages) {
        // A null entry ends the list, and no page after it is read.
        if (page == nullptr) {
            break; // as far as a tick samples
        }
        for (const TOscPen* pen : PenBlocks(*page)) {
            // Numbers outside 1 to kPens are skipped, which also keeps the index into found in
            // range.
            if (pen->PenIndex < 1 || pen->PenIndex > kPens) {
                continue;
            }
            // The default is "Pen k", a bit when the pen's own value is boolean.
            TrendPen named{pen->PenIndex, "Pen " + std::to_string(pen->PenIndex),
                           pen->Value.IsBoolean()};
            if (const std::optional<PinRef> source = PenSource(*page, *pen)) {
                named.name = SourceName(*page, *source, symbols);
                // The source pin's type code replaces that guess, except for a pin of any type,
                // where the pen's value still decides.
                const int type = PinCode::Type(source->block->PinAt(source->pin)->AnchorIndex);
                if (type != PinCode::Any) {
                    named.bit = type == PinCode::Boolean;
                }
            }
            found[static_cast<std::size_t>(pen->PenIndex - 1)] = std::move(named);
        }
    }
    std::vector<TrendPen> pens;
    for (int pen = 1; pen <= kPens; ++pen) {
        if (auto& named = found[static_cast<std::size_t>(pen - 1)]) {
            pens.push_back(std::move(*named));
        } else if ((record.PensReceived() & (1U << (pen - 1))) != 0) {
            pens.push_back({pen, "Pen " + std::to_string(pen), false});
        }
    }
    return pens;
}

} // namespace vexa
