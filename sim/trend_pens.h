#pragma once

#include "diagram.h"
#include "pen_trace_record.h"
#include "text_grid.h"

#include <string>
#include <vector>

namespace vexa {

// A pen as the trend view shows it: what it is named in the legend and whether it is drawn as a
// bit's lane or on the value axis.
struct TrendPen {
    int pen = 1; // 1 to 8
    std::string name;
    bool bit = false;

    friend bool operator==(const TrendPen&, const TrendPen&) = default;
};

// The pens worth a legend entry, by number: those with a pen block on the pages (the last one in
// page and block order, whose value a tick keeps) and those the record received.
//
// A pen is named after what its input is linked to: an input or output block gives its symbol
// from `symbols` (null: no table) or else its address; another block's output gives the output
// block that the same pin also feeds, or else the block's name and the pin's ("MAIN_Timer1.ET").
// An unlinked pen, or one only the record knows, is "Pen k". The pen is a bit when the pin it
// reads is boolean, or, for a pin of any type, when the pen's last value was.
std::vector<TrendPen> TrendPens(const std::vector<TatDiagram*>& pages, const TextGrid* symbols,
                                const PenTraceRecord& record);

} // namespace vexa
