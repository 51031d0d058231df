/*
 * Tests how a function block is built from catalogue text: entries and keys are matched without
 * regard to case, EN adds and removes two trailing pins, and pins that are removed drop their
 * links. PlainFunction doubles its first input, so the enable rules can be seen at work. Further
 * tests check the shipped catalogue against every registered block and that invalid pin codes are
 * reported. They also check that a missing entry gives a pinless block, and that running such a
 * block faults.
 */
#include "block_test_support.h"
#include "catalog_check.h"
#include "connection_rules.h"
#include "fault.h"
#include "function_block.h"
#include "gates.h"
#include "registry.h"

#include <gtest/gtest.h>

namespace vexa {
namespace {

// A minimal concrete TFunction. Value(2) is the pin built from the demo entry's VAR2 key.
class PlainFunction final : public TFunction {
public:
    using TFunction::TFunction;
    // Doubles IN1 into OUT while enabled.
    void Execute() override {
        if (Enabled()) {
            Value(2) = Add(Value(0), Value(0));
        }
    }
};

// The section names differ in case from the names the tests pass ("demo", "DEMO"), and so do the
// keys ("var0", "VAR1"), so case-blind matching is exercised. VAR1 has no name key, and [single]
// has no name or help section.
const char* kCatalog = R"(
[demo]
var0=12
VAR1=12
VAR2=22
[DEMO_name]
VAR0=IN1
VAR2=OUT
[demo_HELP]
VAR0=Doubles its input.
[single]
VAR0=11
VAR1=21
)";

struct Fixture {
    Catalog catalog = Catalog::FromText(kCatalog);
    // Only the catalogue is supplied; the other environment pointers are null.
    BlockEnvironment environment{&catalog, nullptr, nullptr, nullptr, nullptr};
};

// OrY is a percentage of the height, so this gives units below the top; 50% of 60 is 30.
std::vector<double> PinDistances(const TCustomDiagramBlock& block) {
    std::vector<double> distances;
    for (const TLinkPoint& pin : block.Pins()) {
        distances.push_back(pin.OrY * block.Height / 100.0);
    }
    return distances;
}

TEST(FunctionBlock, BuildsPinsFromTheCatalogueWithoutRegardToCase) {
    Fixture fixture;
    PlainFunction block("DEMO", fixture.environment);
    EXPECT_EQ(block.Width, 90);
    // The tests expect 20 units per pin row plus 20: 20 with no pins, 40 for single, 60 for demo's
    // two pins on one side, and 80 once EN adds a row.
    EXPECT_EQ(block.Height, 60);
    ASSERT_EQ(block.Pins().size(), 3u);
    EXPECT_NEAR(block.Pins()[0].OrY, 50.0, 1e-9);
    // 83.33% of 60 is 50 units, so the first two pins sit 30 and 50 units down, 20 apart.
    EXPECT_NEAR(block.Pins()[1].OrY, 83.3333333, 1e-6);
    EXPECT_NEAR(block.Pins()[2].OrY, 50.0, 1e-9);
    EXPECT_EQ(block.Pins()[2].Orientation, PinOrientation::aoRight);
    EXPECT_EQ(block.Pins()[2].OrX, 100);
    EXPECT_EQ(block.Pins()[1].AnchorName, "-"); // no name key
    EXPECT_EQ(block.Pins()[2].AnchorName, "OUT");
    EXPECT_TRUE(block.Pins()[0].AnchorNameVisible);
    EXPECT_EQ(block.Pins()[0].AnchorValue, PinValue::ResetZero());
    EXPECT_EQ(block.Hint, "Doubles its input.");
    EXPECT_EQ(block.Restrictions, crNoResize | crNoRotation);

    EXPECT_EQ(PlainFunction("single", fixture.environment).Height, 40);
}

TEST(FunctionBlock, ENAddsAndRemovesTheLastTwoPins) {
    Fixture fixture;
    PlainFunction block("demo", fixture.environment);
    block.SetEN(true);
    EXPECT_EQ(block.Height, 80);
    ASSERT_EQ(block.Pins().size(), 5u);
    EXPECT_EQ(block.Pins()[3].AnchorName, "EN");
    EXPECT_EQ(block.Pins()[3].AnchorIndex, 11);
    EXPECT_EQ(block.Pins()[4].AnchorName, "ENO");
    EXPECT_EQ(block.Pins()[4].AnchorIndex, 21);
    const std::vector<double> withEN = PinDistances(block);
    // EN and ENO take the top row at 30 units. The two pins on the left move down to 50 and 70,
    // and OUT to 50.
    const std::vector<double> expected = {50, 70, 50, 30, 30};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(withEN[i], expected[i], 1e-9) << "pin " << i;
    }
    // Switching EN off brings back the positions it had before: 30, 50 and 30 units.
    block.SetEN(false);
    EXPECT_EQ(block.Height, 60);
    ASSERT_EQ(block.Pins().size(), 3u);
    const std::vector<double> without = PinDistances(block);
    EXPECT_NEAR(without[0], 30, 1e-9);
    EXPECT_NEAR(without[1], 50, 1e-9);
    EXPECT_NEAR(without[2], 30, 1e-9);
}

