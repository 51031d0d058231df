#include "trend_view.h"

#include "address_blocks.h"
#include "arithmetic_blocks.h"
#include "modal_answer.h"
#include "numeric_blocks.h"
#include "osc_pen.h"
#include "oscilloscope_window.h"
#include "temp_folder.h"
#include "test_project.h"
#include "timer.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QChartView>
#include <QImage>
#include <QMouseEvent>
#include <QSettings>
#include <QWheelEvent>

#include <fstream>
#include <memory>
#include <sstream>

namespace vexa {
namespace {

const char* const kTrendKey = "Oscilloscope/TrendView";

// Every test starts and ends with the trend view off, so that the chart's own tests find it so.
struct TrendSettingCleared {
    TrendSettingCleared() { QSettings().remove(kTrendKey); }
    ~TrendSettingCleared() { QSettings().remove(kTrendKey); }
};

std::string Contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A start button (I0.0, "Start") on pen 1 that starts a 3 s extended pulse; the timer's output
// (Q0.0, "Lamp") on pen 2, its remaining time on pen 4, and a count of the scans (MW0) on pen 3.
// The window shows the trend view.
class TrendViewTest : public ::testing::Test {
protected:
    TrendViewTest() {
        test::DiagramBuilder page = project.AddPage("MAIN", FreeCycle);
        TextGrid& symbols = project.bench.symbols;
        symbols.SetCell(SymbolColumn::Address, 1, "I0.0");
        symbols.SetCell(SymbolColumn::Symbol, 1, "Start");
        symbols.SetCell(SymbolColumn::Address, 2, "Q0.0");
        symbols.SetCell(SymbolColumn::Symbol, 2, "Lamp");
        project.engine.SetSymbolTable(&symbols);
        const auto pen = [&](int index, double top) -> TOscPen& {
            auto& block = page.Add<TOscPen>(400, top);
            block.PenIndex = index;
            return block;
        };

        auto& start = page.Io<TbIN>("I0.0", 0, 0);
        auto& timer = page.Add<TpTimer>(150, 0);
        timer.Mode = TpTimer::SE;
        page.Link(start, 0, timer, TpTimer::kStart);
        page.Link(page.Io<TiIN>("30", 0, 40), 0, timer, TpTimer::kTime);
        page.Link(timer, TpTimer::kQ, page.Io<TbOUT>("Q0.0", 300, 0), 0);
        page.Link(start, 0, pen(1, 0), 0);
        page.Link(timer, TpTimer::kQ, pen(2, 40), 0);
        page.Link(timer, TpTimer::kRemaining, pen(4, 120), 0);

        auto& add = page.Add<TiADD>(150, 100);
        page.Link(page.Io<TiIN>("MW0", 0, 100), 0, add, 0);
        page.Link(page.Io<TiIN>("1", 0, 140), 0, add, 1);
        page.Link(add, 2, page.Io<TiOUT>("MW0", 300, 100), 0);
        page.Link(add, 2, pen(3, 80), 0);

        window.resize(800, 420);
        window.Action("Trend view")->trigger();
        window.show();
        EXPECT_TRUE(project.run.Start());
        window.SimulationStarted();
    }

    // Runs to `ms` with the start button held over each press, from and to.
    void RunTo(double ms, const std::vector<std::pair<double, double>>& presses = {{2000, 2500}}) {
        for (const auto& [fromMs, toMs] : presses) {
            project.run.AdvanceBefore(fromMs);
            project.bench.memory.WriteBit("I0.0", true);
            project.run.AdvanceBefore(toMs);
            project.bench.memory.WriteBit("I0.0", false);
        }
        project.run.AdvanceTo(ms);
        trend().Refresh();
    }

    TrendView& trend() { return *window.Trend(); }
    const PenTraceRecord& record() { return project.run.Trace(); }

    void MoveMouse(int x) {
        const QPoint at(x, trend().PlotRect().center().y());
        QMouseEvent move(QEvent::MouseMove, at, trend().mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&trend(), &move);
    }

    void Click(int x) {
        const QPoint at(x, trend().PlotRect().center().y());
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent click(type, at, trend().mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            QApplication::sendEvent(&trend(), &click);
        }
    }

