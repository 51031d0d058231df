#include "block_test_support.h"
#include "function_file.h"
#include "page_export.h"
#include "page_view.h"
#include "temp_folder.h"
#include "text_file.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <fstream>
#include <memory>
#include <sstream>

namespace vexa {
namespace {

std::string Contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Two numbers after `key` in `text`, as "viewBox="0 0 W H" or "/MediaBox [0 0 W H]" hold them.
QSizeF SizeAfter(const std::string& text, const QString& key) {
    const QRegularExpression pattern(QRegularExpression::escape(key) +
                                     R"(0 0 ([0-9.]+) ([0-9.]+))");
    const QRegularExpressionMatch match = pattern.match(QString::fromStdString(text));
    return match.hasMatch() ? QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble())
                            : QSizeF();
}

class PageExport : public ::testing::Test {
protected:
    PageExport()
        : page(ReadFunctionText(
              Cp1251ToUtf8(ReadFileBytes(std::filesystem::path(VEXA_CATALOG_DIR).parent_path() /
                                         "examples/traffic_light/MAIN.pou")),
              bench.environment, {})) {
        page->Zoom = 80;
    }

    QSize SizeAt(int zoom) {
        const int saved = page->Zoom;
        page->Zoom = zoom;
        const QSize size = PageView(*page).sizeHint();
        page->Zoom = saved;
        return size;
    }

    test::BlockBench bench;
    std::unique_ptr<TatDiagram> page;
    test::TempFolder folder;
};

// Titles and execution numbers stay text, the drawing is the page's size at the zoom asked for,
// and the page keeps the zoom it shows; the extension counts in any letter case.
TEST_F(PageExport, SvgKeepsTheTextAtTheZoomAskedForAndThePageItsZoom) {
    QString problem;
    ASSERT_TRUE(ExportPage(*page, folder / "page.SVG", 200, false, &problem))
        << problem.toStdString();
    EXPECT_EQ(page->Zoom, 80);
    const std::string svg = Contents(folder / "page.SVG");
    EXPECT_NE(svg.find("pTIMER"), std::string::npos);
    EXPECT_NE(svg.find("[5]"), std::string::npos);
    EXPECT_EQ(SizeAfter(svg, "viewBox=\""), QSizeF(SizeAt(200)));
    EXPECT_EQ(folder.EntryCount(), 1) << "no temporary file is left";
}

TEST_F(PageExport, PdfIsOnePageFittedToTheDrawing) {
    QString problem;
    ASSERT_TRUE(ExportPage(*page, folder / "page.Pdf", 150, true, &problem))
        << problem.toStdString();
    EXPECT_EQ(page->Zoom, 80);
    const std::string pdf = Contents(folder / "page.Pdf");
    EXPECT_EQ(pdf.substr(0, 4), "%PDF");
    // Points of 1/72 inch for pixels of 1/96.
    const QSizeF pixels = SizeAt(150);
    const QSizeF media = SizeAfter(pdf, "/MediaBox [");
    EXPECT_NEAR(media.width(), pixels.width() * 0.75, 1.0);
    EXPECT_NEAR(media.height(), pixels.height() * 0.75, 1.0);
}

// A refused export names the file or the zoom and leaves what was there before.
TEST_F(PageExport, RefusesOtherFormatsBadZoomsAndFilesThatCannotBeWritten) {
    { std::ofstream(folder / "old.png") << "old"; }
    const struct {
        std::filesystem::path file;
        int zoom;
        const char* named;
    } cases[] = {
        {folder / "old.png", 100, "old.png"},
        {folder / "page", 100, "page"},
        {folder / "missing" / "page.svg", 100, "missing/page.svg"},
        {folder / "page.svg", 5, "zoom 5"},
        {folder / "page.pdf", 1001, "zoom 1001"},
    };
    for (const auto& refused : cases) {
        QString problem;
        EXPECT_FALSE(ExportPage(*page, refused.file, refused.zoom, false, &problem))
            << refused.file;
        EXPECT_TRUE(problem.contains(refused.named)) << problem.toStdString();
        EXPECT_EQ(page->Zoom, 80);
    }
    EXPECT_EQ(Contents(folder / "old.png"), "old");
    EXPECT_EQ(folder.EntryCount(), 1);
}

} // namespace
} // namespace vexa
