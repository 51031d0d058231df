/*
 * Implements the numeric input and output blocks for integers, words and reals. The kind chosen in
 * the constructor decides the pin code, the start-check message and the parser used when the
 * editor writes text. It also decides whether the real or the numeric parsed address is used.
 * ReadValue serves both the input blocks' scan and the output blocks' read-back, so the pin
 * carries what memory holds after the scan.
 */
#include "numeric_blocks.h"

#include "number_format.h"

#include <cmath>

namespace vexa {

namespace {

int PinCodeFor(NumericKind kind, bool input) {
    const int type = kind == NumericKind::Real ? PinCode::Real : PinCode::Integer;
    // An input block feeds the diagram, so its pin takes an output code, and an output block's pin
    // takes an input code; words share the integer type.
    return (input ? PinCode::Output : PinCode::Input) * 10 + type;
}

// The value as the editor shows it while simulating: integers in decimal, reals rounded to
// two decimals.
std::string EditorText(const PinValue& value) {
    if (!value.IsReal()) {
        return std::to_string(value.IntegerValue());
    }
    // Adds 0.5 and truncates: 2.345 gives 2.35, while -1.234 gives -122.9 truncated to -122, so
    // -1.22.
    return FormatGeneral(std::trunc(value.RealValue() * 100 + 0.5) / 100);
}

} // namespace

TNumericBlock::TNumericBlock(const BlockEnvironment& environment, NumericKind kind, bool input,
                             const AddressBlockLook& look, std::string hint)
    : TAddressBlock(environment, input ? PinOrientation::aoRight : PinOrientation::aoLeft,
                    PinCodeFor(kind, input), look, std::move(hint)),
      kind_(kind) {}

const char* TNumericBlock::StartCheckMessage() const {
    switch (kind_) {
    case NumericKind::Integer:
        return kIntegerCheckMessage;
    case NumericKind::Real:
        return kRealCheckMessage;
    case NumericKind::Word:
        break;
    }
    // Words have no start-check message.
    return nullptr;
}

AccessStatus TNumericBlock::ProbeAddress() const {
    return ReadValue().status;
}

// A parse failure throws before any write, so memory is untouched on bad text.
AccessStatus TNumericBlock::WriteTyped(const std::string& upperText) {
    if (kind_ == NumericKind::Real) {
        double value = 0.0;
        if (!ParseRealNumber(upperText, value)) {
            throw NotAReal(upperText);
        }
        return Memory().WriteReal(ParsedReal(), value);
    }
    std::int32_t value = 0;
    // Words take the integer parser and writer too.
    if (!ParseIntegerConstant(upperText, value)) {
        throw NotAnInteger(upperText);
    }
    return Memory().WriteInteger(ParsedNumber(), value);
}

TNumericInput::TNumericInput(const BlockEnvironment& environment, NumericKind kind,
                             const AddressBlockLook& look, std::string hint)
    : TNumericBlock(environment, kind, true, look, std::move(hint)) {}

void TNumericInput::Execute() {
    auto read = ReadValue();
    Pins()[0].AnchorValue = read.value;
    SetStatus(read.status);
}

void TNumericInput::DoubleClick() {
    if (RunMode == 1) {
        const auto read = ReadValue();
        SetStatus(read.status);
        // A constant has no address to edit, so the editor stays shut.
        if (read.status != AccessStatus::Constant) {
            Editor.Open(EditorText(read.value), true);
        }
    } else {
        Editor.Open(StrAddress, true);
    }
}

TNumericOutput::TNumericOutput(const BlockEnvironment& environment, NumericKind kind,
                               const AddressBlockLook& look, std::string hint)
    : TNumericBlock(environment, kind, false, look, std::move(hint)) {}

void TNumericOutput::Execute() {
    PinValue& in = Pins()[0].AnchorValue;
    if (InputEnabled) {
        SetStatus(Kind() == NumericKind::Real
                      ? Memory().WriteReal(ParsedReal(), in.ToReal())
                      : Memory().WriteInteger(ParsedNumber(), in.ToInt32()));
    }
    // Reading back after the write shows on the input pin what memory holds, and the read's status
    // replaces the write's.
    const auto read = ReadValue();
    in = read.value;
    SetStatus(read.status);
}

void TNumericOutput::DoubleClick() {
    // Output blocks open their editor only outside simulation.
    if (RunMode == 0) {
        Editor.Open(ShownText(), false);
    }
}

TiIN::TiIN(const BlockEnvironment& environment)
    : TNumericInput(environment, NumericKind::Integer, looks::kTiIN,
                    "Модуль чтения переменной типа Integer (IW0, QD2 MW10).") {}

TwIN::TwIN(const BlockEnvironment& environment)
    : TNumericInput(environment, NumericKind::Word, looks::kTwIN,
                    "Модуль чтения переменной типа Word (IW0, QD2 MW10).") {}

TrIN::TrIN(const BlockEnvironment& environment)
    : TNumericInput(environment, NumericKind::Real, looks::kTrIN,
                    "Модуль чтения переменной типа REAL (IW0, QD2 MW10).") {}

// The integer and word outputs' editors ignore Escape.
TiOUT::TiOUT(const BlockEnvironment& environment)
    : TNumericOutput(environment, NumericKind::Integer, looks::kTiOUT,
                     "Модуль записи переменной типа Integer (IW0, QD2 MW10).") {
    Editor.escapeRestores = false;
}

TwOUT::TwOUT(const BlockEnvironment& environment)
    : TNumericOutput(environment, NumericKind::Word, looks::kTwOUT, "") {
    Editor.escapeRestores = false;
}

// The real output keeps Escape restoring, unlike the integer and word outputs.
TrOUT::TrOUT(const BlockEnvironment& environment)
    : TNumericOutput(environment, NumericKind::Real, looks::kTrOUT, "") {}

} // namespace vexa
