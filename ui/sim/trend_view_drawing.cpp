/*
 * Lays out and paints the trend view. Layout builds a fresh Geometry on every call from the font
 * and the widget's size: legend entries that flow over lines, the plot, the numeric part above the
 * bit lanes, and the lane height. The public LaneY and PlotRect, as well as paintEvent, work from
 * that geometry, so nothing goes stale when the view is resized. Value scales come from ranges_ by
 * pen number and are padded. Each pen gets its own when ownScales_ is set; otherwise the numeric
 * pens' ranges are merged into one. paintEvent paints from the back to the front, so later steps
 * cover earlier ones.
 */
#include "trend_view.h"

#include "number_format.h"
#include "osc_pen.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <functional>

// How the trend view is laid out and painted.
namespace vexa {

namespace {

// kMargin spaces the legend from the view's edges and bounds the label column on the left of the
// plot.
constexpr int kMargin = 6;
constexpr int kTraceWidth = 2;
// A lane's levels keep this far from its edges.
constexpr int kLaneInset = 4;

// The dark ground all text and traces are drawn against; TextColour lightens pen colours with it
// in mind.
const QColor kBackground(32, 34, 37);
const QColor kPlotBackground(16, 17, 19);
const QColor kLaneStripe(26, 28, 31);
const QColor kGrid(58, 62, 68);
const QColor kText(205, 208, 212);
const QColor kCursor(230, 230, 230);
const QColor kMark(255, 170, 60);

// A pen that PenTraceColor gives no colour for falls back to 0, which QColor::fromRgb turns into
// opaque black.
QColor PenColour(int pen) {
    return QColor::fromRgb(static_cast<QRgb>(PenTraceColor(pen).value_or(0)));
}

// Names are written in the pen's colour, lightened where it is too dark to read on the dark
// ground (blue, green); swatches and traces keep the colour itself.
QColor TextColour(int pen) {
    const QColor colour = PenColour(pen);
    // Weighted luminance on 0–255 channels. Pure blue (0, 0, 255) gives about 18, below 100, so it
    // is lightened: mix(0) = 255 * 45 / 100 = 114, giving (114, 114, 255).
    const double luminance =
        0.2126 * colour.red() + 0.7152 * colour.green() + 0.0722 * colour.blue();
    if (luminance >= 100) {
        return colour;
    }
    // Moves each channel 45% of the way to 255, using integer division.
    const auto mix = [](int channel) { return channel + (255 - channel) * 45 / 100; };
    return QColor(mix(colour.red()), mix(colour.green()), mix(colour.blue()));
}

// A flat range gets a band around it and any other a little room, so that no trace runs along
// the plot's edge.
ValueRange Padded(ValueRange range) {
    // Besides giving room, this keeps high − low nonzero for the y mapping in PaintValueAxis and
    // PaintTrace. For example, 3..3 becomes 2..4.
    if (range.low == range.high) {
        return {range.low - 1, range.high + 1};
    }
    // Five percent on each side, so 0..100 becomes −5..105.
    const double room = (range.high - range.low) * 0.05;
    return {range.low - room, range.high + room};
}

} // namespace

TrendView::Geometry TrendView::Layout() const {
    const QFontMetrics metrics(font());
    const int line = metrics.height() + 2;
    constexpr int kSwatch = 10;
    constexpr int kEntryGap = 18;
    Geometry geometry;

    // The legend flows over as many lines as it needs. Each entry keeps room for a reading, so
    // that moving the cursor does not shift the entries after it.
    const int valueRoom = metrics.horizontalAdvance(" = -0000000");
    int x = kMargin;
    int y = kMargin;
    for (const TrendPen& pen : pens_) {
        const QString text = EntryText(pen, true);
        const QString bare = EntryText(pen, false);
        const int width =
            kSwatch + 4 +
            std::max(metrics.horizontalAdvance(text), metrics.horizontalAdvance(bare) + valueRoom);
        // An entry wraps only when it is not the first on its line, so an entry wider than the
        // view sits alone on its line instead of wrapping forever.
        if (x > kMargin && x + width > this->width() - kMargin) {
            x = kMargin;
            y += line;
        }
        geometry.legend.push_back({&pen, text, QRect(x, y, width, line)});
        x += width + kEntryGap;
    }
    // Without pens the legend takes no height.
    const int legendBottom = pens_.empty() ? kMargin : y + line;

    // Room on the left for the value labels and the lane names.
    int labelWidth = metrics.horizontalAdvance("-0000.00");
    // Value labels are drawn only for a shared scale, so only its two ends can widen the column.
    // With own scales, the ranges are shown in the legend instead.
    if (const std::optional<ValueRange> shared = SharedScale(); shared && !OwnScales()) {
        for (double end : {shared->low, shared->high}) {
            labelWidth = std::max(
                labelWidth, metrics.horizontalAdvance(QString::fromStdString(FormatGeneral(end))));
        }
    }
    for (const TrendPen& pen : pens_) {
        if (pen.bit) {
            labelWidth = std::max(labelWidth,
                                  metrics.horizontalAdvance(QString::fromStdString(pen.name)) + 2);
        }
    }
    // Long names are cut short rather than squeezing the plot.
    const int left = kMargin + std::min(labelWidth, std::max(90, width() / 5)) + 6;
    const int top = legendBottom + kMargin;
    // Leaves one text line plus a gap below the plot for the time labels. The plot keeps at least
    // 20 px of height even in a tiny view.
    const int bottom = height() - (metrics.height() + 8);
    geometry.plot = QRect(QPoint(left, top), QPoint(width() - 12, std::max(top + 20, bottom)));

    const auto bits = static_cast<int>(
        std::count_if(pens_.begin(), pens_.end(), [](const TrendPen& pen) { return pen.bit; }));
    const bool numbers =
        std::any_of(pens_.begin(), pens_.end(), [](const TrendPen& pen) { return !pen.bit; });
    // With numeric pens too, the lanes share three fifths of the plot, each between 8 and max(line
    // + 6, 22) px. For example, a 300 px plot with 3 bits gives 60, which is clamped to the upper
    // bound. Bit pens alone split the whole height, 8 to 48 px each.
    if (bits > 0) {
        const int plotHeight = geometry.plot.height();
        geometry.laneHeight = numbers
                                  ? std::clamp(plotHeight * 3 / 5 / bits, 8, std::max(line + 6, 22))
                                  : std::clamp(plotHeight / bits, 8, 48);
    }
    // Lanes are stacked up from the plot's bottom. The numeric area ends 5 px above the first
    // lane, or 1 px above the bottom without lanes. With many lanes it can shrink to nothing,
    // which the painters check for.
    const int lanesTop = geometry.plot.bottom() + 1 - bits * geometry.laneHeight;
    geometry.values = QRect(QPoint(geometry.plot.left(), geometry.plot.top()),
                            QPoint(geometry.plot.right(), lanesTop - (bits > 0 ? 5 : 1)));
    return geometry;
}

std::optional<int> TrendView::LaneY(int pen, bool high) const {
    return LaneY(Layout(), pen, high);
}

// A lane's index counts only the bit pens before it in pens_. The pen is matched by its number,
// not its index. top equals the first lane's top plus whole lanes, since values ends 5 px above
// the lanes. With laneHeight 22 and top 200, high is 204 and low is 217.
std::optional<int> TrendView::LaneY(const Geometry& geometry, int pen, bool high) const {
    int lane = 0;
    for (const TrendPen& shown : pens_) {
        if (!shown.bit) {
            continue;
        }
        if (shown.pen == pen) {
            const int top = geometry.values.bottom() + 5 + lane * geometry.laneHeight;
            return high ? top + kLaneInset : top + geometry.laneHeight - 1 - kLaneInset;
        }
        ++lane;
    }
    return std::nullopt;
}

// ranges_ is indexed by pen number − 1. With own scales, a pen that has received no range gets no
// scale and draws no trace.
std::optional<ValueRange> TrendView::ScaleOf(int pen) const {
    if (OwnScales()) {
        const auto& range = ranges_[static_cast<std::size_t>(pen - 1)];
        return range ? std::optional(Padded(*range)) : std::nullopt;
    }
    return SharedScale();
}

// Merges the numeric pens' ranges and skips bits and empty ones, then pads once. For example,
// 0..10 and −5..4 give −5..10, padded to −5.75..10.75.
std::optional<ValueRange> TrendView::SharedScale() const {
    std::optional<ValueRange> shared;
    for (const TrendPen& pen : pens_) {
        const auto& range = ranges_[static_cast<std::size_t>(pen.pen - 1)];
        if (pen.bit || !range) {
            continue;
        }
        shared = shared ? ValueRange{std::min(shared->low, range->low),
                                     std::max(shared->high, range->high)}
                        : *range;
    }
    return shared ? std::optional(Padded(*shared)) : std::nullopt;
}

// The width of a typical label plus a 16 px gap, passed to TimeTicks as the least distance between
// ticks.
int TrendView::LabelSpacing() const {
    return QFontMetrics(font()).horizontalAdvance("000.00 s") + 16;
}

// Uses the same spacing as PaintTimeAxis, with the window read through FromMs and ToMs.
std::vector<QString> TrendView::TimeLabels() const {
    const QRect plot = PlotRect();
    std::vector<QString> labels;
    for (const AxisTick& tick : TimeTicks(FromMs(), ToMs(), plot.width(), LabelSpacing())) {
        labels.push_back(QString::fromStdString(tick.label));
    }
    return labels;
}

// Traces are clipped to the plot so steps outside the window stay off the axes. save and restore
// keep that clip from hiding the cursor flags below the plot. The border goes last, inset by one
// pixel, over the traces' ends.
void TrendView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const Geometry geometry = Layout();
    painter.fillRect(rect(), kBackground);
    painter.fillRect(geometry.plot, kPlotBackground);
    PaintValueAxis(painter, geometry);
    PaintLanes(painter, geometry);
    PaintTimeAxis(painter, geometry);
    painter.save();
    painter.setClipRect(geometry.plot);
    for (const TrendPen& pen : pens_) {
        PaintTrace(painter, geometry, pen);
    }
    painter.restore();
    PaintCursors(painter, geometry);
    PaintLegend(painter, geometry);
    painter.setPen(kGrid);
    painter.drawRect(geometry.plot.adjusted(0, 0, -1, -1));
}

