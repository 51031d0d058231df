/*
 * Tests of the oscilloscope window, fed by pen blocks on a page that the fixture samples into
 * shared buffers and a trace record, as the scan ticks would. A test adds pens with values and
 * calls Tick to take and record a sample. It then calls Redraw or triggers a menu action and
 * checks the chart's series, axes, redraw timer or the written file. The buffers and record are
 * constructed before the window and handed to it, so the window reads whatever Tick has put there.
 * Export and image tests answer the file dialog ahead of time through the modal-answer helpers.
 */
#include "oscilloscope_window.h"

#include "modal_answer.h"
#include "osc_pen.h"
#include "pen_trace_text.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QImage>
#include <QLineSeries>
#include <QMessageBox>
#include <QSignalSpy>
#include <QValueAxis>

#include <cmath>
#include <fstream>
#include <memory>
#include <numbers>
#include <sstream>

namespace vexa {
namespace {

// The buffer length as an int, so it compares directly with QLineSeries::count() and point
// indices. Each marked pen's series is drawn with exactly this many points.
constexpr int kSamples = static_cast<int>(OscilloscopeBuffers::kSampleCount);

// Reads the whole file in binary, so line endings are compared exactly as written; a file that was
// never written reads as empty text.
std::string Contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A page of pen blocks sampled into the window's buffers as the scan ticks would.
class OscilloscopeWindowTest : public ::testing::Test {
protected:
    // The page owns the block. The reference lets a test change Value between ticks, and the next
    // Sample reads the new value.
    TOscPen& AddPen(int penIndex, PinValue value) {
        auto& pen = page.AddBlock(std::make_unique<TOscPen>(BlockEnvironment{}));
        pen.PenIndex = penIndex;
        pen.Value = value;
        return pen;
    }

    // The clock moves on before the sample is recorded, so the first tick is stored at 25 ms. The
    // same samples go to the buffers and to the record, which is what the CSV export reads.
    void Tick() {
        ms += 25;
        record.Add(ms, buffers.Sample({&page}));
    }

    // The y values of a pen's series in point order, for comparing with buffers.Samples(pen).
    std::vector<double> Ys(int pen) const {
        std::vector<double> ys;
        for (const QPointF& point : window.Series(pen)->points()) {
            ys.push_back(point.y());
        }
        return ys;
    }

