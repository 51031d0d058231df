/*
 * Tests the panel display blocks DPL_STR, DPL_INT, DPL_REAL and DPL_WBUF against the bench's
 * recording display, comparing the calls each one makes. The cases check how input values are
 * converted before the call and that a false EN skips the call while ENO still copies EN. They
 * also check that an input out of range faults even while the block is disabled, and that with a
 * real panel model nothing shows until the flush block runs.
 */
#include "display_blocks.h"

#include "block_test_support.h"
#include "fault.h"
#include "panel_model.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace vexa {
namespace {

using test::BlockBench;

// Sets the first values.size() pins in order and leaves the rest at their reset values, which the
// unlinked case relies on.
void SetInputs(TFunction& block, const std::vector<PinValue>& values) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        block.Pins()[i].AnchorValue = values[i];
    }
}

PinValue Int(std::int64_t value) {
    return PinValue::Integer(value);
}

TEST(DplBlocks, CallThePanelWithTheValuesRead) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<TFunction>(const BlockEnvironment&)> make;
        std::vector<PinValue> inputs;
        const char* call;
    };
    // For DPL_INT, the reals 2.5 and 3.5 are expected as 2 and 4 and true as -1. For DPL_REAL, the
    // call lists the fourth input before the third, so decimals 255 shows last as -1 and 257 as 1.
    const Case cases[] = {
        {"string",
         [](auto& e) { return std::make_unique<TpDPL_STR>(e); },
         {Int(2), Int(1), Int(5)},
         "str 2 1 5"},
        {"unlinked integer",
         [](auto& e) { return std::make_unique<TpDPL_INT>(e); },
         {},
         "int 0 0 0"},
        {"integer from real and boolean inputs",
         [](auto& e) { return std::make_unique<TpDPL_INT>(e); },
         {PinValue::Real(2.5), PinValue::Real(3.5), PinValue::Boolean(true)},
         "int 2 4 -1"},
        {"real narrowed to single precision",
         [](auto& e) { return std::make_unique<TpDPL_REAL>(e); },
         {Int(1), Int(3), Int(2), PinValue::Real(3.14159)},
         "real 1 3 3.14159012 2"},
        {"decimals keep their low byte, signed",
         [](auto& e) { return std::make_unique<TpDPL_REAL>(e); },
         {Int(0), Int(0), Int(255), Int(127)},
         "real 0 0 127 -1"},
        {"decimals 257 is 1",
         [](auto& e) { return std::make_unique<TpDPL_REAL>(e); },
         {Int(0), Int(0), Int(257), PinValue::Boolean(true)},
         "real 0 0 -1 1"},
        {"flush", [](auto& e) { return std::make_unique<TpDPL_WBUF>(e); }, {}, "flush"},
    };
    // Each case gets a fresh bench, so its display holds only that block's call.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BlockBench bench;
        auto block = c.make(bench.environment);
        SetInputs(*block, c.inputs);
        block->Execute();
        EXPECT_EQ(bench.display.calls, std::vector<std::string>{c.call});
    }
}

TEST(DplBlocks, DisabledBlocksCallNothingAndPassTheEnablePin) {
    BlockBench bench;
    std::vector<std::unique_ptr<TFunction>> blocks;
    blocks.push_back(std::make_unique<TpDPL_STR>(bench.environment));
    blocks.push_back(std::make_unique<TpDPL_INT>(bench.environment));
    blocks.push_back(std::make_unique<TpDPL_REAL>(bench.environment));
    blocks.push_back(std::make_unique<TpDPL_WBUF>(bench.environment));
    for (auto& block : blocks) {
        SCOPED_TRACE(block->ClassName());
        block->SetEN(true);
        auto pins = block->Pins();
        // EN is the second-last pin and ENO the last. Setting EN to false and then to the integer
        // 1 shows that ENO copies EN's value as it is, not a boolean made from it.
        pins[pins.size() - 2].AnchorValue = PinValue::Boolean(false);
        block->Execute();
        EXPECT_EQ(pins.back().AnchorValue, PinValue::Boolean(false));
        pins[pins.size() - 2].AnchorValue = Int(1);
        block->Execute();
        EXPECT_EQ(pins.back().AnchorValue, Int(1));
    }
    // Only the second run of each block is enabled, so each block makes one call, with its unset
    // inputs read as zeros.
    EXPECT_EQ(bench.display.calls,
              (std::vector<std::string>{"str 0 0 0", "int 0 0 0", "real 0 0 0 0", "flush"}));
}

TEST(DplBlocks, InputsThatDoNotFitFaultEvenWhileDisabled) {
    BlockBench bench;
    TpDPL_INT integer(bench.environment);
    integer.SetEN(true);
    // EN is switched on with its pin unset, so the block would skip its call. The fault comes
    // anyway.
    SetInputs(integer, {Int(0), Int(0), PinValue::Real(3e9)});
    EXPECT_THROW(integer.Execute(), Fault);

    TpDPL_STR string(bench.environment);
    SetInputs(string, {PinValue::Integer(1LL << 40, IntWidth::S64)});
    EXPECT_THROW(string.Execute(), Fault);

    TpDPL_REAL real(bench.environment);
    real.SetEN(true);
    SetInputs(real, {Int(0), Int(0), Int(0), PinValue::Real(1e39)});
    EXPECT_THROW(real.Execute(), Fault);

    // A faulting block makes no display call.
    EXPECT_TRUE(bench.display.calls.empty());
}

// Blocks of any function share the panel's buffers; nothing shows until a flush block runs.
TEST(DplBlocks, TwoStringsOnOneLineShowAfterTheFlushBlock) {
    BlockBench bench;
    PanelModel panel;
    // Both string blocks leave their first two inputs at zero; the first shows string 0 and the
    // second string 1.
    panel.SetDisplayStrings({"ONE", "TWO"});
    bench.environment.display = &panel;
    TpDPL_STR first(bench.environment);
    TpDPL_STR second(bench.environment);
    TpDPL_WBUF flush(bench.environment);
    SetInputs(second, {Int(0), Int(0), Int(1)});

    first.Execute();
    second.Execute();
    EXPECT_EQ(panel.ShownLine(0), "");
    flush.Execute();
    // The shown line is padded with spaces to 16 characters.
    EXPECT_EQ(panel.ShownLine(0), "TWOONE          ");
}

} // namespace
} // namespace vexa

namespace vexa {
namespace {

// The flush block has no inputs of its own, so with EN on its pins 0 and 1 are EN and ENO. ENO
// copies EN even with no display attached.
TEST(DisplayBlocks, WithoutAPanelTheyStillPassENOn) {
    test::BlockBench bench;
    bench.environment.display = nullptr;
    TpDPL_WBUF flush(bench.environment);
    flush.SetEN(true);
    flush.Pins()[0].AnchorValue = PinValue::Boolean(true);
    flush.Execute();
    EXPECT_EQ(flush.Pins()[1].AnchorValue, PinValue::Boolean(true));
}

} // namespace
} // namespace vexa