void TrendView::PaintValueAxis(QPainter& painter, const Geometry& geometry) const {
    const QRect& values = geometry.values;
    // Nothing is drawn when no numeric pen has a range or the numeric area is too short for
    // labels.
    if (values.height() < 10 || !SharedScale()) {
        return;
    }
    const QFontMetrics metrics(font());
    if (OwnScales()) {
        // Each pen fills the height with its own range, given in the legend: quarters only.
        painter.setPen(kGrid);
        for (int quarter = 1; quarter < 4; ++quarter) {
            const int y = values.bottom() - values.height() * quarter / 4;
            painter.drawLine(values.left(), y, values.right(), y);
        }
        return;
    }
    const ValueRange scale = *SharedScale();
    // Ticks stay at least two text lines apart. A value maps so that scale.low lands on the bottom
    // row and scale.high on the top row. For example, with 0..100 and a height of 101, 50 lands 50
    // px above the bottom.
    for (const AxisTick& tick :
         ValueTicks(scale.low, scale.high, values.height(), metrics.height() * 2)) {
        const int y = values.bottom() - static_cast<int>(std::lround((tick.value - scale.low) /
                                                                     (scale.high - scale.low) *
                                                                     (values.height() - 1)));
        painter.setPen(kGrid);
        painter.drawLine(values.left(), y, values.right(), y);
        painter.setPen(kText);
        const QRect label(kMargin, y - metrics.height() / 2, values.left() - kMargin - 6,
                          metrics.height());
        painter.drawText(label, Qt::AlignRight | Qt::AlignVCenter,
                         QString::fromStdString(tick.label));
    }
}

