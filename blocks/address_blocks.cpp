/*
 * Implements the shared part of the input and output blocks and the two bit blocks. It provides
 * the start checks over pages, the symbol lookup of the display text, the end of an in-place edit,
 * and the scan and double-click behaviour of TbIN and TbOUT. Every bit access goes through
 * Memory() on the parsed address, and most accesses store the status they return in status_.
 * Drawing and the refusal messages read that stored status later.
 */
#include "address_blocks.h"

#include "fault.h"
#include "text.h"

namespace vexa {

// Executes every block of every page, in page order and then list order. It returns the first
// address block that has a check message and ends with Invalid status. An empty page list passes.
AddressCheck CheckAddresses(const std::vector<TatDiagram*>& pages) {
    for (std::size_t p = 0; p < pages.size(); ++p) {
        for (std::size_t i = 0; i < pages[p]->BlockCount(); ++i) {
            TCustomDiagramBlock& block = pages[p]->Block(i);
            // Execute runs before the status is read, because the status checked is the one this
            // scan left behind. A TbOUT also writes memory here.
            block.Execute();
            const auto* io = dynamic_cast<const TAddressBlock*>(&block);
            if (io != nullptr && io->StartCheckMessage() != nullptr &&
                io->Status() == AccessStatus::Invalid) {
                return {false, io->StartCheckMessage(), p, &block};
            }
        }
    }
    return {};
}

Fault NotABoolean(const std::string& text) {
    return Fault("'" + text + "' is not a valid boolean value");
}

Fault NotAnInteger(const std::string& text) {
    return InvalidIntegerValue(text);
}

Fault NotAReal(const std::string& text) {
    return Fault("'" + text + "' is not a valid floating point value");
}

TAddressBlock::TAddressBlock(const BlockEnvironment& environment, PinOrientation side, int pinCode,
                             const AddressBlockLook& look, std::string hint)
    : look_(look), environment_(environment) {
    // Every address block starts 20 units high at its look's usual width, and cannot be resized or
    // rotated.
    Width = look.usualWidth;
    Height = 20;
    MinWidth = 10;
    MinHeight = 10;
    Restrictions = crNoResize | crNoRotation;
    Hint = std::move(hint);
    // A right-side pin is the output, anchored at 100 % of the width; a left-side pin is the
    // input, at 0. Both sit at half the height.
    const bool output = side == PinOrientation::aoRight;
    TLinkPoint& pin = AddPin(side, output ? 100 : 0, 50);
    pin.AnchorIndex = pinCode;
    pin.AnchorName = output ? "OUT" : "IN";
}

bool TAddressBlock::Forced() const {
    const auto reach = AddressReach();
    return reach && Memory().Held(*reach);
}

const TextGrid& TAddressBlock::Symbols() const {
    // When the environment has no symbol table, one shared empty grid is used instead.
    static const TextGrid kNoSymbols(0, 0);
    return environment_.symbols != nullptr ? *environment_.symbols : kNoSymbols;
}

// Every drawing asks; the table and the address seldom change in between.
void TAddressBlock::RefreshDisplayText() {
    const TextGrid& symbols = Symbols();
    // The lookup runs again only when the table's version or the address has changed since the
    // last one.
    if (lookedUp_.version == symbols.Version() && lookedUp_.address == StrAddress) {
        return;
    }
    SymbolLookup found = AddressToSymbol(symbols, StrAddress);
    displayText_ = std::move(found.text);
    comment_ = std::move(found.comment);
    lookedUp_ = {symbols.Version(), StrAddress};
}

void TAddressBlock::EndEdit() {
    if (RunMode == 0) {
        // The typed text is copied because Editor.text may be overwritten below.
        const std::string typed = Editor.text;
        StrAddress = SymbolToAddress(Symbols(), typed).text;
        SymbolLookup shown = AddressToSymbol(Symbols(), typed);
        displayText_ = std::move(shown.text);
        comment_ = std::move(shown.comment);
        // Clearing the record makes the next refresh compare against nothing it matched before.
        lookedUp_ = {};
        status_ = ProbeAddress();
        // Only a valid entry replaces the editor text with the resolved address; an invalid one
        // stays as it was typed.
        if (status_ != AccessStatus::Invalid) {
            Editor.text = StrAddress;
        }
    } else {
        // If the text does not convert, WriteTyped throws. The exception then leaves status_
        // unchanged and the editor still visible.
        status_ = WriteTyped(ToUpperAscii(Editor.text));
    }
    Editor.visible = false;
}

// Unlike CheckAddresses, nothing runs here: each block only probes its address.
AddressCheck ProbeAddresses(const TatDiagram& page, std::size_t pageIndex) {
    for (std::size_t i = 0; i < page.BlockCount(); ++i) {
        const auto* io = dynamic_cast<const TAddressBlock*>(&page.Block(i));
        if (io != nullptr && io->RefusesStart()) {
            return {false, io->StartCheckMessage(), pageIndex, io};
        }
    }
    return {};
}

// Needs a failed check: a passing check has a null block, and its page index is 0.
std::string RefusalLine(const AddressCheck& check, const std::vector<TatDiagram*>& pages) {
    return check.message + " (function " + pages[check.page]->FCName() + ", block " +
           check.block->Name + ")";
}

void RefreshAddressStatus(TatDiagram& page) {
    for (std::size_t i = 0; i < page.BlockCount(); ++i) {
        if (auto* block = dynamic_cast<TAddressBlock*>(&page.Block(i))) {
            // CheckAddress leaves blocks with an empty address untouched.
            block->CheckAddress();
        }
    }
}

const char* TBitBlock::StartCheckMessage() const {
    return kBitCheckMessage;
}

AccessStatus TBitBlock::ProbeAddress() const {
    return Memory().ReadBit(ParsedBit()).status;
}

AccessStatus TBitBlock::WriteTyped(const std::string& upperText) {
    bool value = false;
    // A text that does not parse as a boolean throws; otherwise the status of the write is
    // returned.
    if (!ParseBooleanConstant(upperText, value)) {
        throw NotABoolean(upperText);
    }
    return Memory().WriteBit(ParsedBit(), value);
}

TbIN::TbIN(const BlockEnvironment& environment)
    : TBitBlock(environment, PinOrientation::aoRight, 21, looks::kTbIN,
                "Модуль чтение дискретных ячеек памяти (I0.0, M2.3, Q10.7)") {}

void TbIN::Execute() {
    const auto read = Memory().ReadBit(ParsedBit());
    // The bit's value goes onto the output pin, and the read status becomes the block's status.
    Pins()[0].AnchorValue = PinValue::Boolean(read.value);
    SetStatus(read.status);
}

void TbIN::DoubleClick() {
    if (RunMode == 1) {
        const auto read = Memory().ReadBit(ParsedBit());
        SetStatus(read.status);
        // A constant cannot be written, so it is only read. Any other address gets its bit
        // inverted, and the write's status replaces the read's.
        if (read.status != AccessStatus::Constant) {
            SetStatus(Memory().WriteBit(ParsedBit(), !read.value));
        }
    } else {
        Editor.Open(StrAddress, true);
    }
}

TbOUT::TbOUT(const BlockEnvironment& environment)
    : TBitBlock(environment, PinOrientation::aoLeft, 11, looks::kTbOUT,
                "Модуль записи дискретного сигнала (I0.0, Q3.6 M23.7).") {}

// Writes on every scan, whatever InputEnabled says.
void TbOUT::Execute() {
    const bool in = Pins()[0].AnchorValue.IsTrue();
    // Assign follows the input on every scan. Set and ResetBit write only while the input is true
    // and otherwise keep the last status. Any other ActionType writes nothing.
    switch (ActionType) {
    case Assign:
        SetStatus(Memory().WriteBit(ParsedBit(), in));
        break;
    case Set:
        if (in) {
            SetStatus(Memory().WriteBit(ParsedBit(), true));
        }
        break;
    case ResetBit:
        if (in) {
            SetStatus(Memory().WriteBit(ParsedBit(), false));
        }
        break;
    default:
        break;
    }
}

void TbOUT::DoubleClick() {
    // Double-click does nothing while simulating; it only opens the address editor while editing.
    if (RunMode == 0) {
        Editor.Open(StrAddress, true);
    }
}

} // namespace vexa
