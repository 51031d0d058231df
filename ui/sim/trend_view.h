#pragma once

#include "pen_trace_record.h"
#include "scan_engine.h"
#include "trend_axis.h"
#include "trend_pens.h"
#include "trend_samples.h"

#include <QRect>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <optional>
#include <vector>

namespace vexa {

// The run's record of the pens drawn over virtual time: a legend naming each pen in its colour,
// a lane of its own for each bit, one value axis for the numbers (a scale each when their ranges
// differ by orders of magnitude), a cursor under the mouse that reads every pen and a second one
// set by a click. The wheel zooms the time axis around the mouse, a drag pans it, Fit shows the
// whole record; fitted, or panned up to the newest row, the view follows a running record.
class TrendView : public QWidget {
    Q_OBJECT

public:
    // The record is the run's and outlives the view; the engine (may be null) gives the pages and
    // the symbol table the pens are named from.
    TrendView(const PenTraceRecord& record, const ScanEngine* engine, QWidget* parent = nullptr);

    // A run started: its record is shown whole, without a second cursor.
    void RunStarted();
    // Looks at the record and the pens again; repaints when the record changed since.
    void Refresh();
    // Shows the whole record and follows it while it grows.
    void Fit();

    // The time window shown.
    double FromMs() const { return Window().fromMs; }
    double ToMs() const;
    // The plot's rectangle inside the view; bit lanes are at its bottom.
    QRect PlotRect() const { return Layout().plot; }
    // The x of an instant, and the instant at an x.
    int XOf(double ms) const;
    double MsAt(int x) const;
    // The y of a bit pen's high level, or of its low level; none for a pen without a lane.
    std::optional<int> LaneY(int pen, bool high) const;

    const std::vector<TrendPen>& Pens() const { return pens_; }
    // The time axis's labels as drawn now.
    std::vector<QString> TimeLabels() const;
    // The instant the cursor under the mouse reads (the row at or before the mouse), and the
    // second cursor's.
    std::optional<double> CursorMs() const { return cursorMs_; }
    std::optional<double> MarkMs() const { return markMs_; }
    // Each legend entry as shown: name, the cursor's reading and, with a scale of its own, the
    // pen's range.
    std::vector<QString> LegendTexts() const;
    // What the cursor reads of pen 1 to 8; none without a cursor or where the pen received nothing.
    std::optional<double> CursorValue(int pen) const;
    // "Δt = 1.25 s" between the two cursors; empty unless both are set.
    QString DeltaText() const;
    const QTimer& RefreshTimer() const { return refresh_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    enum class Mode { Fit, Follow, Fixed };
    struct TimeWindow {
        double fromMs;
        double msPerPixel;
    };
    struct LegendEntry {
        const TrendPen* pen;
        QString text;
        QRect rect;
    };
    struct Geometry {
        std::vector<LegendEntry> legend;
        QRect plot;
        QRect values; // the numeric pens' part of the plot
        int laneHeight = 0;
    };

    // "1.25 s"
    static QString SecondsText(double ms);
    Geometry Layout() const;
    TimeWindow Window() const;
    TimeWindow WindowFor(const QRect& plot) const;
    static int XIn(const QRect& plot, TimeWindow window, double ms);
    std::optional<int> LaneY(const Geometry& geometry, int pen, bool high) const;
    // The least room between two time labels.
    int LabelSpacing() const;
    // A zoom kept between the finest and a few times the whole record.
    double Zoomable(double msPerPixel) const;
    // Keeps a window chosen by the wheel or a drag: following when it reaches the newest row.
    void SetWindow(TimeWindow window);
    // The pen's name, its range when it has a scale of its own and, with `reading`, what the
    // cursor reads of it.
    QString EntryText(const TrendPen& pen, bool reading) const;
    // The row's instant at or before `ms`; none before the first row.
    std::optional<double> SnapToRow(double ms) const;
    bool OwnScales() const { return ownScales_; }
    std::optional<ValueRange> ScaleOf(int pen) const;
    std::optional<ValueRange> SharedScale() const;

    void PaintValueAxis(QPainter& painter, const Geometry& geometry) const;
    void PaintLanes(QPainter& painter, const Geometry& geometry) const;
    void PaintTimeAxis(QPainter& painter, const Geometry& geometry) const;
    void PaintTrace(QPainter& painter, const Geometry& geometry, const TrendPen& pen) const;
    void PaintCursors(QPainter& painter, const Geometry& geometry) const;
    void PaintLegend(QPainter& painter, const Geometry& geometry) const;

    const PenTraceRecord& record_;
    const ScanEngine* engine_;
    std::vector<TrendPen> pens_;
    std::vector<std::optional<ValueRange>> ranges_; // by pen number - 1
    bool ownScales_ = false;
    std::uint64_t seenChanges_ = 0;
    QTimer refresh_;

    Mode mode_ = Mode::Fit;
    TimeWindow fixed_{0.0, 1.0};
    std::optional<double> cursorMs_;
    std::optional<double> markMs_;
    // Where a press of the left button began, and the window then; a drag pans from there.
    std::optional<QPoint> pressedAt_;
    TimeWindow pressedWindow_{0.0, 1.0};
    bool dragged_ = false;
};

} // namespace vexa
