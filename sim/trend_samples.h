#pragma once

#include "pen_trace_record.h"

#include <optional>
#include <span>
#include <vector>

namespace vexa {

// One pixel column of a pen's trace: the lowest, highest and last value among the rows that fall
// into it. A step trace through the columns draws what the rows hold, however many rows a pixel
// covers.
struct TraceColumn {
    int x;
    double low;
    double high;
    double last;
};

// The columns of pen 1 to 8 drawn from `fromMs` at `msPerPixel`, `width` pixels wide, for the
// rows that received a value. The row before the first column lands in column -1 and the row
// after the last in column `width`, so that the trace runs on to both edges.
std::vector<TraceColumn> TraceColumns(const PenTraceRecord& record, int pen, double fromMs,
                                      double msPerPixel, int width);

struct ValueRange {
    double low;
    double high;
};

// The lowest and highest value pen 1 to 8 received in the record; none when it received nothing.
std::optional<ValueRange> RangeOf(const PenTraceRecord& record, int pen);

// Whether pens with these ranges need a scale each: the largest magnitude is more than a hundred
// times the smallest (pens that stayed at 0 do not count).
bool NeedOwnScales(std::span<const ValueRange> ranges);

} // namespace vexa