    TrendSettingCleared setting;
    test::TestProject project;
    OscilloscopeBuffers buffers;
    TFormOsc window{buffers, project.run.Trace(), &project.engine};
};

// The item is remembered for the next window; unchecked, the window shows the chart again.
TEST_F(TrendViewTest, TrendViewItemIsRememberedAndUncheckedGivesTheChart) {
    QAction* item = window.Action("Trend view");
    ASSERT_TRUE(item->isCheckable());
    EXPECT_TRUE(window.TrendShown());
    EXPECT_TRUE(trend().isVisible());
    EXPECT_FALSE(window.ChartView()->isVisible());
    EXPECT_TRUE(window.Action("Fit")->isEnabled());
    EXPECT_TRUE(TFormOsc(buffers, record()).TrendShown());

    item->trigger();
    EXPECT_FALSE(trend().isVisible());
    EXPECT_TRUE(window.ChartView()->isVisible());
    EXPECT_FALSE(window.Action("Fit")->isEnabled());
    EXPECT_FALSE(TFormOsc(buffers, record()).TrendShown());
}

// The legend names each pen after what it reads, the lanes come after the shared value axis, and
// after 12 s of virtual time the axis counts whole seconds.
TEST_F(TrendViewTest, LegendNamesThePensAndTheAxisReadsSeconds) {
    RunTo(12000);
    std::vector<std::string> names;
    for (const TrendPen& pen : trend().Pens()) {
        names.push_back(pen.name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Start", "Lamp", "MW0", "MAIN_pTimer1.ET"}));
    std::vector<QString> legend;
    for (const std::string& name : names) {
        legend.push_back(QString::fromStdString(name));
    }
    EXPECT_EQ(trend().LegendTexts(), legend);
    EXPECT_TRUE(trend().LaneY(1, true).has_value());
    EXPECT_FALSE(trend().LaneY(3, true).has_value());

    const std::vector<QString> labels = trend().TimeLabels();
    ASSERT_GE(labels.size(), 3U);
    for (const QString& label : labels) {
        EXPECT_TRUE(label.endsWith(" s")) << label.toStdString();
    }
    EXPECT_TRUE(std::find(labels.begin(), labels.end(), "10 s") != labels.end())
        << labels.back().toStdString();
    EXPECT_EQ(trend().FromMs(), 25.0);
    EXPECT_NEAR(trend().ToMs(), 12000.0, 1e-6);
}

// The start button's pulse shows at the high level of its lane while it was pressed, at the low
// level before; the lamp's lane is high for the timer's 3 s.
TEST_F(TrendViewTest, BitPenIsDrawnInItsLane) {
    RunTo(6000);
    const QImage image = trend().grab().toImage();
    const auto drawnAt = [&](int pen, double ms, bool high) {
        const QColor colour = QColor::fromRgb(static_cast<QRgb>(*PenTraceColor(pen)));
        const int x = trend().XOf(ms);
        const int y = *trend().LaneY(pen, high);
        for (int dy = -1; dy <= 1; ++dy) {
            if (image.pixelColor(x, y + dy) == colour) {
                return true;
            }
        }
        return false;
    };
    const struct {
        int pen;
        double ms;
        bool high;
        bool drawn;
    } cases[] = {{1, 1000, false, true},  {1, 1000, true, false}, {1, 2200, true, true},
                 {1, 2200, false, false}, {1, 4000, false, true}, {2, 4000, true, true},
                 {2, 5500, true, false},  {2, 5500, false, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(drawnAt(c.pen, c.ms, c.high), c.drawn)
            << "pen " << c.pen << " at " << c.ms << (c.high ? " high" : " low");
    }
}

// The cursor reads each pen's sample of the row at or before the mouse; a click leaves a second
// cursor and the time between the two.
TEST_F(TrendViewTest, CursorReadsTheRecordsSamples) {
    RunTo(8000);
    const QRect plot = trend().PlotRect();
    for (int x :
         {plot.left() + 3, plot.center().x(), plot.left() + plot.width() / 5, plot.right() - 1}) {
        MoveMouse(x);
        ASSERT_TRUE(trend().CursorMs()) << x;
        const double ms = trend().MsAt(x);
        for (const TrendPen& pen : trend().Pens()) {
            ASSERT_TRUE(record().ValueAt(pen.pen, ms)) << pen.pen << " at " << ms;
            EXPECT_EQ(trend().CursorValue(pen.pen), record().ValueAt(pen.pen, ms))
                << pen.pen << " at " << ms;
        }
        EXPECT_EQ(*trend().CursorMs(), record().At(*record().RowAtOrBefore(ms)).ms);
    }
    // The count's reading is in its legend entry.
    const double count = *trend().CursorValue(3);
    EXPECT_EQ(trend().LegendTexts()[2], QString("MW0 = %1").arg(count));

    Click(trend().XOf(2000));
    MoveMouse(trend().XOf(3250));
    ASSERT_TRUE(trend().MarkMs() && trend().CursorMs());
    EXPECT_EQ(trend().DeltaText(),
              QString("Δt = %1 s").arg((*trend().CursorMs() - *trend().MarkMs()) / 1000));
    EXPECT_NEAR(*trend().CursorMs() - *trend().MarkMs(), 1250, 50);
}

// The wheel zooms around the mouse and keeps the instant under it; a drag pans; Fit shows the
// whole record again and follows it as the run goes on.
TEST_F(TrendViewTest, WheelZoomsDragPansAndFitFollows) {
    RunTo(10000);
    const QRect plot = trend().PlotRect();
    const int x = plot.left() + plot.width() / 4;
    const double underMouse = trend().MsAt(x);
    QWheelEvent wheel(QPointF(x, plot.center().y()), trend().mapToGlobal(QPointF(x, 50)), {},
                      QPoint(0, 360), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&trend(), &wheel);
    EXPECT_NEAR(trend().MsAt(x), underMouse, 1);
    EXPECT_NEAR(trend().ToMs() - trend().FromMs(), (10000 - 25) * 0.512, 30);

    const double from = trend().FromMs();
    const double msPerPixel = (trend().ToMs() - from) / plot.width();
    const QPoint press(x, plot.center().y());
    QMouseEvent down(QEvent::MouseButtonPress, press, trend().mapToGlobal(press), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&trend(), &down);
    const QPoint to = press + QPoint(-40, 0);
    QMouseEvent drag(QEvent::MouseMove, to, trend().mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&trend(), &drag);
    QMouseEvent up(QEvent::MouseButtonRelease, to, trend().mapToGlobal(to), Qt::LeftButton,
                   Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&trend(), &up);
    EXPECT_NEAR(trend().FromMs(), from + 40 * msPerPixel, 1e-6);
    EXPECT_FALSE(trend().MarkMs()) << "a drag sets no cursor";

    window.Action("Fit")->trigger();
    EXPECT_EQ(trend().FromMs(), 25.0);
    EXPECT_NEAR(trend().ToMs(), 10000.0, 1e-6);
    project.run.AdvanceTo(11000);
    trend().Refresh();
    EXPECT_NEAR(trend().ToMs(), 11000.0, 1e-6);
}

// Both exports follow the view: the rows of the time shown, and a picture of the trend with its
// legend and axes. After a 20 s run the picture is kept in the temporary folder for a look.
TEST_F(TrendViewTest, ExportsFollowWhatIsShown) {
    RunTo(20000, {{2000, 2500}, {9000, 12000}, {15000, 15200}});
    project.run.Stop();
    window.SimulationStopped();
    EXPECT_EQ(record().RowCount(), 800U) << "a stopped run stays browsable";

    const QRect plot = trend().PlotRect();
    QWheelEvent wheel(QPointF(plot.center()), trend().mapToGlobal(QPointF(plot.center())), {},
                      QPoint(0, 240), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&trend(), &wheel);
    const test::TempFolder folder;
    test::AnswerFileDialog(folder.Path(), "shown");
    window.Action("Export CSV...")->trigger();
    const std::string csv = Contents(folder / "shown.csv");
    EXPECT_EQ(csv, record().Text(trend().FromMs(), trend().ToMs()));
    EXPECT_LT(csv.size(), record().Text().size() * 3 / 4);

    window.Action("Fit")->trigger();
    test::AnswerFileDialog(folder.Path(), "trend");
    window.Action("Save image...")->trigger();
    const QImage image(QString::fromStdString((folder / "trend.png").string()), "PNG");
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), trend().size() * trend().devicePixelRatio());

    Click(trend().XOf(9000));
    MoveMouse(trend().XOf(10250));
    trend().grab().save(QString::fromStdString(
        (std::filesystem::temp_directory_path() / "vexa-trend.png").string()));
}

} // namespace
} // namespace vexa