    OscilloscopeBuffers buffers;
    TatDiagram page;
    PenTraceRecord record;
    // Declared after buffers and record, so both exist when the window is built from them.
    TFormOsc window{buffers, record};
    // Time of the last tick in milliseconds, also used for the expected trace rows.
    double ms = 0;
};

// Every pen action starts checkable and checked, and the 2000 ms redraw timer stays idle until a
// run or Strat starts it.
TEST_F(OscilloscopeWindowTest, IsTheOsciloscopeWithAllPensMarkedAndTheRedrawStopped) {
    EXPECT_TRUE(window.isWindow());
    EXPECT_EQ(window.windowTitle(), "Osciloscope");
    EXPECT_EQ(window.size(), QSize(500, 300));
    EXPECT_EQ(window.Chart()->title(), "Osciloscope");
    EXPECT_FALSE(window.Chart()->legend()->isVisible());
    EXPECT_EQ(window.Chart()->backgroundBrush().color(), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(window.ChartView()->contextMenuPolicy(), Qt::CustomContextMenu);
    for (int pen = 1; pen <= OscilloscopeBuffers::kPenCount; ++pen) {
        QAction* item = window.Action(QString("Pen%1").arg(pen));
        ASSERT_NE(item, nullptr) << pen;
        EXPECT_TRUE(item->isCheckable() && item->isChecked()) << pen;
    }
    for (const char* text : {"Pen", "Managment", "Export CSV...", "Save image..."}) {
        EXPECT_NE(window.Action(text), nullptr) << text;
    }
    EXPECT_FALSE(window.TimerOsc().isActive());
    EXPECT_EQ(window.TimerOsc().interval(), 2000);
}

// Every marked pen shows its whole buffer in its own colour, a true boolean at -1 and a pen
// without a block flat at 0; the value axis takes in every curve.
TEST_F(OscilloscopeWindowTest, RedrawDrawsEachMarkedPensSamples) {
    AddPen(1, PinValue::Integer(7));
    AddPen(4, PinValue::Boolean(true));
    Tick();
    window.Redraw();

    // Expected pen colours, indexed by pen number minus one.
    const QColor colours[] = {QColor(255, 0, 0),   QColor(0, 128, 0),     QColor(255, 255, 0),
                              QColor(0, 0, 255),   QColor(255, 255, 255), QColor(128, 128, 128),
                              QColor(255, 0, 255), QColor(0, 128, 128)};
    for (int pen = 1; pen <= OscilloscopeBuffers::kPenCount; ++pen) {
        const QLineSeries& series = *window.Series(pen);
        EXPECT_EQ(series.pen().color(), colours[pen - 1]) << pen;
        EXPECT_EQ(series.pen().width(), 2) << pen;
        EXPECT_FALSE(series.pointLabelsVisible()) << pen;
        // One tick fills only the newest slot and the older ones still hold 0. So point 0 is 0,
        // and the sample sits at x = kSamples - 1.
        ASSERT_EQ(series.count(), kSamples) << pen;
        EXPECT_EQ(series.at(kSamples - 1).x(), kSamples - 1) << pen;
        EXPECT_EQ(series.at(0).y(), 0.0) << pen;
    }
    // Pen 1 holds its integer 7, pen 4's true boolean is drawn at -1, and pen 2 has no block, so
    // it stays at 0.
    EXPECT_EQ(window.Series(1)->at(kSamples - 1).y(), 7.0);
    EXPECT_EQ(window.Series(4)->at(kSamples - 1).y(), -1.0);
    EXPECT_EQ(window.Series(2)->at(kSamples - 1).y(), 0.0);
    // Only the bounds are checked: the value axis may have margin, but it must cover both -1 and
    // 7.
    const auto* values = qobject_cast<QValueAxis*>(window.Chart()->axes(Qt::Vertical).first());
    EXPECT_LE(values->min(), -1.0);
    EXPECT_GE(values->max(), 7.0);
    const auto* samples = qobject_cast<QValueAxis*>(window.Chart()->axes(Qt::Horizontal).first());
    EXPECT_EQ(samples->min(), 0.0);
    EXPECT_EQ(samples->max(), kSamples - 1.0);
}

// The chart is drawn again only when a sample came: a paused or quiet run costs nothing.
TEST_F(OscilloscopeWindowTest, RedrawWithoutNewSamplesLeavesTheChart) {
    AddPen(1, PinValue::Integer(7));
    Tick();
    window.Redraw();
    // pointsReplaced fires once for each time the series is redrawn, so the spy counts redraws.
    QSignalSpy replaced(window.Series(1), &QXYSeries::pointsReplaced);
    window.Redraw();
    EXPECT_EQ(replaced.count(), 0);
    Tick();
    window.Redraw();
    EXPECT_EQ(replaced.count(), 1);
    EXPECT_EQ(window.Series(1)->count(), kSamples);
}

// An unmarked pen is left empty; marked again it shows the whole buffer, with the samples taken
// while it was hidden.
TEST_F(OscilloscopeWindowTest, AnUnmarkedPenComesBackWhole) {
    // Triggering Pen3 unmarks it, but sampling goes on, so the tick taken while it is hidden still
    // reaches the buffer.
    TOscPen& pen3 = AddPen(3, PinValue::Real(1.5));
    Tick();
    window.Action("Pen3")->trigger();
    pen3.Value = PinValue::Real(2.5);
    Tick();
    window.Redraw();
    EXPECT_EQ(window.Series(3)->count(), 0);
    EXPECT_EQ(window.Series(1)->count(), kSamples);

    window.Action("Pen3")->trigger();
    window.Redraw();
    EXPECT_EQ(Ys(3), buffers.Samples(3));
    // The last two points are the tick before hiding (1.5) and the tick taken while hidden (2.5).
    EXPECT_EQ(Ys(3)[kSamples - 2], 1.5);
    EXPECT_EQ(Ys(3)[kSamples - 1], 2.5);
}

TEST_F(OscilloscopeWindowTest, StratStopAndTheRunDriveTheRedrawTimer) {
    window.Action("Strat")->trigger();
    EXPECT_TRUE(window.TimerOsc().isActive());
    window.Action("Stop")->trigger();
    EXPECT_FALSE(window.TimerOsc().isActive());

    // A run's start also starts the timer, and the first Redraw after it draws every series even
    // though this test took no tick; the run's stop empties them all.
    window.SimulationStarted();
    EXPECT_TRUE(window.TimerOsc().isActive());
    window.Redraw();
    ASSERT_EQ(window.Series(1)->count(), kSamples);
    window.SimulationStopped();
    EXPECT_FALSE(window.TimerOsc().isActive());
    for (int pen = 1; pen <= OscilloscopeBuffers::kPenCount; ++pen) {
        EXPECT_EQ(window.Series(pen)->count(), 0) << pen;
    }
}

// The export holds the run's ticks exactly as the command-line trace writes them.
TEST_F(OscilloscopeWindowTest, ExportCsvWritesTheRunsTicksAsTheTraceDoes) {
    // The expected text is built with the same header and row functions the trace uses. The pen
    // reads 0, 0.25 and 0.5 at 25, 50 and 75 ms.
    TOscPen& pen = AddPen(2, PinValue::Integer(1));
    AddPen(5, PinValue::Boolean(true));
    std::string expected = PenTraceHeader();
    for (int tick = 0; tick < 3; ++tick) {
        pen.Value = PinValue::Real(0.25 * tick);
        const OscilloscopeBuffers::PenSamples received = buffers.Sample({&page});
        ms += 25;
        record.Add(ms, received);
        expected += PenTraceRow(ms, received);
    }
    // The run is stopped before the export; the series are cleared, yet the record still holds the
    // three ticks.
    window.SimulationStopped();

    const test::TempFolder folder;
    // Only the name "run" is typed, and the file comes out as run.csv.
    test::AnswerFileDialog(folder.Path(), "run");
    window.Action("Export CSV...")->trigger();
    EXPECT_EQ(Contents(folder / "run.csv"), expected);
}

TEST_F(OscilloscopeWindowTest, AFileThatCannotBeWrittenIsNamedInAMessageBox) {
    const test::TempFolder folder;
    QString shown;
    // The message box answer is queued inside the file dialog's answer, so it meets the box that
    // comes after the dialog is accepted. The folder is removed first, so the write fails.
    test::AnswerNextModal<QFileDialog>([&](QFileDialog& dialog) {
        test::AnswerNextModal<QMessageBox>([&](QMessageBox& box) {
            shown = box.text();
            box.accept();
        });
        dialog.setDirectory(QString::fromStdString(folder.Path().string()));
        dialog.findChild<QLineEdit*>("fileNameEdit")->setText("run.csv");
        std::filesystem::remove_all(folder.Path());
        static_cast<QDialog&>(dialog).accept();
    });
    window.Action("Export CSV...")->trigger();
    EXPECT_TRUE(shown.contains("run.csv")) << shown.toStdString();
}

// A sine on pen 1 and a square wave on pen 4 saved as a picture: the red curve shows on the
// silver chart. The picture is kept in the temporary folder for a look.
TEST_F(OscilloscopeWindowTest, SaveImageWritesThePlotAsPng) {
    // The pens start with a default value. The sine has amplitude 5 and a period of 500 ticks; the
    // square flips every 300 ticks.
    TOscPen& sine = AddPen(1, {});
    TOscPen& square = AddPen(4, {});
    for (int i = 0; i < kSamples; ++i) {
        sine.Value = PinValue::Real(5 * std::sin(i * 2 * std::numbers::pi / 500));
        square.Value = PinValue::Boolean(i / 300 % 2 == 0);
        // kSamples ticks fill every slot of both pens' buffers.
        Tick();
    }
    window.Redraw();
    // Shown so the chart view has its laid-out size when the picture is taken.
    window.show();

    const test::TempFolder folder;
    test::AnswerFileDialog(folder.Path(), "plot");
    window.Action("Save image...")->trigger();
    const QImage image(QString::fromStdString((folder / "plot.png").string()), "PNG");
    ASSERT_FALSE(image.isNull());
    // The picture is the chart view at device pixels: for example, a 400 by 250 view at ratio 2
    // gives 800 by 500.
    EXPECT_EQ(image.size(), window.ChartView()->size() * window.ChartView()->devicePixelRatio());
    // Copied outside the TempFolder, which goes away with the test, so the picture can still be
    // looked at.
    image.save(QString::fromStdString(
        (std::filesystem::temp_directory_path() / "vexa-oscilloscope.png").string()));

    int red = 0;
    int silver = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            // The red test is loose so that the antialiased edges of pen 1's line count. The
            // silver test is exact for the chart background.
            red += colour.red() > 200 && colour.green() < 80 && colour.blue() < 80 ? 1 : 0;
            silver += colour == QColor(0xC0, 0xC0, 0xC0) ? 1 : 0;
        }
    }
    EXPECT_GT(red, 300) << "the sine";
    EXPECT_GT(silver, image.width() * image.height() / 2) << "the background";
}

} // namespace
} // namespace vexa
