#pragma once

#include "diagram.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace vexa {

class TOscPen;

// The pen blocks of a page in block order: what a sampling tick reads of it. A run finds them
// when it compiles the page, not at every tick.
std::vector<const TOscPen*> PenBlocks(const TatDiagram& page);

// The oscilloscope's rolling sample buffers: 2001 samples for each of the eight pens, index 0
// the oldest and 2000 the newest. All samples start at 0.
class OscilloscopeBuffers {
public:
    static constexpr int kPenCount = 8;
    static constexpr std::size_t kSampleCount = 2001;

    // What each pen (index 0 for pen 1) received in one tick: nothing when no pen block has its
    // number, else the value pushed last.
    using PenSamples = std::array<std::optional<double>, kPenCount>;

    void Clear();
    // One tick: every pen block with a pen number 1 to 8 pushes its value into that pen's
    // buffer, pages in order and blocks in block order, up to the first page without a diagram.
    PenSamples Sample(const std::vector<TatDiagram*>& pages);
    // The same tick over pen blocks found beforehand: the PenBlocks of those pages, in page order.
    PenSamples Sample(std::span<const TOscPen* const> pens);

    // Sample index (0 oldest) of pen 1 to 8.
    double At(int pen, std::size_t index) const;
    // Changes with every sample pushed and every clearing: equal counts, equal samples.
    std::uint64_t Changes() const { return changes_; }
    // The pen's samples from the oldest to the newest.
    std::vector<double> Samples(int pen) const;

private:
    // Each pen's storage is a ring: head is where its oldest sample lies, so a push overwrites
    // it and moves head on instead of shifting 2000 values.
    struct Ring {
        std::array<double, kSampleCount> samples{};
        std::size_t head = 0;
    };

    void Push(int pen, double value);
    const Ring& RingOf(int pen) const;

    std::array<Ring, kPenCount> rings_;
    std::uint64_t changes_ = 0;
};

} // namespace vexa