// The lane rectangle is rebuilt from its high level minus the inset, which is the lane's top. The
// stripe is drawn 1 px short at each edge so that neighbouring lanes stay apart.
void TrendView::PaintLanes(QPainter& painter, const Geometry& geometry) const {
    const QFontMetrics metrics(font());
    for (const TrendPen& pen : pens_) {
        if (!pen.bit) {
            continue;
        }
        const int high = *LaneY(geometry, pen.pen, true);
        const QRect lane(geometry.plot.left(), high - kLaneInset, geometry.plot.width(),
                         geometry.laneHeight);
        painter.fillRect(lane.adjusted(0, 1, 0, -1), kLaneStripe);
        painter.setPen(TextColour(pen.pen));
        const QRect name(kMargin, lane.top(), lane.left() - kMargin - 6, lane.height());
        painter.drawText(
            name, Qt::AlignRight | Qt::AlignVCenter,
            metrics.elidedText(QString::fromStdString(pen.name), Qt::ElideRight, name.width()));
    }
}

// The window's end is from + msPerPixel × width, computed for this geometry's plot. Grid lines
// reach 3 px below the plot as tick marks.
void TrendView::PaintTimeAxis(QPainter& painter, const Geometry& geometry) const {
    const QRect& plot = geometry.plot;
    const QFontMetrics metrics(font());
    const TimeWindow window = WindowFor(plot);
    const std::vector<AxisTick> ticks =
        TimeTicks(window.fromMs, window.fromMs + window.msPerPixel * plot.width(), plot.width(),
                  LabelSpacing());
    for (const AxisTick& tick : ticks) {
        const int x = XIn(plot, window, tick.value);
        painter.setPen(kGrid);
        painter.drawLine(x, plot.top(), x, plot.bottom() + 3);
        painter.setPen(kText);
        const QString label = QString::fromStdString(tick.label);
        const int width = metrics.horizontalAdvance(label);
        // A label at either end stays inside the view rather than being cut.
        const int left = std::clamp(x - width / 2, 0, this->width() - width - 1);
        painter.drawText(QRect(left, plot.bottom() + 4, width + 1, metrics.height()),
                         Qt::AlignCenter, label);
    }
}