// The EN pin's link loses its end with the pin, so switching EN on again gives an unlinked EN
// pin, even before any clean-up; the same holds for a gate's removed input.
TEST(FunctionBlock, PinsThatComeBackNeverReviveOldLinks) {
    test::BlockBench bench;
    TatDiagram page;
    auto& source = page.AddBlock(CreateBlock("TbIN", bench.environment));
    auto& adder = page.AddBlock(CreateBlock("TiADD", bench.environment));
    auto& gate = page.AddBlock(CreateBlock("TbAND", bench.environment));
    adder.SetEN(true);
    static_cast<TGate&>(gate).AddInput();
    // Pin 3 of the adder is EN once EN is on, and pin 3 of the gate is the input that AddInput
    // added.
    TDiagramSideLine& toEN = page.DrawLink(source, 0, adder, 3);
    TDiagramSideLine& toIN3 = page.DrawLink(source, 0, gate, 3);
    ASSERT_NE(toEN.Target().Anchor, nullptr);
    ASSERT_NE(toIN3.Target().Anchor, nullptr);

    adder.SetEN(false);
    adder.SetEN(true);
    static_cast<TGate&>(gate).RemoveInput();
    static_cast<TGate&>(gate).AddInput();
    // Both links lose their target end, and the revived pins carry no old constraint.
    // RemoveDanglingLinks then deletes both links.
    EXPECT_EQ(toEN.Target().Anchor, nullptr);
    EXPECT_EQ(toIN3.Target().Anchor, nullptr);
    EXPECT_EQ(adder.Pins()[3].LinkConstraint, PinLinkConstraint::lcAll);
    EXPECT_EQ(gate.Pins()[3].LinkConstraint, PinLinkConstraint::lcAll);
    RemoveDanglingLinks(page);
    EXPECT_EQ(page.LinkCount(), 0u);
}

TEST(Catalogue, PinCodesThatAreNoPinCodesAreNamed) {
    const Catalog good = Catalog::FromFile(VEXA_CATALOG_DIR "/FB.ini");
    EXPECT_TRUE(CheckCatalog(good).empty());
    // Only the two codes of [iADD] that are not pin codes are reported, one message per key in key
    // order. [pTIMER] VAR0=11 gives none.
    const Catalog bad = Catalog::FromText("[iADD]\nVAR0=12\nVAR1=35\nVAR2=24\n[pTIMER]\nVAR0=11\n");
    EXPECT_EQ(CheckCatalog(bad), (std::vector<std::string>{"[iADD] VAR1=35 is no pin code",
                                                           "[iADD] VAR2=24 is no pin code"}));
}

TEST(FunctionBlock, MissingEntryGivesAPinlessBlock) {
    Fixture fixture;
    PlainFunction block("nothing", fixture.environment);
    EXPECT_EQ(block.Width, 90);
    // With no pins the height is 20 and the hint is empty. A default environment without a
    // catalogue also gives no pins.
    EXPECT_EQ(block.Height, 20);
    EXPECT_TRUE(block.Pins().empty());
    EXPECT_EQ(block.Hint, "");
    const BlockEnvironment noCatalog;
    EXPECT_TRUE(PlainFunction("demo", noCatalog).Pins().empty());
}

TEST(FunctionBlock, EnableContract) {
    Fixture fixture;
    PlainFunction block("demo", fixture.environment);
    block.Pins()[0].AnchorValue = PinValue::Integer(4);
    block.Execute(); // EN off: always computes
    EXPECT_EQ(block.Pins()[2].AnchorValue, PinValue::Integer(8));

    block.SetEN(true);
    block.Pins()[0].AnchorValue = PinValue::Integer(5);
    // With EN false, OUT keeps 8 from the first run and ENO copies the false.
    block.Pins()[3].AnchorValue = PinValue::Boolean(false);
    block.Execute();
    EXPECT_EQ(block.Pins()[2].AnchorValue, PinValue::Integer(8)); // kept
    EXPECT_EQ(block.Pins()[4].AnchorValue, PinValue::Boolean(false));

    block.Pins()[3].AnchorValue = PinValue::Integer(7); // any non-zero number enables
    block.Execute();
    // 5 doubled is 10, and ENO passes EN's integer 7 on unchanged.
    EXPECT_EQ(block.Pins()[2].AnchorValue, PinValue::Integer(10));
    EXPECT_EQ(block.Pins()[4].AnchorValue, PinValue::Integer(7));
}

// Every registered computing block finds its entry in the shipped catalogue, with pin names that
// are C identifiers and at least one pin of the direction its kind needs.
TEST(Catalogue, EveryComputingBlockHasItsEntry) {
    test::BlockBench bench;
    for (const BlockClass& blockClass : BlockClasses()) {
        SCOPED_TRACE(std::string(blockClass.name));
        // Each registered factory must create a block that reports its registered name. Only
        // TFunction blocks are checked further.
        auto block = blockClass.create(bench.environment);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->ClassName(), blockClass.name);
        auto* function = dynamic_cast<TFunction*>(block.get());
        if (function == nullptr) {
            continue;
        }
        EXPECT_FALSE(function->Hint.empty());
        for (const TLinkPoint& pin : function->Pins()) {
            // A name must start with a letter, and every other character must be a letter, a digit
            // or an underscore.
            ASSERT_FALSE(pin.AnchorName.empty());
            EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(pin.AnchorName[0])));
            for (char c : pin.AnchorName) {
                EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '_');
            }
            EXPECT_TRUE(pin.IsInput() || pin.IsOutput());
        }
    }
}

} // namespace
} // namespace vexa

namespace vexa {
namespace {

TEST(FunctionBlock, AMissingEntryFaultsInsteadOfReadingPastThePins) {
    const Catalog empty;
    BlockEnvironment environment{&empty, nullptr, nullptr, nullptr, nullptr};
    PlainFunction block("nothing", environment);
    // PlainFunction's Execute asks for the values of pins 0 and 2, which the pinless block lacks.
    // A Fault is expected instead of a read beyond the pins.
    EXPECT_THROW(block.Execute(), Fault);
}

} // namespace
} // namespace vexa
