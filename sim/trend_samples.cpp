/*
 * Reduces a pen trace record to what the trend view draws: per-pixel columns of one pen's values,
 * the overall range of one pen, and a test of whether the pens' ranges differ so much that each
 * needs its own scale. All three read rows in record order and pass over rows where the pen has no
 * value.
 */
#include "trend_samples.h"

#include <algorithm>
#include <cmath>

namespace vexa {

std::vector<TraceColumn> TraceColumns(const PenTraceRecord& record, int pen, double fromMs,
                                      double msPerPixel, int width) {
    std::vector<TraceColumn> columns;
    if (record.RowCount() == 0 || msPerPixel <= 0 || width <= 0) {
        return columns;
    }
    const double toMs = fromMs + width * msPerPixel;
    // Starting at the last row at or before fromMs, or at row 0 when there is none, gives the
    // trace a value to enter from the left edge.
    std::size_t row = record.RowAtOrBefore(fromMs).value_or(0);
    for (; row < record.RowCount(); ++row) {
        const PenTraceRecord::Row& at = record.At(row);
        const std::optional<double> value = at.Value(pen);
        if (value) {
            // With fromMs 1000 and msPerPixel 10, a row at 985 gives floor(-1.5) = -2, clamped to
            // -1. Every row past the right edge lands in column width.
            const int x = static_cast<int>(
                std::clamp(std::floor((at.ms - fromMs) / msPerPixel), -1.0, double(width)));
            if (!columns.empty() && columns.back().x == x) {
                TraceColumn& column = columns.back();
                column.low = std::min(column.low, *value);
                column.high = std::max(column.high, *value);
                column.last = *value;
            } else {
                columns.push_back({x, *value, *value, *value});
            }
        }
        // Stops after the first valued row past the window, so only that row reaches column width.
        // A row without a value never stops the loop.
        if (at.ms > toMs && value) {
            break;
        }
    }
    return columns;
}

std::optional<ValueRange> RangeOf(const PenTraceRecord& record, int pen) {
    std::optional<ValueRange> range;
    for (std::size_t row = 0; row < record.RowCount(); ++row) {
        if (const std::optional<double> value = record.At(row).Value(pen)) {
            range = range ? ValueRange{std::min(range->low, *value), std::max(range->high, *value)}
                          : ValueRange{*value, *value};
        }
    }
    return range;
}

bool NeedOwnScales(std::span<const ValueRange> ranges) {
    double smallest = 0;
    double largest = 0;
    for (const ValueRange& range : ranges) {
        const double magnitude = std::max(std::abs(range.low), std::abs(range.high));
        if (magnitude == 0) {
            continue;
        }
        smallest = smallest == 0 ? magnitude : std::min(smallest, magnitude);
        largest = std::max(largest, magnitude);
    }
    // Magnitudes 0.5 and 60 give 60 > 50, so each pen gets its own scale; 0.5 and 40 do not.
    return smallest > 0 && largest > 100 * smallest;
}

} // namespace vexa
