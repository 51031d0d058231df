/*
 * Shows the pen trace record over virtual time and lets the user pan, zoom, hover and mark it. A
 * time window, made of a first ms and ms per pixel, maps the plot's x to time. In Fit the window
 * spans the whole record, in Follow its right edge stays on the newest row, and in Fixed it stays
 * where a drag or the wheel left it. Refresh reloads the pens and their value ranges; while the
 * view is shown, a 250 ms timer calls it only when the record's change count moved. The cursor
 * follows the mouse, a click sets the mark, and both snap to the record's row at or before the
 * pointer.
 */
#include "trend_view.h"

#include "number_format.h"

#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace vexa {

namespace {

constexpr int kRefreshMs = 250;
// A press that moves less than this is a click, not a drag.
constexpr int kDragPixels = 3;
// The finest zoom: a 25 ms row is 100 pixels wide.
constexpr double kFinestMsPerPixel = 0.25;
// A fit shows at least a second, so the first rows of a run are not stretched over the plot.
constexpr double kShortestFitMs = 1000.0;
// Each wheel notch of 120 units multiplies ms per pixel by 0.8 and zooms in; a notch the other way
// divides by 0.8.
constexpr double kWheelZoom = 0.8;

QString ValueText(const TrendPen& pen, std::optional<double> value) {
    if (!value) {
        return "-";
    }
    if (pen.bit) {
        // A bit pen shows 1 for any nonzero value.
        return *value != 0 ? "1" : "0";
    }
    // Seven significant digits: 3.14159265 shows as 3.141593.
    return QString::number(*value, 'g', 7);
}

} // namespace

QString TrendView::SecondsText(double ms) {
    // Rounded to whole milliseconds before turning into seconds, so 1234.6 ms is formatted as
    // 1.235.
    return QString::fromStdString(FormatGeneral(std::round(ms) / 1000.0)) + " s";
}

TrendView::TrendView(const PenTraceRecord& record, const ScanEngine* engine, QWidget* parent)
    : QWidget(parent), record_(record), engine_(engine), ranges_(OscilloscopeBuffers::kPenCount) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(200, 120);
    refresh_.setObjectName("TrendRefresh");
    refresh_.setInterval(kRefreshMs);
    connect(&refresh_, &QTimer::timeout, this, [this] {
        // The record is read again only after its change count moved since the last Refresh.
        if (record_.Changes() != seenChanges_) {
            Refresh();
        }
    });
}

void TrendView::RunStarted() {
    mode_ = Mode::Fit;
    cursorMs_.reset();
    markMs_.reset();
    Refresh();
}

void TrendView::Fit() {
    mode_ = Mode::Fit;
    update();
}

void TrendView::Refresh() {
    // Without an engine the pens come from the record alone.
    pens_ = engine_ != nullptr ? TrendPens(engine_->Pages(), engine_->SymbolTable(), record_)
                               : TrendPens({}, nullptr, record_);
    std::vector<ValueRange> numeric;
    for (const TrendPen& pen : pens_) {
        auto& range = ranges_[static_cast<std::size_t>(pen.pen - 1)];
        range = RangeOf(record_, pen.pen);
        // Only numeric pens with a range decide whether each pen gets its own scale.
        if (!pen.bit && range) {
            numeric.push_back(*range);
        }
    }
    ownScales_ = NeedOwnScales(numeric);
    // Stored after the reload, so the timer skips until the record changes again.
    seenChanges_ = record_.Changes();
    update();
}

TrendView::TimeWindow TrendView::Window() const {
    return WindowFor(PlotRect());
}

TrendView::TimeWindow TrendView::WindowFor(const QRect& plot) const {
    const double width = std::max(1, plot.width());
    const std::size_t rows = record_.RowCount();
    const double newestMs = rows == 0 ? 0.0 : record_.At(rows - 1).ms;
    switch (mode_) {
    case Mode::Fit: {
        const double fromMs = rows == 0 ? 0.0 : record_.At(0).ms;
        // A fit spans at least a second: with rows from 0 to 300 ms on a 500-pixel plot, it shows
        // 0 to 1000 ms at 2 ms per pixel.
        const double toMs = std::max(newestMs, fromMs + kShortestFitMs);
        return {fromMs, (toMs - fromMs) / width};
    }
    case Mode::Follow:
        // Follow keeps the zoom and places the newest row at the right edge.
        return {newestMs - fixed_.msPerPixel * width, fixed_.msPerPixel};
    case Mode::Fixed:
        break;
    }
    return fixed_;
}

double TrendView::Zoomable(double msPerPixel) const {
    const double width = std::max(1, PlotRect().width());
    const std::size_t rows = record_.RowCount();
    const double spanMs = rows == 0 ? 0.0 : record_.At(rows - 1).ms - record_.At(0).ms;
    // Zoomed out no further than four times the record, or ten seconds.
    const double coarsest = std::max(spanMs, 10 * kShortestFitMs) * 4 / width;
    return std::clamp(msPerPixel, kFinestMsPerPixel, coarsest);
}

