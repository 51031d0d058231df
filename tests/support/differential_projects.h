#pragma once

// Diagrams run on the PC and on the controller. Most run alike: free-cycle only, no integer
// overflow, reals that single precision holds exactly; together they use every block type that
// leaves its results in memory or on the display, and timers of every mode and length. The edge
// diagrams gather the cases where the controller's 32 bits and single precision part from the
// simulation, which then names the controller's value.
#include "example_projects.h"
#include "generator.h"
#include "timer.h"

#include <array>
#include <initializer_list>
#include <vector>

namespace vexa::test {

// Places blocks left to right, so the execution order is the order of placing.
class Row {
public:
    explicit Row(DiagramBuilder builder) : builder_(builder) {}
    template <class T> T& Add() { return builder_.Add<T>(Next(), 0); }
    template <class T> T& Io(const std::string& address) {
        return builder_.Io<T>(address, Next(), 0);
    }
    void Link(TCustomDiagramBlock& from, int fromPin, TCustomDiagramBlock& to, int toPin) {
        builder_.Link(from, fromPin, to, toPin);
    }
    // A binary block fed by pin `pin` of `a` and a constant input block placed before it.
    template <class Block, class In>
    Block& Then(TCustomDiagramBlock& a, int pin, const std::string& constant) {
        auto& b = Io<In>(constant);
        auto& block = Add<Block>();
        Link(a, pin, block, 0);
        Link(b, 0, block, 1);
        return block;
    }
    // The same fed by the output of input block `a`, written to an output block.
    template <class Block, class In, class Out>
    Block& Binary(TCustomDiagramBlock& a, const std::string& constant, const std::string& out) {
        auto& block = Then<Block, In>(a, 0, constant);
        Store<Out>(block, 2, out);
        return block;
    }

