/*
 * Exercises the address blocks without drawing. Covered are how Execute reads or writes bench
 * memory through StrAddress, the AccessStatus each address yields, and how DoubleClick and EndEdit
 * behave in edit and simulation modes. Blocks are constructed directly from a BlockBench
 * environment. Each test sets StrAddress, RunMode, InputEnabled or pin values before calling the
 * method under test, then reads the result from pins, Status, Editor and memory. Fault is expected
 * wherever a typed value or address number does not parse or fit.
 */
#include "block_test_support.h"
#include "fault.h"
#include "numeric_blocks.h"

#include <gtest/gtest.h>

namespace vexa {
namespace {

using test::BlockBench;

TEST(BitBlocks, InputReadsAndOutputWritesByAction) {
    BlockBench bench;
    TbIN in(bench.environment);
    in.StrAddress = "I2.3";
    bench.memory.WriteBit("I2.3", true);
    in.Execute();
    EXPECT_EQ(in.Pins()[0].AnchorValue, PinValue::Boolean(true));
    EXPECT_EQ(in.Status(), AccessStatus::Location);

    TbOUT out(bench.environment);
    out.StrAddress = "Q0.0";
    auto run = [&](int action, bool value) {
        out.ActionType = action;
        out.Pins()[0].AnchorValue = PinValue::Boolean(value);
        out.Execute();
        return bench.memory.ReadBit("Q0.0").value;
    };
    // Set latches the bit, which stays true under a false input. ResetBit clears it on a true
    // input, and Set with false leaves it cleared. Assign copies the input every time.
    EXPECT_TRUE(run(TbOUT::Set, true));
    EXPECT_TRUE(run(TbOUT::Set, false)); // stays set
    EXPECT_FALSE(run(TbOUT::ResetBit, true));
    EXPECT_FALSE(run(TbOUT::Set, false));
    EXPECT_TRUE(run(TbOUT::Assign, true));
    EXPECT_FALSE(run(TbOUT::Assign, false));
    // After a write the block reports Written, while memory reports the address itself as a
    // Location.
    EXPECT_EQ(out.Status(), AccessStatus::Written);
    EXPECT_EQ(bench.memory.ReadBit("Q0.0").status, AccessStatus::Location);
}

TEST(BitBlocks, InvalidAddressesAndConstants) {
    BlockBench bench;
    TbIN in(bench.environment);
    // Written is the starting status, and it draws as black text.
    EXPECT_EQ(in.Status(), AccessStatus::Written); // a new block shows black text
    in.Execute();                                  // empty text
    EXPECT_EQ(in.Status(), AccessStatus::Invalid);
    in.StrAddress = "I50.0";
    in.Execute();
    EXPECT_EQ(in.Status(), AccessStatus::Invalid);
    EXPECT_EQ(in.Pins()[0].AnchorValue, PinValue::Boolean(false));
    // The constant TRUE drives the pin true and reports Constant.
    in.StrAddress = "TRUE";
    in.Execute();
    EXPECT_EQ(in.Status(), AccessStatus::Constant);
    EXPECT_EQ(in.Pins()[0].AnchorValue, PinValue::Boolean(true));

    TbOUT out(bench.environment);
    out.StrAddress = "1"; // a constant is no place to write
    out.Execute();
    EXPECT_EQ(out.Status(), AccessStatus::Invalid);
    // Compared with EXPECT_STREQ because the start check message is a C string.
    EXPECT_STREQ(out.StartCheckMessage(), kBitCheckMessage);
}

TEST(BitBlocks, DoubleClickTogglesWhileSimulatingAndEditsOtherwise) {
    BlockBench bench;
    TbIN in(bench.environment);
    in.StrAddress = "Q0.0"; // any area may be toggled
    in.RunMode = 1;
    in.DoubleClick();
    EXPECT_TRUE(bench.memory.ReadBit("Q0.0").value);
    in.DoubleClick();
    EXPECT_FALSE(bench.memory.ReadBit("Q0.0").value);
    EXPECT_FALSE(in.Editor.visible);

    // With a constant address, DoubleClick while running changes no memory and the status becomes
    // Constant.
    in.StrAddress = "1";
    in.DoubleClick();
    EXPECT_EQ(in.Status(), AccessStatus::Constant);

    in.RunMode = 0;
    in.StrAddress = "I0.0";
    in.DoubleClick();
    EXPECT_TRUE(in.Editor.visible);
    EXPECT_EQ(in.Editor.text, "I0.0");
    EXPECT_TRUE(in.Editor.selectAll);
}

TEST(AddressEditing, SymbolsResolveAndShow) {
    BlockBench bench;
    bench.symbols.SetCell(SymbolColumn::Address, 1, "I0.0");
    bench.symbols.SetCell(SymbolColumn::Symbol, 1, "START");
    bench.symbols.SetCell(SymbolColumn::Comment, 1, "start button");
    TbIN in(bench.environment);

    in.Editor.Open("i0.0", true);
    in.EndEdit();
    EXPECT_EQ(in.StrAddress, "I0.0");
    EXPECT_EQ(in.DisplayText(), "START");
    EXPECT_EQ(in.Comment(), "start button");
    EXPECT_EQ(in.Status(), AccessStatus::Location);
    EXPECT_EQ(in.Editor.text, "I0.0");
    EXPECT_FALSE(in.Editor.visible);
    in.SetShowSymbol(true);
    EXPECT_EQ(in.ShownText(), "START");

    // Typing the symbol name in another case still resolves to that symbol's address.
    in.Editor.Open("start", true);
    in.EndEdit();
    EXPECT_EQ(in.StrAddress, "I0.0");

    // An unknown address is stored as typed and only marked Invalid.
    in.Editor.Open("I99.0", true);
    in.EndEdit();
    EXPECT_EQ(in.StrAddress, "I99.0");
    EXPECT_EQ(in.Status(), AccessStatus::Invalid);
    EXPECT_EQ(in.Editor.text, "I99.0"); // the typed text stays
}

TEST(AddressEditing, WhileSimulatingTheTextIsWrittenToMemory) {
    BlockBench bench;
    TbIN bit(bench.environment);
    bit.StrAddress = "M1.1";
    bit.RunMode = 1;
    // While running, EndEdit writes the typed value to memory instead of changing the address. An
    // unparsable value such as "maybe" throws Fault.
    bit.Editor.Open("true", true);
    bit.EndEdit();
    EXPECT_TRUE(bench.memory.ReadBit("M1.1").value);
    bit.Editor.Open("maybe", true);
    EXPECT_THROW(bit.EndEdit(), Fault);

    TiIN integer(bench.environment);
    integer.StrAddress = "MW2";
    integer.RunMode = 1;
    // "$ff" is read as hexadecimal 255. "12A" has trailing letters and throws.
    integer.Editor.Open("$ff", true);
    integer.EndEdit();
    EXPECT_EQ(bench.memory.ReadSigned("MW2").value, 255);
    integer.Editor.Open("12A", true);
    EXPECT_THROW(integer.EndEdit(), Fault);

    TrOUT real(bench.environment);
    real.StrAddress = "MD10";
    real.RunMode = 1;
    // Real input accepts exponent form: 2.5e1 is 25.0.
    real.Editor.Open("2.5e1", false);
    real.EndEdit();
    EXPECT_EQ(bench.memory.ReadReal("MD10").value, 25.0);
}

TEST(NumericBlocks, InputsReadTheirKind) {
    BlockBench bench;
    // 200 fits in a byte. TiIN reads it signed, 200 - 256 = -56 widened to S32, while TwIN reads
    // the same byte unsigned as 200.
    bench.memory.WriteInteger("IB0", 200);
    TiIN signedIn(bench.environment);
    signedIn.StrAddress = "IB0";
    signedIn.Execute();
    EXPECT_EQ(signedIn.Pins()[0].AnchorValue, PinValue::Integer(-56, IntWidth::S32));

    TwIN word(bench.environment);
    word.StrAddress = "IB0";
    word.Execute();
    EXPECT_EQ(word.Pins()[0].AnchorValue, PinValue::Integer(200, IntWidth::U32));
    // The constant -1 as an unsigned 32-bit word is 2^32 - 1 = 4294967295. The word input raises
    // no start check for it, unlike the real constant below.
    word.StrAddress = "-1";
    word.Execute();
    EXPECT_EQ(word.Pins()[0].AnchorValue, PinValue::Integer(4294967295, IntWidth::U32));
    EXPECT_EQ(word.StartCheckMessage(), nullptr);

    TrIN real(bench.environment);
    real.StrAddress = "1.5";
    real.Execute();
    EXPECT_EQ(real.Pins()[0].AnchorValue, PinValue::Real(1.5));
    EXPECT_EQ(real.Status(), AccessStatus::Constant);
    EXPECT_STREQ(real.StartCheckMessage(), kRealCheckMessage);

    // IW48 is rejected and IW47 accepted, so 47 is the highest word start the input area allows
    // here.
    signedIn.StrAddress = "IW48";
    signedIn.Execute();
    EXPECT_EQ(signedIn.Status(), AccessStatus::Invalid);
    signedIn.StrAddress = "IW47";
    signedIn.Execute();
    EXPECT_EQ(signedIn.Status(), AccessStatus::Location);
}

TEST(NumericBlocks, OutputsWriteWhileEnabledAndShowMemory) {
    BlockBench bench;
    TiOUT out(bench.environment);
    out.StrAddress = "QB0";
    out.Pins()[0].AnchorValue = PinValue::Integer(300);
    out.Execute(); // InputEnabled is false until a scan feeds it
    EXPECT_EQ(bench.memory.ReadUnsigned("QB0").value, 0);
    // With the write skipped, the pin is reloaded from memory and reads back 0 instead of 300.
    EXPECT_EQ(out.Pins()[0].AnchorValue, PinValue::Integer(0, IntWidth::S32));

    out.InputEnabled = true;
    out.Pins()[0].AnchorValue = PinValue::Integer(300);
    // 300 written to a byte keeps the low 8 bits, 300 - 256 = 44, and the pin reads back 44.
    out.Execute();
    EXPECT_EQ(bench.memory.ReadUnsigned("QB0").value, 44);
    EXPECT_EQ(out.Pins()[0].AnchorValue, PinValue::Integer(44, IntWidth::S32));

    TwOUT word(bench.environment);
    word.StrAddress = "MW4";
    word.InputEnabled = true;
    // 70000 written to a word gives 70000 - 65536 = 4464.
    word.Pins()[0].AnchorValue = PinValue::Integer(70000);
    word.Execute();
    EXPECT_EQ(word.Pins()[0].AnchorValue, PinValue::Integer(4464, IntWidth::U32));

    TrOUT real(bench.environment);
    real.StrAddress = "MD0";
    real.InputEnabled = true;
    real.Pins()[0].AnchorValue = PinValue::Real(0.1);
    // The real area holds single precision, so 0.1 reads back as float 0.1 rather than the double.
    real.Execute();
    EXPECT_EQ(real.Pins()[0].AnchorValue, PinValue::Real(static_cast<float>(0.1)));

    out.StrAddress = "10"; // a constant: nothing written, the read-back passes the check
    out.Execute();
    EXPECT_EQ(out.Status(), AccessStatus::Constant);
    EXPECT_EQ(out.Pins()[0].AnchorValue, PinValue::Integer(10, IntWidth::S32));

    // 3e9 is above the signed 32-bit maximum of about 2.147e9, so the write throws Fault.
    out.StrAddress = "QD0";
    out.Pins()[0].AnchorValue = PinValue::Real(3e9);
    EXPECT_THROW(out.Execute(), Fault);
}

// A block parses its address once per text: a text changed while running is followed at the
// next execution, and one whose number overflows fails at every execution, not only the first.
TEST(AddressBlocks, FollowTheirTextAndKeepFailingOnABadOne) {
    BlockBench bench;
    bench.memory.WriteBit("M0.2", true);
    bench.memory.WriteReal("MD14", 2.5);
    TbIN in(bench.environment);
    TrIN real(bench.environment);
    in.StrAddress = "I0.1";
    real.StrAddress = "MD10";
    in.Execute();
    real.Execute();
    // I0.1 is unset and MD10 unwritten, so both read zero. After the texts change, the next
    // Execute follows the new addresses with no reset call.
    EXPECT_EQ(in.Pins()[0].AnchorValue, PinValue::Boolean(false));
    EXPECT_EQ(real.Pins()[0].AnchorValue, PinValue::Real(0.0));
    in.StrAddress = "M0.2";
    real.StrAddress = "MD14";
    in.Execute();
    real.Execute();
    EXPECT_EQ(in.Pins()[0].AnchorValue, PinValue::Boolean(true));
    EXPECT_EQ(real.Pins()[0].AnchorValue, PinValue::Real(2.5));
    in.StrAddress = "I99999999999.0";
    EXPECT_THROW(in.Execute(), Fault);
    EXPECT_THROW(in.Execute(), Fault);
}

TEST(NumericBlocks, DoubleClick) {
    BlockBench bench;
    TrIN real(bench.environment);
    real.StrAddress = "MD0";
    bench.memory.WriteReal("MD0", 3.14159);
    real.RunMode = 1;
    // While running, a real input's DoubleClick opens the editor on its memory value with two
    // decimals, so 3.14159 shows as 3.14.
    real.DoubleClick();
    EXPECT_TRUE(real.Editor.visible);
    EXPECT_EQ(real.Editor.text, "3.14");

    TiIN constant(bench.environment);
    constant.StrAddress = "25";
    constant.RunMode = 1;
    constant.DoubleClick();
    // A constant has no memory to edit, so no editor opens while running.
    EXPECT_FALSE(constant.Editor.visible);

    TiOUT out(bench.environment);
    out.StrAddress = "MW0";
    out.RunMode = 1;
    out.DoubleClick();
    EXPECT_FALSE(out.Editor.visible);
    // A numeric output opens no editor while running. When stopped it opens on its address without
    // selecting all, unlike TbIN.
    out.RunMode = 0;
    out.DoubleClick();
    EXPECT_EQ(out.Editor.text, "MW0");
    EXPECT_FALSE(out.Editor.selectAll);
}

} // namespace
} // namespace vexa