void TrendView::SetWindow(TimeWindow window) {
    const double width = std::max(1, PlotRect().width());
    const std::size_t rows = record_.RowCount();
    fixed_ = window;
    // A window that reaches the newest row becomes Follow and keeps up with new rows; one that
    // ends earlier stays Fixed.
    const bool reachesNewest =
        rows > 0 && window.fromMs + window.msPerPixel * width >= record_.At(rows - 1).ms;
    mode_ = reachesNewest ? Mode::Follow : Mode::Fixed;
    update();
}

double TrendView::ToMs() const {
    const TimeWindow window = Window();
    return window.fromMs + window.msPerPixel * PlotRect().width();
}

int TrendView::XOf(double ms) const {
    const QRect plot = PlotRect();
    return XIn(plot, WindowFor(plot), ms);
}

int TrendView::XIn(const QRect& plot, TimeWindow window, double ms) {
    // Floor maps a time to the pixel that contains it, and times before the window give x left of
    // the plot.
    return plot.left() + static_cast<int>(std::floor((ms - window.fromMs) / window.msPerPixel));
}

double TrendView::MsAt(int x) const {
    const TimeWindow window = Window();
    return window.fromMs + (x - PlotRect().left()) * window.msPerPixel;
}

std::optional<double> TrendView::SnapToRow(double ms) const {
    const std::optional<std::size_t> row = record_.RowAtOrBefore(ms);
    return row ? std::optional(record_.At(*row).ms) : std::nullopt;
}

std::optional<double> TrendView::CursorValue(int pen) const {
    return cursorMs_ ? record_.ValueAt(pen, *cursorMs_) : std::nullopt;
}

QString TrendView::DeltaText() const {
    if (!cursorMs_ || !markMs_) {
        return {};
    }
    return QString("Δt = %1").arg(SecondsText(std::abs(*cursorMs_ - *markMs_)));
}

QString TrendView::EntryText(const TrendPen& pen, bool reading) const {
    QString text = QString::fromStdString(pen.name);
    const auto& range = ranges_[static_cast<std::size_t>(pen.pen - 1)];
    if (OwnScales() && !pen.bit && range) {
        // Six digits are enough to read a scale by.
        text += QString(" [%1 … %2]")
                    .arg(QString::number(range->low, 'g', 6), QString::number(range->high, 'g', 6));
    }
    if (reading && cursorMs_) {
        text += " = " + ValueText(pen, CursorValue(pen.pen));
    }
    return text;
}

std::vector<QString> TrendView::LegendTexts() const {
    std::vector<QString> texts;
    for (const TrendPen& pen : pens_) {
        texts.push_back(EntryText(pen, true));
    }
    return texts;
}

void TrendView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        pressedAt_ = event->position().toPoint();
        pressedWindow_ = Window();
        dragged_ = false;
    }
    QWidget::mousePressEvent(event);
}

void TrendView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (pressedAt_ && (event->buttons() & Qt::LeftButton) != 0) {
        const int dx = at.x() - pressedAt_->x();
        dragged_ = dragged_ || std::abs(dx) > kDragPixels;
        if (dragged_) {
            // Moves the window by the pointer's distance in the pressed window's scale, so a drag
            // to the right shows earlier time.
            SetWindow({pressedWindow_.fromMs - dx * pressedWindow_.msPerPixel,
                       pressedWindow_.msPerPixel});
        }
    }
    if (PlotRect().contains(at)) {
        const double ms = MsAt(at.x());
        // Before the first row, or with no rows, the cursor keeps the unsnapped time.
        cursorMs_ = SnapToRow(ms).value_or(ms);
    } else {
        cursorMs_.reset();
    }
    update();
}

void TrendView::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // Only a press that was not dragged and is released inside the plot sets the mark.
    if (event->button() == Qt::LeftButton && pressedAt_ && !dragged_ && PlotRect().contains(at)) {
        const double ms = MsAt(at.x());
        markMs_ = SnapToRow(ms).value_or(ms);
        update();
    }
    if (event->button() == Qt::LeftButton) {
        pressedAt_.reset();
    }
    QWidget::mouseReleaseEvent(event);
}

void TrendView::wheelEvent(QWheelEvent* event) {
    const QRect plot = PlotRect();
    // Clamped to the plot so the zoom's anchor time is always inside it.
    const int x = std::clamp(static_cast<int>(event->position().x()), plot.left(), plot.right());
    const TimeWindow window = Window();
    const double anchorMs = MsAt(x);
    const double msPerPixel =
        Zoomable(window.msPerPixel * std::pow(kWheelZoom, event->angleDelta().y() / 120.0));
    // Keeps the time under the pointer at the same x after the zoom.
    SetWindow({anchorMs - (x - plot.left()) * msPerPixel, msPerPixel});
    event->accept();
}

void TrendView::leaveEvent(QEvent* event) {
    cursorMs_.reset();
    update();
    QWidget::leaveEvent(event);
}

void TrendView::showEvent(QShowEvent* event) {
    // The timer was stopped while the view was hidden, so the record is read once at once.
    Refresh();
    refresh_.start();
    QWidget::showEvent(event);
}

void TrendView::hideEvent(QHideEvent* event) {
    refresh_.stop();
    QWidget::hideEvent(event);
}

} // namespace vexa
