#include "block_test_support.h"
#include "function_file.h"
#include "page_view.h"
#include "text_file.h"

#include <gtest/gtest.h>

#include "application.h"
#include "temp_folder.h"

#include <QApplication>
#include <QImage>

namespace vexa {
namespace {

// The traffic light example's page drawn through Qt: blue frames where the model puts its
// blocks, and the image saved for a look.
TEST(PageView, DrawsAnExamplePageThroughQt) {
    test::BlockBench bench;
    const auto file =
        std::filesystem::path(VEXA_CATALOG_DIR).parent_path() / "examples/traffic_light/MAIN.pou";
    const auto page = ReadFunctionText(Cp1251ToUtf8(ReadFileBytes(file)), bench.environment, {});
    PageView view(*page);
    const QImage image = view.Render();
    ASSERT_FALSE(image.isNull());
    image.save(QString::fromStdString(
        (std::filesystem::temp_directory_path() / "vexa-page-view.png").string()));

    int blue = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            blue += image.pixelColor(x, y) == QColor(0, 0, 255) ? 1 : 0;
        }
    }
    EXPECT_GT(blue, 200) << "block frames";
    // The first block's frame: its top left corner is drawn in blue.
    const TCustomDiagramBlock& first = page->Block(0);
    const int left = view.Origin().x() + Zoomed(first.Left, page->Zoom);
    const int top = view.Origin().y() + Zoomed(first.Top, page->Zoom);
    EXPECT_EQ(image.pixelColor(left + 2, top), QColor(0, 0, 255));

    page->Zoom = 200;
    EXPECT_GT(view.Render().width(), image.width() * 3 / 2) << "the zoom scales the page";
}

// What the screen shows comes from the kept tiles and text layouts: pixel for pixel the page
// drawn afresh, the first time and again from what was kept.
TEST(PageView, TheKeptTilesShowTheFreshDrawing) {
    test::BlockBench bench;
    const auto file =
        std::filesystem::path(VEXA_CATALOG_DIR).parent_path() / "examples/traffic_light/MAIN.pou";
    const auto page = ReadFunctionText(Cp1251ToUtf8(ReadFileBytes(file)), bench.environment, {});
    PageView view(*page);
    const QImage fresh = view.Render();
    view.resize(fresh.size());
    for (int paint = 0; paint < 2; ++paint) {
        EXPECT_EQ(view.grab().toImage().convertToFormat(fresh.format()), fresh) << paint;
    }
}

} // namespace
} // namespace vexa

// The designer's settings and recovery copies go to a folder of the run's own.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const vexa::test::TempFolder home;
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((home / "config").string()));
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString((home / "data").string()));
    vexa::VexaApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
