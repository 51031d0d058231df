/*
 * Drives the main window's "Export diagram..." action against a temporary folder. AnswerFileDialog
 * queues a handler for the next file dialog. The handler points the dialog at the folder, types a
 * name and accepts, so the action runs without a user. Contents reads a written file back whole.
 * The tests check that nothing is asked without a page and that the chosen name decides between
 * SVG and PDF output. They also check that export leaves the page's zoom alone and that a file
 * that cannot be written is reported in a message box.
 */
#include "main_window.h"
#include "modal_answer.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>

#include <fstream>
#include <sstream>

namespace vexa {
namespace {

const std::filesystem::path kCatalog = VEXA_CATALOG_DIR;
const std::filesystem::path kExamples = kCatalog.parent_path() / "examples";

// Types `name` into the next file dialog, in `folder`, and accepts it.
void AnswerFileDialog(const test::TempFolder& folder, const QString& name) {
    // The handler must be queued before trigger(), because the dialog runs modally inside that
    // call.
    test::AnswerNextModal<QFileDialog>([&folder, name](QFileDialog& dialog) {
        dialog.setDirectory(QString::fromStdString(folder.Path().string()));
        dialog.findChild<QLineEdit*>("fileNameEdit")->setText(name);
        static_cast<QDialog&>(dialog).accept();
    });
}

std::string Contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(MainWindowExport, WritesTheActivePageAsTheFileDialogNamesIt) {
    TFormMain window(kCatalog);
    const test::TempFolder folder;
    QAction* exportDiagram = window.Action("Export diagram...");
    ASSERT_NE(exportDiagram, nullptr);
    // Without a page nothing is asked.
    exportDiagram->trigger();
    EXPECT_EQ(folder.EntryCount(), 0);

    ASSERT_TRUE(window.Files().OpenProjectFile(kExamples / "traffic_light" / "traffic_light.prg"));
    window.Tabs().ActiveDiagram()->Zoom = 60;
    AnswerFileDialog(folder, "diagram");
    // With no extension typed, the export is expected as diagram.svg, holding a block type and a
    // "[5]" text from the example page.
    exportDiagram->trigger();
    const std::string svg = Contents(folder / "diagram.svg");
    EXPECT_NE(svg.find("pTIMER"), std::string::npos);
    EXPECT_NE(svg.find("[5]"), std::string::npos);
    // Zoom was set to 60 before the export and must come back unchanged.
    EXPECT_EQ(window.Tabs().ActiveDiagram()->Zoom, 60);

    AnswerFileDialog(folder, "diagram.pdf");
    exportDiagram->trigger();
    // Only the first four bytes are checked, the header that every PDF file starts with.
    EXPECT_EQ(Contents(folder / "diagram.pdf").substr(0, 4), "%PDF");
}

TEST(MainWindowExport, AFileThatCannotBeWrittenIsShownInAMessageBox) {
    TFormMain window(kCatalog);
    const test::TempFolder folder;
    ASSERT_TRUE(window.Files().OpenProjectFile(kExamples / "traffic_light" / "traffic_light.prg"));
    QString shown;
    AnswerFileDialog(folder, "diagram.png");
    test::AnswerNextModal<QMessageBox>([&shown](QMessageBox& box) {
        shown = box.text();
        box.accept();
    });
    window.Action("Export diagram...")->trigger();
    EXPECT_TRUE(shown.contains("diagram.png")) << shown.toStdString();
    // A .png name is not written: the message names the file, and the folder stays empty.
    EXPECT_EQ(folder.EntryCount(), 0);
}

} // namespace
} // namespace vexa