    // A block fed by constant input blocks of kind `In`, one per text, on its first pins.
    template <class Block, class In = TiIN>
    Block& Of(std::initializer_list<std::string> constants) {
        std::vector<TCustomDiagramBlock*> inputs;
        for (const std::string& constant : constants) {
            inputs.push_back(&Io<In>(constant));
        }
        auto& block = Add<Block>();
        for (std::size_t pin = 0; pin < inputs.size(); ++pin) {
            Link(*inputs[pin], 0, block, static_cast<int>(pin));
        }
        return block;
    }
    // The output pin written to memory by an output block of kind `Out`.
    template <class Out>
    void Store(TCustomDiagramBlock& from, int pin, const std::string& address) {
        Link(from, pin, Io<Out>(address), 0);
    }
    // An integer output converted to a real first, which the simulation can always store.
    void StoreAsReal(TCustomDiagramBlock& from, int pin, const std::string& address) {
        auto& convert = Add<TINT_TO_FLT>();
        Link(from, pin, convert, 0);
        Store<TrOUT>(convert, 1, address);
    }

private:
    double Next() { return x_ += 10; }
    DiagramBuilder builder_;
    double x_ = -10;
};

inline void BitLogic(ExampleSink& sink) {
    StandardRack(sink);
    Row row(sink.AddPage("BITS", FreeCycle));
    auto& toggle = row.Io<TbIN>("M0.0");
    auto& invert = row.Add<TbNOT>();
    row.Link(toggle, 0, invert, 0);
    row.Link(invert, 1, row.Io<TbOUT>("M0.0"), 0);
    auto& rising = row.Add<TbFP>();
    auto& falling = row.Add<TbFN>();
    row.Link(toggle, 0, rising, 0);
    row.Link(toggle, 0, falling, 0);
    auto& edges = row.Add<TpCOUNT>();
    row.Link(rising, 1, edges, 0);
    row.Link(edges, 6, row.Io<TiOUT>("MW2"), 0);
    auto& latch = row.Add<TbRS>();
    row.Link(falling, 1, latch, 0);
    row.Link(rising, 1, latch, 1);
    row.Link(latch, 2, row.Io<TbOUT>("M0.1"), 0);
    auto& all = row.Add<TbAND>();
    all.SetNum(3);
    row.Link(toggle, 0, all, 1);
    row.Link(row.Io<TbIN>("1"), 0, all, 2);
    row.Link(row.Io<TbIN>("I0.0"), 0, all, 3);
    row.Link(all, 0, row.Io<TbOUT>("M0.2"), 0);
    auto& any = row.Add<TbOR>();
    any.SetNum(4);
    row.Link(toggle, 0, any, 1);
    row.Link(row.Io<TbIN>("FALSE"), 0, any, 2);
    row.Link(any, 0, row.Io<TbOUT>("M0.3"), 0);
    auto& set = row.Io<TbOUT>("M0.4");
    set.ActionType = TbOUT::Set;
    auto& reset = row.Io<TbOUT>("M0.4");
    reset.ActionType = TbOUT::ResetBit;
    row.Link(rising, 1, set, 0);
    row.Link(falling, 1, reset, 0);
}

inline void IntegerArithmetic(ExampleSink& sink) {
    StandardRack(sink);
    Row row(sink.AddPage("INTS", FreeCycle));
    auto& total = row.Io<TiIN>("MD4");
    row.Binary<TiADD, TiIN, TiOUT>(total, "3", "MD4");
    row.Binary<TiSUBB, TiIN, TiOUT>(total, "100", "MD8");
    row.Binary<TiMULL, TiIN, TiOUT>(total, "-7", "MD12");
    row.Binary<TiDIV, TiIN, TiOUT>(total, "2", "MD16");
    row.Binary<TiSHL, TiIN, TiOUT>(total, "33", "MD20");
    auto& minusOne = row.Io<TiIN>("-1");
    row.Binary<TiSHR, TiIN, TiOUT>(minusOne, "28", "MD24");
    row.Binary<TiEQ, TiIN, TbOUT>(total, "30", "M1.0");
    row.Binary<TiGT, TiIN, TbOUT>(total, "30", "M1.1");
    row.Binary<TiLS, TiIN, TbOUT>(total, "30", "M1.2");
    auto& move = row.Add<TiMOVE>();
    row.Link(total, 0, move, 0);
    row.Link(move, 1, row.Io<TiOUT>("MW28"), 0);
}

inline void RealArithmetic(ExampleSink& sink) {
    StandardRack(sink);
    Row row(sink.AddPage("REALS", FreeCycle));
    auto& total = row.Io<TrIN>("MD40");
    row.Binary<TrADD, TrIN, TrOUT>(total, "0.25", "MD40");
    row.Binary<TrSUBB, TrIN, TrOUT>(total, "1.5", "MD44");
    row.Binary<TrMULL, TrIN, TrOUT>(total, "-2", "MD48");
    row.Binary<TrDIV, TrIN, TrOUT>(total, "0.5", "MD52");
    row.Binary<TrDIV, TrIN, TrOUT>(total, "0", "MD56");
    row.Binary<TrEQ, TrIN, TbOUT>(total, "2.5", "M2.0");
    row.Binary<TrGT, TrIN, TbOUT>(total, "2.5", "M2.1");
    row.Binary<TrLS, TrIN, TbOUT>(total, "2.5", "M2.2");
    auto& toReal = row.Add<TINT_TO_FLT>();
    row.Link(row.Io<TiIN>("7"), 0, toReal, 0);
    row.Link(toReal, 1, row.Io<TrOUT>("MD60"), 0);
    auto& toInteger = row.Add<TFLT_TO_INT>();
    row.Link(total, 0, toInteger, 0);
    row.Link(toInteger, 1, row.Io<TiOUT>("MD64"), 0);
    auto& move = row.Add<TrMOVE>();
    row.Link(total, 0, move, 0);
    row.Link(move, 1, row.Io<TrOUT>("MD68"), 0);
}

inline void ControlBlocks(ExampleSink& sink) {
    StandardRack(sink);
    Row row(sink.AddPage("CONTROL", FreeCycle));
    auto& toggle = row.Io<TbIN>("M3.0");
    auto& invert = row.Add<TbNOT>();
    row.Link(toggle, 0, invert, 0);
    row.Link(invert, 1, row.Io<TbOUT>("M3.0"), 0);
    for (int mode = TpTimer::SP; mode <= TpTimer::SF; ++mode) {
        auto& timer = row.Add<TpTimer>();
        timer.Mode = mode;
        row.Link(toggle, 0, timer, 0);
        row.Link(timer, 2, row.Io<TbOUT>("M3." + std::to_string(mode + 1)), 0);
    }
    auto& counter = row.Add<TpCOUNT>();
    row.Link(toggle, 0, counter, 0);
    row.Link(counter, 6, row.Io<TiOUT>("MW72"), 0);
    auto& preset = row.Add<TpCOUNT>();
    row.Link(row.Io<TbIN>("1"), 0, preset, 2);
    row.Link(row.Io<TiIN>("-5"), 0, preset, 3);
    row.Link(preset, 6, row.Io<TiOUT>("MW74"), 0);
    row.Link(preset, 5, row.Io<TbOUT>("M3.6"), 0);
    auto& square = row.Add<TpGEN>();
    row.Link(row.Io<TiIN>("1"), 0, square, 0);
    row.Link(row.Io<TiIN>("4"), 0, square, 1);
    row.Link(square, 2, row.Io<TrOUT>("MD76"), 0);
    auto& pid = row.Add<TpPID>();
    row.Link(row.Io<TrIN>("10"), 0, pid, TpPID::kSetpoint);
    row.Link(row.Io<TrIN>("4"), 0, pid, TpPID::kProcessValue);
    row.Link(row.Io<TrIN>("2"), 0, pid, TpPID::kGain);
    row.Link(row.Io<TrIN>("100"), 0, pid, TpPID::kHighLimit);
    row.Link(row.Io<TrIN>("-100"), 0, pid, TpPID::kLowLimit);
    row.Link(pid, TpPID::kOut, row.Io<TrOUT>("MD80"), 0);
    row.Link(pid, TpPID::kError, row.Io<TrOUT>("MD84"), 0);
    auto& gated = row.Add<TiADD>();
    gated.SetEN(true);
    row.Link(row.Io<TiIN>("5"), 0, gated, 0);
    row.Link(row.Io<TiIN>("6"), 0, gated, 1);
    row.Link(toggle, 0, gated, 3);
    row.Link(gated, 2, row.Io<TiOUT>("MW88"), 0);
    row.Link(gated, 4, row.Io<TbOUT>("M3.7"), 0);
}

// Timers of every mode and lengths from 1 to 600 units, switched by bits of a scan counter (every
// 40 ms, 640 ms, 5.12 s and 20.48 s). Each mode's remaining times are summed at every scan and
// each timer's rising Q edges counted, so a scan at which a timer parted from the simulation's
// leaves its trace in memory. Beside them the word blocks: an unsigned read of a word whose signed
// reading is negative, written on as a double word.
inline void TimersAndWords(ExampleSink& sink) {
    StandardRack(sink);
    Row row(sink.AddPage("TIMERS", FreeCycle));
    auto& scans = row.Io<TiIN>("MD0");
    row.Binary<TiADD, TiIN, TiOUT>(scans, "1", "MD0");
    std::vector<TCustomDiagramBlock*> inputs;
    for (const char* shift : {"29", "25", "22", "20"}) {
        auto& shifted = row.Then<TiSHL, TiIN>(scans, 0, shift);
        auto& negative = row.Add<TiLS>(); // the bit shifted into the sign; IN2 unlinked is 0
        row.Link(shifted, 2, negative, 0);
        inputs.push_back(&negative);
    }
    std::vector<TCustomDiagramBlock*> lengths;
    for (const char* units : {"1", "50", "600"}) {
        lengths.push_back(&row.Io<TiIN>(units));
    }
    int timerIndex = 0;
    for (int mode = TpTimer::SP; mode <= TpTimer::SF; ++mode) {
        std::vector<TpTimer*> timers;
        for (std::size_t k = 0; k < lengths.size(); ++k) {
            auto& timer = row.Add<TpTimer>();
            timer.Mode = mode;
            row.Link(*inputs[(static_cast<std::size_t>(mode) + k) % inputs.size()], 2, timer,
                     TpTimer::kStart);
            row.Link(*lengths[k], 0, timer, TpTimer::kTime);
            row.Link(timer, TpTimer::kQ,
                     row.Io<TbOUT>("M" + std::to_string(52 + timerIndex / 8) + "." +
                                   std::to_string(timerIndex % 8)),
                     0);
            auto& edges = row.Add<TpCOUNT>();
            row.Link(timer, TpTimer::kQ, edges, TpCOUNT::kUp);
            row.Store<TiOUT>(edges, TpCOUNT::kCount, "MW" + std::to_string(20 + 2 * timerIndex));
            timers.push_back(&timer);
            ++timerIndex;
        }
        const std::string sumAddress = "MD" + std::to_string(4 + 4 * mode);
        TCustomDiagramBlock* sum = &row.Io<TiIN>(sumAddress);
        int sumPin = 0;
        for (TpTimer* timer : timers) {
            auto& add = row.Add<TiADD>();
            row.Link(*sum, sumPin, add, 0);
            row.Link(*timer, TpTimer::kRemaining, add, 1);
            sum = &add;
            sumPin = 2;
        }
        row.Store<TiOUT>(*sum, sumPin, sumAddress);
    }
    row.Store<TiOUT>(row.Io<TiIN>("40000"), 0, "MW60");
    row.Store<TwOUT>(row.Io<TwIN>("MW60"), 0, "MD62");
}

// The edges of the integer rules, where the controller's 32 bits part from the simulation's
// wider integers: overflow into a real, 64-bit products and quotients, shifts of both width
// groups, word inputs above 2^31; and beside them the cases that agree (halves to even, 32-bit
// shifts). Values that would not fit an integer output go through a conversion to a real.
inline void IntegerEdges(ExampleSink& sink) {
    StandardRack(sink);
    Row row(sink.AddPage("IEDGE", FreeCycle));
    row.StoreAsReal(row.Of<TiADD>({"2147483647", "1"}), 2, "MD0");
    row.StoreAsReal(row.Of<TiSUBB>({"-2147483648", "1"}), 2, "MD4");
    row.StoreAsReal(row.Of<TiMULL>({"65536", "65536"}), 2, "MD8");
    row.StoreAsReal(row.Of<TiMULL>({"2147483647", "2147483647"}), 2, "MD12");
    row.StoreAsReal(row.Of<TiMULL>({"-46341", "46341"}), 2, "MD16");
    row.StoreAsReal(row.Of<TiDIV>({"-2147483648", "-1"}), 2, "MD20");
    row.Store<TiOUT>(row.Of<TiDIV>({"7", "2"}), 2, "MW24");
    row.Store<TiOUT>(row.Of<TiDIV>({"-7", "2"}), 2, "MW26");
    row.Store<TiOUT>(row.Of<TiDIV>({"5", "2"}), 2, "MW28");
    row.Store<TiOUT>(row.Of<TiSHL>({"1", "31"}), 2, "MD30");
    row.Store<TiOUT>(row.Of<TiSHR>({"-1", "28"}), 2, "MD34");
    row.Store<TiOUT>(row.Of<TiSHR>({"8", "33"}), 2, "MD38");
    row.Store<TiOUT>(row.Of<TiSHL>({"3", "-1"}), 2, "MD42");
    // Shifts of 64-bit values: a product is one.
    const auto wide = [&row](const std::string& a, const std::string& b, const std::string& count,
                             bool left) -> TCustomDiagramBlock& {
        auto& product = row.Of<TiMULL>({a, b});
        if (left) {
            return row.Then<TiSHL, TiIN>(product, 2, count);
        }
        return row.Then<TiSHR, TiIN>(product, 2, count);
    };
    row.Store<TiOUT>(wide("65536", "65536", "16", false), 2, "MD46");
    row.Store<TiOUT>(wide("5", "1", "70", true), 2, "MD50");
    row.StoreAsReal(wide("1", "1", "-1", true), 2, "MD54");
    row.Store<TiOUT>(wide("-1", "1", "60", false), 2, "MD58");
    // Word inputs above 2^31: the controller's 32-bit member holds them negative.
    auto& word = row.Io<TwIN>("-1");
    auto& one = row.Io<TiIN>("1");
    auto& sum = row.Add<TiADD>();
    row.Link(word, 0, sum, 0);
    row.Link(one, 0, sum, 1);
    row.StoreAsReal(sum, 2, "MD62");
    row.Store<TbOUT>(row.Of<TiGT, TwIN>({"-1294967296"}), 2, "M70.0");
}

// The edges of the real rules: conversions at the limits of the 32-bit range, halves to even,
// single-precision rounding that makes a comparison come out otherwise, an overflow that only
// single precision reaches.
inline void RealEdges(ExampleSink& sink) {
    StandardRack(sink);
    Row row(sink.AddPage("REDGE", FreeCycle));
    row.StoreAsReal(row.Of<TFLT_TO_INT, TrIN>({"3000000000"}), 1, "MD0");
    row.StoreAsReal(row.Of<TFLT_TO_INT, TrIN>({"-3000000000"}), 1, "MD4");
    row.Store<TiOUT>(row.Of<TFLT_TO_INT, TrIN>({"2.5"}), 1, "MW8");
    row.Store<TiOUT>(row.Of<TFLT_TO_INT, TrIN>({"3.5"}), 1, "MW10");
    row.Store<TiOUT>(row.Of<TFLT_TO_INT, TrIN>({"-2.5"}), 1, "MW12");
    row.Store<TiOUT>(row.Of<TFLT_TO_INT, TrIN>({"2147483520"}), 1, "MD14");
    row.Store<TiOUT>(row.Of<TFLT_TO_INT, TrIN>({"-2147483648"}), 1, "MD18");
    row.Store<TrOUT>(row.Of<TINT_TO_FLT>({"16777217"}), 1, "MD22");
    row.Store<TrOUT>(row.Of<TINT_TO_FLT>({"2147483647"}), 1, "MD26");
    auto& sum = row.Of<TrADD, TrIN>({"0.1", "0.2"});
    row.Store<TrOUT>(sum, 2, "MD30");
    row.Store<TbOUT>(row.Then<TrEQ, TrIN>(sum, 2, "0.3"), 2, "M34.0");
    auto& overflow = row.Of<TrMULL, TrIN>({"1E38", "10"});
    row.Store<TbOUT>(row.Then<TrGT, TrIN>(overflow, 2, "1E38"), 2, "M34.1");
    auto& huge = row.Of<TrMULL, TrIN>({"1E20", "1E20"});
    row.Store<TrOUT>(row.Then<TrDIV, TrIN>(huge, 2, "1E30"), 2, "MD36");
    row.Store<TrOUT>(row.Of<TrADD, TrIN>({"16777216", "1"}), 2, "MD40");
    row.Store<TrOUT>(row.Of<TrDIV, TrIN>({"1", "3"}), 2, "MD44");
}

// Put string of three display strings, one Cyrillic and one with characters a C string must
// escape, at several columns and lines, then a flush: the controller takes them from the table its
// program carries. A later put at the same place pushes the earlier text right; a number that
// names no string puts nothing.
inline void PanelStrings(ExampleSink& sink) {
    StandardRack(sink);
    sink.SetDisplayStrings({"Level", "\xcd\xe0\xf1\xee\xf1", "\"A\"\\?\?="});
    Row row(sink.AddPage("PANEL", FreeCycle));
    for (const auto& [column, line, number] :
         std::initializer_list<std::array<const char*, 3>>{{"0", "0", "1"},
                                                           {"10", "0", "0"},
                                                           {"0", "0", "0"},
                                                           {"3", "1", "2"},
                                                           {"12", "3", "1"},
                                                           {"0", "2", "3"}}) {
        row.Of<TpDPL_STR>({column, line, number});
    }
    row.Add<TpDPL_WBUF>();
}

} // namespace vexa::test
