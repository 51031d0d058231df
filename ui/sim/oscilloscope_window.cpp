/*
 * A window that shows the oscilloscope buffers as one line series per pen on a chart, or the
 * recorded trend in a TrendView in its place. A timer redraws every two seconds from the buffers,
 * skipping the redraw when neither the buffers' change count nor the set of checked pens has
 * moved. SimulationStarted and SimulationStopped clear the series and start or stop that timer.
 * The same context menu serves both views: pen check boxes, timer start and stop, the trend toggle
 * whose state is kept in QSettings, Fit, and exports of the CSV text or a PNG of whichever view is
 * shown, both written through QSaveFile.
 */
#include "oscilloscope_window.h"

#include "osc_pen.h"
#include "project.h"
#include "trend_view.h"

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QFileDialog>
#include <QGraphicsLayout>
#include <QLineSeries>
#include <QMenu>
#include <QMessageBox>
#include <QPixmap>
#include <QSaveFile>
#include <QSettings>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <limits>

namespace vexa {

namespace {

constexpr int kRedrawMs = 2000;
constexpr int kPenWidth = 2;
const QColor kSilver(0xC0, 0xC0, 0xC0);
const char* const kTrendKey = "Oscilloscope/TrendView";
// The x axis runs from 0 to this index, so each sample index is its x position.
constexpr int kNewestIndex = static_cast<int>(OscilloscopeBuffers::kSampleCount) - 1;

QString PenText(int pen) {
    return QString("Pen%1").arg(pen);
}

} // namespace

TFormOsc::TFormOsc(OscilloscopeBuffers& buffers, const PenTraceRecord& record,
                   const ScanEngine* engine, QWidget* parent)
    : QWidget(parent, Qt::Window), buffers_(buffers), record_(record), chart_(new QChart),
      axisX_(new QValueAxis), axisY_(new QValueAxis), trend_(new TrendView(record, engine, this)) {
    setWindowTitle("Osciloscope");
    resize(500, 300);

    chart_->setTitle("Osciloscope");
    chart_->legend()->hide();
    chart_->setBackgroundBrush(kSilver);
    chart_->setBackgroundRoundness(0);
    // The silver reaches the window's edges instead of floating on the view's grey.
    chart_->layout()->setContentsMargins(0, 0, 0, 0);
    chart_->setPlotAreaBackgroundVisible(false);
    QFont title = chart_->titleFont();
    title.setBold(true);
    chart_->setTitleFont(title);
    chart_->setTitleBrush(Qt::black);

    // The x axis counts samples, the newest at the right edge.
    axisX_->setRange(0, kNewestIndex);
    axisX_->setTickCount(5);
    axisX_->setLabelFormat("%d");
    axisY_->setLabelFormat("%g");
    for (QValueAxis* axis : {axisX_, axisY_}) {
        axis->setGridLineColor(Qt::darkGray);
        axis->setLinePenColor(Qt::black);
        axis->setLabelsColor(Qt::black);
    }
    chart_->addAxis(axisX_, Qt::AlignBottom);
    chart_->addAxis(axisY_, Qt::AlignLeft);
    // Before any data the axis gets the band from -1 to 1 around zero.
    ScaleValueAxis(0, 0);

    for (int pen = 1; pen <= OscilloscopeBuffers::kPenCount; ++pen) {
        auto* series = new QLineSeries;
        series->setName(PenText(pen));
        // A pen without a defined colour falls back to QRgb 0, which draws black because fromRgb
        // ignores the alpha part.
        QPen line(QColor::fromRgb(static_cast<QRgb>(PenTraceColor(pen).value_or(0))));
        line.setWidth(kPenWidth);
        series->setPen(line);
        series->setPointLabelsVisible(false);
        chart_->addSeries(series);
        series->attachAxis(axisX_);
        series->attachAxis(axisY_);
        // Pens are numbered from 1, so pen n is stored at index n - 1.
        series_[static_cast<std::size_t>(pen - 1)] = series;
    }

    view_ = new QChartView(chart_, this);
    view_->setRenderHint(QPainter::Antialiasing);
    view_->setFrameShape(QFrame::NoFrame);
    view_->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    layout->addWidget(trend_);

    BuildMenu();
    connect(view_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { menu_->popup(view_->mapToGlobal(at)); });
    trend_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(trend_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { menu_->popup(trend_->mapToGlobal(at)); });
    // BuildMenu has already created trendItem_ and fitItem_, which ShowTrend uses; the blocker
    // keeps setChecked from firing the toggled slot and writing the setting back, so ShowTrend is
    // called directly instead.
    const bool trend = QSettings().value(kTrendKey, false).toBool();
    {
        const QSignalBlocker quiet(trendItem_);
        trendItem_->setChecked(trend);
    }
    ShowTrend(trend);

    timerOsc_.setObjectName("TimerOsc");
    timerOsc_.setInterval(kRedrawMs);
    connect(&timerOsc_, &QTimer::timeout, this, &TFormOsc::Redraw);
}

void TFormOsc::BuildMenu() {
    menu_ = new QMenu(this);
    QMenu* pens = menu_->addMenu("Pen");
    for (int pen = 1; pen <= OscilloscopeBuffers::kPenCount; ++pen) {
        QAction* item = pens->addAction(PenText(pen));
        item->setCheckable(true);
        // Every pen starts checked, so all of them are drawn until the user unchecks one.
        item->setChecked(true);
        penItems_[static_cast<std::size_t>(pen - 1)] = item;
    }
    QMenu* management = menu_->addMenu("Managment");
    // qOverload<> picks the start() without arguments, which keeps the interval set in the
    // constructor.
    connect(management->addAction("Strat"), &QAction::triggered, &timerOsc_,
            qOverload<>(&QTimer::start));
    connect(management->addAction("Stop"), &QAction::triggered, &timerOsc_, &QTimer::stop);
    menu_->addSeparator();
    trendItem_ = menu_->addAction("Trend view");
    trendItem_->setCheckable(true);
    connect(trendItem_, &QAction::toggled, this, [this](bool shown) {
        ShowTrend(shown);
        QSettings().setValue(kTrendKey, shown);
    });
    fitItem_ = menu_->addAction("Fit");
    connect(fitItem_, &QAction::triggered, trend_, &TrendView::Fit);
    menu_->addSeparator();
    connect(menu_->addAction("Export CSV..."), &QAction::triggered, this, &TFormOsc::ExportCsv);
    connect(menu_->addAction("Save image..."), &QAction::triggered, this, &TFormOsc::SaveImage);
}

QLineSeries* TFormOsc::Series(int pen) const {
    return series_.at(static_cast<std::size_t>(pen - 1));
}

QAction* TFormOsc::Action(const QString& text) const {
    // Plain actions are searched first, then submenu titles, whose menuAction is returned.
    for (QAction* action : menu_->findChildren<QAction*>()) {
        if (action->text() == text) {
            return action;
        }
    }
    for (QMenu* submenu : menu_->findChildren<QMenu*>()) {
        if (submenu->title() == text) {
            return submenu->menuAction();
        }
    }
    return nullptr;
}

bool TFormOsc::TrendShown() const {
    return trendItem_->isChecked();
}

void TFormOsc::ShowTrend(bool shown) {
    // Exactly one of the chart and the trend view is visible; Fit is only meaningful for the trend
    // view.
    view_->setVisible(!shown);
    trend_->setVisible(shown);
    fitItem_->setEnabled(shown);
}

void TFormOsc::SimulationStarted() {
    ClearSeries();
    timerOsc_.start();
    trend_->RunStarted();
}

void TFormOsc::SimulationStopped() {
    ClearSeries();
    timerOsc_.stop();
    trend_->Refresh();
}

void TFormOsc::ClearSeries() {
    for (QLineSeries* series : series_) {
        series->clear();
    }
    // Forgetting the last shown state makes the next Redraw draw again even when the buffers and
    // pens are unchanged.
    shown_.reset();
}

void TFormOsc::Redraw() {
    // The state compared is the buffers' change count plus a bit mask of checked pens: with pens 1
    // and 3 checked the mask is 0b101, that is 5.
    Shown now{buffers_.Changes(), 0};
    for (int pen = 1; pen <= OscilloscopeBuffers::kPenCount; ++pen) {
        if (penItems_[static_cast<std::size_t>(pen - 1)]->isChecked()) {
            now.pens |= 1U << (pen - 1);
        }
    }
    if (shown_ == now) {
        return;
    }
    ClearSeries();
    shown_ = now;
    // Starting at plus and minus infinity, low stays above high when no pen is checked or no
    // samples exist, and the axis is then left as it was.
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    for (int pen = 1; pen <= OscilloscopeBuffers::kPenCount; ++pen) {
        if (!penItems_[static_cast<std::size_t>(pen - 1)]->isChecked()) {
            continue;
        }
        const std::vector<double> samples = buffers_.Samples(pen);
        QList<QPointF> points;
        points.reserve(static_cast<qsizetype>(samples.size()));
        for (std::size_t i = 0; i < samples.size(); ++i) {
            points.append(QPointF(static_cast<double>(i), samples[i]));
            low = std::min(low, samples[i]);
            high = std::max(high, samples[i]);
        }
        // One replace draws the series once instead of once per point.
        Series(pen)->replace(points);
    }
    if (low <= high) {
        ScaleValueAxis(low, high);
    }
}

// A flat curve gets a band around it, so that it is drawn inside the plot, not on its edge.
void TFormOsc::ScaleValueAxis(double low, double high) {
    // Example: samples all equal to 3 give the range 2 to 4 before nice numbers round it.
    if (low == high) {
        low -= 1;
        high += 1;
    }
    axisY_->setRange(low, high);
    axisY_->applyNiceNumbers();
}

QString TFormOsc::AskSaveFile(const QString& filter, const QString& suffix) {
    QFileDialog dialog(this);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(filter);
    dialog.setDefaultSuffix(suffix);
    // An empty string means cancelled or nothing chosen, and both callers return on it.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().first();
}

void TFormOsc::ShowWriteFailure(const QString& file, const QString& reason) {
    QMessageBox box(QMessageBox::Critical, kApplicationTitle,
                    QString("Cannot write %1: %2").arg(file, reason), QMessageBox::Ok, this);
    box.exec();
}

void TFormOsc::ExportCsv() {
    const QString file = AskSaveFile("CSV file (*.csv)", "csv");
    if (file.isEmpty()) {
        return;
    }
    // Written beside and renamed into place, so a failed export leaves an old file as it was.
    QSaveFile output(file);
    // The trend view exports the time it shows.
    const std::string text =
        TrendShown() ? record_.Text(trend_->FromMs(), trend_->ToMs()) : record_.Text();
    // The && chain stops at the first failure: a short write counts as failure and commit runs
    // only after a complete write; an uncommitted QSaveFile discards its temporary file.
    const bool ok = output.open(QIODevice::WriteOnly) &&
                    output.write(text.data(), static_cast<qint64>(text.size())) ==
                        static_cast<qint64>(text.size()) &&
                    output.commit();
    if (!ok) {
        ShowWriteFailure(file, output.errorString());
    }
}

void TFormOsc::SaveImage() {
    const QString file = AskSaveFile("PNG image (*.png)", "png");
    if (file.isEmpty()) {
        return;
    }
    QSaveFile output(file);
    // The image is a grab of whichever view is visible, at its present size.
    QWidget& shown = TrendShown() ? static_cast<QWidget&>(*trend_) : *view_;
    const bool ok =
        output.open(QIODevice::WriteOnly) && shown.grab().save(&output, "PNG") && output.commit();
    if (!ok) {
        ShowWriteFailure(file, output.errorString());
    }
}

} // namespace vexa
