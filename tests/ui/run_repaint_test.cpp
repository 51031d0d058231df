#include "diagram_builder.h"
#include "diagram_canvas.h"
#include "main_window.h"
#include "page_drawing.h"
#include "run_control.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QTest>

namespace vexa {
namespace {

// Counts a widget's paint events and the region they covered.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget& widget) { widget.installEventFilter(this); }
    int paints = 0;
    QRegion painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
            painted += static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }
};

// Two lamps far apart on one page, the run paused so that only a Step scans.
class RunRepaintTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto added = std::make_unique<TatDiagram>();
        added->SetFCName("LAMPS");
        TatDiagram& page = window.CurrentProject().AddPage(std::move(added));
        window.CurrentProject().OnPagesChanged();
        test::DiagramBuilder build(page, window.Session().Bench().environment);
        first = &build.Io<TbIN>("M0.0", 20, 20);
        firstLamp = &build.Io<TbOUT>("Q0.0", 200, 20);
        build.Link(*first, 0, *firstLamp, 0);
        second = &build.Io<TbIN>("M0.1", 20, 300);
        secondLamp = &build.Io<TbOUT>("Q0.1", 200, 300);
        build.Link(*second, 0, *secondLamp, 0);
        window.resize(1000, 700);
        window.show();
        window.Action("Simulate")->trigger();
        ASSERT_TRUE(window.Session().Run().Running());
        window.Action("Pause")->trigger();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        canvas = window.Tabs().ActiveCanvas();
        window.Action("Step")->trigger();
        QTest::qWait(50);
    }
    void TearDown() override { window.Session().Run().Stop(); }

    QRect OnScreen(const TCustomDiagramBlock& block) const {
        const PixelRect r = BlockPixelRect(block, canvas->Page().Zoom);
        return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1))
            .translated(canvas->Origin());
    }
    // One scan, and what it asked to be painted.
    void Step(PaintWatch& watch) {
        watch.paints = 0;
        watch.painted = QRegion();
        window.Action("Step")->trigger();
        QApplication::processEvents();
        QApplication::processEvents();
    }
    // The canvas as the screen shows it, against the whole page drawn afresh without kept pixels.
    void ExpectNothingStale() {
        const QImage shown = canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QImage fresh(shown.size(), QImage::Format_RGB32);
        fresh.fill(Qt::white);
        QPainter painter(&fresh);
        canvas->Paint(painter);
        painter.end();
        EXPECT_TRUE(shown == fresh) << "the screen shows something a fresh paint does not";
    }

    TFormMain window{QCoreApplication::applicationDirPath().toStdString()};
    DiagramCanvas* canvas = nullptr;
    TbIN* first = nullptr;
    TbOUT* firstLamp = nullptr;
    TbIN* second = nullptr;
    TbOUT* secondLamp = nullptr;
};

TEST_F(RunRepaintTest, AScanRepaintsOnlyWhatChangedAndAQuietScanPaintsNothing) {
    PaintWatch watch(*canvas);
    Step(watch);
    EXPECT_EQ(watch.paints, 0) << "a scan that changes nothing shown";

    window.Session().Run().HoldKey("M0.0", true);
    Step(watch);
    EXPECT_GE(watch.paints, 1);
    EXPECT_TRUE(watch.painted.contains(OnScreen(*first)));
    EXPECT_TRUE(watch.painted.contains(OnScreen(*firstLamp)));
    EXPECT_FALSE(watch.painted.intersects(OnScreen(*second)));
    EXPECT_FALSE(watch.painted.intersects(OnScreen(*secondLamp)));
    EXPECT_LT(watch.painted.boundingRect().height(), canvas->height() / 2);
    ExpectNothingStale();

    Step(watch);
    EXPECT_EQ(watch.paints, 0) << "the same values again";
}

// An undo during a run puts a moved lamp back: it is drawn in its old place, nothing left where
// it stood. Then zoomed, the kept pixels follow.
TEST_F(RunRepaintTest, AnEditDuringARunLeavesNothingStale) {
    window.Session().Run().Stop();
    QApplication::processEvents(); // the blocks may be selected again once drawn for editing
    canvas->Editor().Select(*second, false);
    canvas->Editor().MoveSelection(300, 40);
    ASSERT_EQ(second->Left, 320);
    canvas->Refresh();
    window.Action("Simulate")->trigger();
    window.Action("Pause")->trigger();
    window.Session().Run().HoldKey("M0.1", true);
    PaintWatch watch(*canvas);
    Step(watch);
    ExpectNothingStale();

    ASSERT_TRUE(canvas->Editor().Undo());
    canvas->Refresh();
    QApplication::processEvents();
    ExpectNothingStale();

    canvas->Page().ZoomIn();
    canvas->Refresh();
    QApplication::processEvents();
    window.Session().Run().HoldKey("M0.1", false);
    Step(watch);
    ExpectNothingStale();
}

} // namespace
} // namespace vexa
