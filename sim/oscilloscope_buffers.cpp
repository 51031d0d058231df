/*
 * Keeps eight fixed-length rings of samples, one per pen. Sample gathers pen blocks, from pages or
 * from a list found beforehand, pushes each block's value into its pen's ring, and returns what
 * each pen received. At and Samples read relative to head, oldest first. changes_ counts every
 * push and clear.
 */
#include "oscilloscope_buffers.h"

#include "osc_pen.h"

#include <stdexcept>

namespace vexa {

void OscilloscopeBuffers::Clear() {
    // Clearing also advances the count, so a reader holding an older count sees a change even when
    // nothing was pushed.
    ++changes_;
    for (Ring& ring : rings_) {
        ring.samples.fill(0.0);
        ring.head = 0;
    }
}

std::vector<const TOscPen*> PenBlocks(const TatDiagram& page) {
    std::vector<const TOscPen*> pens;
    for (std::size_t i = 0; i < page.BlockCount(); ++i) {
        if (const auto* pen = dynamic_cast<const TOscPen*>(&page.Block(i))) {
            pens.push_back(pen);
        }
    }
    return pens;
}

OscilloscopeBuffers::PenSamples OscilloscopeBuffers::Sample(const std::vector<TatDiagram*>& pages) {
    std::vector<const TOscPen*> pens;
    for (const TatDiagram* page : pages) {
        // A null page ends the walk, and later pages are not sampled.
        if (page == nullptr) {
            break;
        }
        const std::vector<const TOscPen*> found = PenBlocks(*page);
        pens.insert(pens.end(), found.begin(), found.end());
    }
    return Sample(pens);
}

// The pen number is read at every tick: it may be edited while the run goes on.
OscilloscopeBuffers::PenSamples OscilloscopeBuffers::Sample(std::span<const TOscPen* const> pens) {
    PenSamples received;
    for (const TOscPen* pen : pens) {
        // Out-of-range pen numbers are skipped. If two blocks share a number, both push, and the
        // returned sample is the later one.
        if (pen->PenIndex >= 1 && pen->PenIndex <= kPenCount) {
            const double value = pen->Value.ToReal();
            Push(pen->PenIndex, value);
            received[static_cast<std::size_t>(pen->PenIndex - 1)] = value;
        }
    }
    return received;
}

double OscilloscopeBuffers::At(int pen, std::size_t index) const {
    if (index >= kSampleCount) {
        throw std::out_of_range("oscilloscope sample index");
    }
    const Ring& ring = RingOf(pen);
    // With head 5, index 0 reads samples[5] and index 1996 reads samples[0].
    return ring.samples[(ring.head + index) % kSampleCount];
}

std::vector<double> OscilloscopeBuffers::Samples(int pen) const {
    const Ring& ring = RingOf(pen);
    std::vector<double> ordered(ring.samples.begin() + static_cast<std::ptrdiff_t>(ring.head),
                                ring.samples.end());
    ordered.insert(ordered.end(), ring.samples.begin(),
                   ring.samples.begin() + static_cast<std::ptrdiff_t>(ring.head));
    return ordered;
}

void OscilloscopeBuffers::Push(int pen, double value) {
    ++changes_;
    Ring& ring = rings_[static_cast<std::size_t>(pen - 1)];
    ring.samples[ring.head] = value;
    // The slot just written was the oldest, so head moves to the next slot, now the oldest.
    ring.head = (ring.head + 1) % kSampleCount;
}

const OscilloscopeBuffers::Ring& OscilloscopeBuffers::RingOf(int pen) const {
    // at throws for pens outside 1 to 8, and pen 0 wraps to a huge index. Push indexes without
    // checking and relies on Sample's range test.
    return rings_.at(static_cast<std::size_t>(pen - 1));
}

} // namespace vexa
