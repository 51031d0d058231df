#pragma once

#include "oscilloscope_buffers.h"
#include "pen_trace_record.h"

#include <QString>
#include <QTimer>
#include <QWidget>

#include <array>
#include <optional>

class QAction;
class QChart;
class QChartView;
class QLineSeries;
class QMenu;
class QValueAxis;

namespace vexa {

class ScanEngine;
class TrendView;

// The oscilloscope: the eight pens' sample buffers drawn as curves every two seconds. The scan
// ticks fill the buffers; the window learns when a run starts and stops, and exports the run's
// record of the pens as pen trace text. Its "Trend view" item (remembered between sessions) shows
// that record over virtual time instead of the chart.
class TFormOsc : public QWidget {
    Q_OBJECT

public:
    // The buffers and the record are the run's and outlive the window, as does the engine whose
    // pages and symbols name the pens of the trend view (may be null: pens by number).
    TFormOsc(OscilloscopeBuffers& buffers, const PenTraceRecord& record,
             const ScanEngine* engine = nullptr, QWidget* parent = nullptr);

    // Both empty the chart; a start starts the redraw, a stop stops it. The trend view keeps
    // showing a stopped run's record.
    void SimulationStarted();
    void SimulationStopped();
    // The redraw timer's handler: every pen whose item is checked shows its samples, x the
    // sample's index and y its value; the others are left empty. Nothing is drawn again when no
    // sample came and the same pens are shown.
    void Redraw();

    QChart* Chart() const { return chart_; }
    QChartView* ChartView() const { return view_; }
    // Pen 1 to 8.
    QLineSeries* Series(int pen) const;
    // An item of the context menu or of its submenus by its text; null when there is none.
    QAction* Action(const QString& text) const;
    const QTimer& TimerOsc() const { return timerOsc_; }
    TrendView* Trend() const { return trend_; }
    bool TrendShown() const;

private:
    void BuildMenu();
    void ClearSeries();
    void ScaleValueAxis(double low, double high);
    void ShowTrend(bool shown);
    void ExportCsv();
    void SaveImage();
    // The file a save dialog names; empty when it is cancelled.
    QString AskSaveFile(const QString& filter, const QString& suffix);
    void ShowWriteFailure(const QString& file, const QString& reason);

    OscilloscopeBuffers& buffers_;
    const PenTraceRecord& record_;
    QChart* chart_;
    QChartView* view_;
    QValueAxis* axisX_;
    QValueAxis* axisY_;
    std::array<QLineSeries*, OscilloscopeBuffers::kPenCount> series_{};
    TrendView* trend_;
    QMenu* menu_ = nullptr;
    QAction* trendItem_ = nullptr;
    QAction* fitItem_ = nullptr;
    std::array<QAction*, OscilloscopeBuffers::kPenCount> penItems_{};
    QTimer timerOsc_;
    // What the chart shows: the buffers' change count and the checked pens, one bit each.
    struct Shown {
        std::uint64_t changes = 0;
        unsigned pens = 0;
        friend bool operator==(const Shown&, const Shown&) = default;
    };
    std::optional<Shown> shown_;
};

} // namespace vexa