// TraceColumns gives one entry per drawn column, holding an x offset from the plot's left, the
// column's low and high, and its last value. An empty result, such as a pen with no samples in
// view, draws nothing.
void TrendView::PaintTrace(QPainter& painter, const Geometry& geometry, const TrendPen& pen) const {
    const TimeWindow window = WindowFor(geometry.plot);
    const std::vector<TraceColumn> columns =
        TraceColumns(record_, pen.pen, window.fromMs, window.msPerPixel, geometry.plot.width());
    if (columns.empty()) {
        return;
    }
    std::function<int(double)> yOf;
    if (pen.bit) {
        const int high = *LaneY(geometry, pen.pen, true);
        const int low = *LaneY(geometry, pen.pen, false);
        // The record holds -1 for true: any value but 0 is high.
        yOf = [high, low](double value) { return value != 0 ? high : low; };
    } else {
        const std::optional<ValueRange> scale = ScaleOf(pen.pen);
        // Numeric pens are skipped when the numeric area has been squeezed out by the lanes.
        if (!scale || geometry.values.height() < 4) {
            return;
        }
        const QRect values = geometry.values;
        yOf = [values, scale](double value) {
            return values.bottom() -
                   static_cast<int>(std::lround((value - scale->low) / (scale->high - scale->low) *
                                                (values.height() - 1)));
        };
    }
    // A step trace: the last value of each column holds until the next column, where a
    // vertical stroke covers everything that column held.
    QVector<QLine> lines;
    lines.reserve(static_cast<qsizetype>(columns.size() * 2));
    const int left = geometry.plot.left();
    std::optional<int> previousY;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const TraceColumn& column = columns[i];
        const int x = left + column.x;
        // The vertical stroke also reaches the previous column's last level, so a jump between
        // columns is joined. For example, with a previous y of 100, a span of 80..90 and a last y
        // of 85, the stroke runs 80..100 and a level at 85 leads on.
        int top = std::min(yOf(column.low), yOf(column.high));
        int bottom = std::max(yOf(column.low), yOf(column.high));
        if (previousY) {
            top = std::min(top, *previousY);
            bottom = std::max(bottom, *previousY);
        }
        if (top != bottom) {
            lines.append(QLine(x, top, x, bottom));
        }
        const int y = yOf(column.last);
        if (i + 1 < columns.size()) {
            lines.append(QLine(x, y, left + columns[i + 1].x, y));
        }
        previousY = y;
    }
    // Without antialiasing the 2 px strokes stay unblended. Square caps extend each end so that
    // levels and strokes meet at the corners.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(PenColour(pen.pen), kTraceWidth, Qt::SolidLine, Qt::SquareCap));
    painter.drawLines(lines);
}

