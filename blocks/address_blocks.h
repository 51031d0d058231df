#pragma once

#include "address_block_look.h"
#include "block_environment.h"
#include "diagram.h"
#include "fault.h"
#include "inplace_edit.h"
#include "parsed_address.h"

#include <optional>
#include <string>
#include <vector>

namespace vexa {

// The common part of the input and output blocks: the address text, its symbol and comment,
// the status of the last access and the in-place editor of the address.
class TAddressBlock : public TCustomDiagramBlock {
public:
    InPlaceEdit Editor;

    AccessStatus Status() const { return status_; }
    const std::string& DisplayText() const { return displayText_; }
    const std::string& Comment() const { return comment_; }
    // What the block shows: the symbol while ShowSymbol is on, otherwise the address.
    const std::string& ShownText() const { return ShowSymbol() ? displayText_ : StrAddress; }
    // Display text and comment from the symbol table.
    void RefreshDisplayText();

    // The bits of the process image the address reaches; none for a constant or an invalid one.
    virtual std::optional<Reach> AddressReach() const = 0;
    bool Forced() const override;

    // The message that refuses a simulation start while the status is negative; none for the
    // blocks that take no part in the start check.
    virtual const char* StartCheckMessage() const = 0;

    // The status the address has now, as the end of an edit finds it: what a block read from
    // text (an undo, a paste) shows until it runs. A block whose address was never entered keeps
    // the look of a new one.
    void CheckAddress() {
        if (!StrAddress.empty()) {
            status_ = ProbeAddress();
        }
    }
    // Whether a start would refuse this block's address as it is now.
    bool RefusesStart() const {
        return StartCheckMessage() != nullptr && ProbeAddress() == AccessStatus::Invalid;
    }
    // The editor lost the focus: while editing the text becomes the address (a symbol is
    // resolved); while simulating it is converted and written to the address.
    void EndEdit();

    // Also refreshes the display text and comment, sizes the block to its text and places the
    // editor; pins are left to the page, in the font colour this leaves in the painter.
    void Draw(Painter& painter, const PixelRect& rect, int zoom) override;

protected:
    // The block is created at the usual width of its look.
    TAddressBlock(const BlockEnvironment& environment, PinOrientation side, int pinCode,
                  const AddressBlockLook& look, std::string hint);

    ProcessImage& Memory() const { return *environment_.memory; }
    const TextGrid& Symbols() const;
    void SetStatus(AccessStatus status) { status_ = status; }
    void SymbolChanged() override { RefreshDisplayText(); }

    // The status of the block's reader on StrAddress.
    virtual AccessStatus ProbeAddress() const = 0;
    // Converts the typed text and writes it to the address; a text that does not convert is a
    // conversion error.
    virtual AccessStatus WriteTyped(const std::string& upperText) = 0;

    // The body's fill while simulating.
    virtual Color RunningFill() = 0;
    // What a class draws on its body besides the text, in the regular drawing font.
    virtual void DrawBodyDetails(Painter&, const PixelRect&, int) {}

private:
    const AddressBlockLook& look_;
    std::string displayText_;
    // What the display text was last looked up for: the table's version and the address.
    struct LookedUp {
        std::uint64_t version = 0;
        std::string address;
    } lookedUp_;
    std::string comment_;
    BlockEnvironment environment_;
    AccessStatus status_ = AccessStatus::Written;

public:
    // The address or constant, after symbol resolution. Last, with what a scan reads just
    // before it, so that the derived class's parsed address follows it in the same cache lines.
    std::string StrAddress;
};

// The bit blocks: bit addresses or boolean constants.
class TBitBlock : public TAddressBlock {
public:
    const char* StartCheckMessage() const override;
    std::optional<Reach> AddressReach() const override {
        return ProcessImage::ReachOf(ParsedBit());
    }

protected:
    using TAddressBlock::TAddressBlock;
    AccessStatus ProbeAddress() const override;
    AccessStatus WriteTyped(const std::string& upperText) override;
    // StrAddress parsed, once per text.
    const BitAddress& ParsedBit() const { return address_.Of(StrAddress); }

private:
    mutable ParsedBitAddress address_;
};

class TbIN final : public TBitBlock {
public:
    explicit TbIN(const BlockEnvironment& environment);
    std::string_view ClassName() const override { return "TbIN"; }
    void Execute() override;
    // While simulating a double-click toggles the bit; while editing it opens the editor.
    void DoubleClick() override;

protected:
    // Shows the value of the output pin.
    Color RunningFill() override;
};

class TbOUT final : public TBitBlock {
public:
    enum Action : int { Assign = 0, Set = 1, ResetBit = 2 };
    int ActionType = Assign;

    explicit TbOUT(const BlockEnvironment& environment);
    std::string_view ClassName() const override { return "TbOUT"; }
    void Execute() override;
    void DoubleClick() override;

protected:
    // Reads the bit, storing the status: the block shows what memory holds.
    Color RunningFill() override;
    // The line before the action sign and the sign itself.
    void DrawBodyDetails(Painter& painter, const PixelRect& rect, int zoom) override;
};

inline constexpr const char* kBitCheckMessage =
    "Discrete variable has an invalid interface. Example: I0.0 or Q3.5 or M20.7 etc.";
inline constexpr const char* kIntegerCheckMessage =
    "Integer variable has an invalid interface. Example: IB0 or IW2 or MD5 or QW20 etc.";
inline constexpr const char* kRealCheckMessage =
    "Integer variable has an invalid interface. Example: ID0 or MD5 or QD20 etc.";

// The address check of a start and of Compile: every block of the pages runs once, in page and
// block-list order; the first bit, integer or real input or output block left with a negative
// status refuses, with the message of its kind.
struct AddressCheck {
    bool passed = true;
    std::string message;
    std::size_t page = 0;
    const TCustomDiagramBlock* block = nullptr;
};
AddressCheck CheckAddresses(const std::vector<TatDiagram*>& pages);
// The same check on a page that is running, without running anything: each address is probed.
AddressCheck ProbeAddresses(const TatDiagram& page, std::size_t pageIndex);
// A refusal with where it was found: "MESSAGE (function MAIN, block MAIN_bOUT2)".
std::string RefusalLine(const AddressCheck& check, const std::vector<TatDiagram*>& pages);

// Raised when a typed value does not convert.
Fault NotABoolean(const std::string& text);
Fault NotAnInteger(const std::string& text);
Fault NotAReal(const std::string& text);

// Every input and output block of the page shows the status its address has now.
void RefreshAddressStatus(TatDiagram& page);

} // namespace vexa
