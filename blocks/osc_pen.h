#pragma once

#include "block_environment.h"
#include "diagram.h"
#include "inplace_edit.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vexa {

// A probe for the oscilloscope: its one input of any type is remembered at each execution and
// sampled into the trace PenIndex. It exists only on the PC and builds its own pin.
class TOscPen final : public TCustomDiagramBlock {
public:
    static constexpr int kIn = 0;

    // Takes the environment like every block so that the registry can build it; it needs none.
    explicit TOscPen(const BlockEnvironment& environment);
    std::string_view ClassName() const override { return "TOscPen"; }

    int PenIndex = 1;
    // The input's value at the last execution; empty for a new block.
    PinValue Value;
    // The value the function file holds: the one the block was read with. A run changes only
    // Value, so saving after a run writes the file as it was.
    PinValue StoredValue;
    InPlaceEdit Editor;

    void Execute() override;
    // Opens the pen number editor while stopped; while simulating the window shows the
    // oscilloscope instead.
    void DoubleClick() override;
    // Applies the editor's text and hides it. Returns the message to show, or an empty text.
    std::string EndEdit();
    // A frame in the trace colour hanging from the stem of its pin, with the pen number; also
    // places the editor over the block.
    void Draw(Painter& painter, const PixelRect& rect, int zoom) override;
};

// The trace colour of a pen as 0xRRGGBB; none outside 1 to 8.
std::optional<std::uint32_t> PenTraceColor(int penIndex);

} // namespace vexa