void TrendView::PaintCursors(QPainter& painter, const Geometry& geometry) const {
    const QRect& plot = geometry.plot;
    const QFontMetrics metrics(font());
    const TimeWindow window = WindowFor(plot);
    // Each cursor's line, and its instant in a box over the time axis's labels.
    struct Flag {
        int x;
        QString text;
        QColor colour;
        QRect box;
    };
    std::vector<Flag> flags;
    // An instant outside the plot gets neither a line nor a flag. The mark is handled first, so
    // when both are in view flags[0] is the mark and the cursor's line is drawn over it.
    const auto line = [&](double ms, const QPen& pen) {
        const int x = XIn(plot, window, ms);
        if (x < plot.left() || x > plot.right()) {
            return;
        }
        painter.setPen(pen);
        painter.drawLine(x, plot.top(), x, plot.bottom());
        const QString text = SecondsText(ms);
        const int width = metrics.horizontalAdvance(text) + 8;
        flags.push_back({x, text, pen.color(),
                         QRect(x - width / 2, plot.bottom() + 3, width, metrics.height() + 2)});
    };
    if (markMs_) {
        line(*markMs_, QPen(kMark, 1, Qt::DashLine));
    }
    if (cursorMs_) {
        line(*cursorMs_, QPen(kCursor, 1));
    }
    // Two cursors close together put their boxes side by side.
    if (flags.size() == 2 && flags[0].box.intersects(flags[1].box)) {
        const bool markLeft = flags[0].x <= flags[1].x;
        Flag& left = markLeft ? flags[0] : flags[1];
        Flag& right = markLeft ? flags[1] : flags[0];
        const int middle = (left.x + right.x) / 2;
        left.box.moveRight(middle - 1);
        right.box.moveLeft(middle + 1);
    }
    for (Flag& flag : flags) {
        if (flag.box.left() < 0) {
            flag.box.moveLeft(0);
        }
        if (flag.box.right() >= width()) {
            flag.box.moveRight(width() - 1);
        }
        painter.fillRect(flag.box, flag.colour);
        painter.setPen(kPlotBackground);
        painter.drawText(flag.box, Qt::AlignCenter, flag.text);
    }
    // The Δt box sits in the plot's top right corner, over the traces.
    if (const QString delta = DeltaText(); !delta.isEmpty()) {
        const int width = metrics.horizontalAdvance(delta) + 10;
        const QRect box(plot.right() - width - 4, plot.top() + 4, width, metrics.height() + 4);
        painter.fillRect(box, kBackground);
        painter.setPen(kMark);
        painter.drawRect(box.adjusted(0, 0, -1, -1));
        painter.setPen(kText);
        painter.drawText(box, Qt::AlignCenter, delta);
    }
}

// The swatch is 10 px, centred on the entry's line. The text starts 14 px in, matching the kSwatch
// + 4 that Layout reserved.
void TrendView::PaintLegend(QPainter& painter, const Geometry& geometry) const {
    for (const LegendEntry& entry : geometry.legend) {
        const QRect& at = entry.rect;
        painter.fillRect(QRect(at.left(), at.center().y() - 4, 10, 10), PenColour(entry.pen->pen));
        painter.setPen(TextColour(entry.pen->pen));
        painter.drawText(at.adjusted(14, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, entry.text);
    }
}

} // namespace vexa
