/*
 * These tests force values while a simulation of the traffic light example is paused, first from
 * the symbol grid, then from the canvas's right-click force menu, and finally with the Online
 * menu's Release all. Each test builds a PausedLight, which opens a copy of the example, starts
 * the simulation and pauses it at once. The tests then step the run one scan at a time and read
 * Q0.0 from the process image to see whether a force holds against the program. They count the
 * force mark's red pixels in grabbed images, and SavedTexts compares what actually reaches disk.
 */
#include "address_blocks.h"
#include "diagram_canvas.h"
#include "force_menu.h"
#include "main_window.h"
#include "modal_answer.h"
#include "numeric_blocks.h"
#include "page_drawing.h"
#include "page_tabs.h"
#include "symbol_grid.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <fstream>
#include <sstream>

namespace vexa {
namespace {

// The examples folder is the sibling of the catalog directory named by the macro.
const std::filesystem::path kCatalog = VEXA_CATALOG_DIR;
const std::filesystem::path kExamples = kCatalog.parent_path() / "examples";

// The traffic light, paused at its start with Enable off: the program writes Red (Q0.0) false at
// every scan.
struct PausedLight {
    test::TempFolder folder;
    // Declared after the folder, so the window is destroyed before the folder it works in.
    TFormMain window{kCatalog};

    PausedLight() {
        // Works on a copy so that the saves made by SavedTexts never touch the example itself.
        std::filesystem::copy(kExamples / "traffic_light", folder.Path());
        EXPECT_TRUE(window.Files().OpenProjectFile(folder / "traffic_light.prg"));
        window.resize(1400, 900);
        window.show();
        window.Tabs().ActiveCanvas()->grab(); // the first drawing fits the blocks to their texts
        // Simulate followed by Pause leaves the run stopped at its start, so each later Step runs
        // exactly one scan.
        window.Action("Simulate")->trigger();
        window.Action("Pause")->trigger();
    }
    const ProcessImage& Memory() const { return window.Session().Bench().memory; }
    bool Red() const { return Memory().ReadBit("Q0.0").value; }
    // The label reads "N forced" while forces exist and is empty when there are none.
    QString Forced() const { return window.findChild<QLabel*>("ForcedCount")->text(); }
    // Steps the paused run `scans` times; false at the first scan that leaves Red otherwise.
    bool RedStays(bool value, int scans) {
        for (int scan = 0; scan < scans; ++scan) {
            window.Action("Step")->trigger();
            // Stops at the first scan that disagrees, so a force that slips even once fails the
            // check.
            if (Red() != value) {
                return false;
            }
        }
        return true;
    }
    // Linear search of the active page for the first output block on Q0.0; the throw fails the
    // calling test when none exists.
    TbOUT& RedBlock() {
        TatDiagram& page = *window.Tabs().ActiveDiagram();
        for (std::size_t i = 0; i < page.BlockCount(); ++i) {
            auto* out = dynamic_cast<TbOUT*>(&page.Block(i));
            if (out != nullptr && out->StrAddress == "Q0.0") {
                return *out;
            }
        }
        throw std::runtime_error("no Q0.0 block");
    }
    std::string SavedTexts() {
        // Saves first, so the files read below hold the window's current state; the four files are
        // joined in a fixed order.
        window.Action("Save project")->trigger();
        std::string texts;
        for (const char* file : {"traffic_light.prg", "MAIN.pou", "Symbol.pdb", "HW.pdb"}) {
            std::ostringstream text;
            text << std::ifstream(folder / file).rdbuf();
            texts += text.str();
        }
        return texts;
    }
};

// How many pixels of the force mark's red an image holds.
int MarkPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // OR-ing in an opaque alpha makes only fully opaque pixels of exactly the mark's
            // colour count, not blended edges.
            count += image.pixel(x, y) == (0xFF000000U | kForceMarkFill) ? 1 : 0;
        }
    }
    return count;
}

TEST(ForceWindow, TheGridHoldsAnOutputAgainstTheProgramAndMarksItsRow) {
    PausedLight light;
    SymbolGrid& grid = light.window.SymbolGrid();
    // RowForced takes this 1-based number, while model indices use red - 1.
    const int red = 3; // Q0.0, the table's third entry
    ASSERT_EQ(grid.model()->index(red - 1, SymbolColumn::Address).data().toString(), "Q0.0");
    const std::string before = light.SavedTexts();
    // Editing the Modify cell changes what is saved, so `modified` differs from `before`; this is
    // checked at the end of the test.
    grid.model()->setData(grid.model()->index(red - 1, SymbolColumn::Modify), "1");
    const std::string modified = light.SavedTexts();
    grid.setCurrentIndex(grid.model()->index(red - 1, SymbolColumn::Modify));
    // With the Modify cell selected, the force applies that cell's "1" to Q0.0, which is why Red
    // then stays true.
    grid.ForceSelectedAction()->trigger();
    EXPECT_EQ(light.Forced(), "1 forced");
    EXPECT_TRUE(grid.RowForced(red));
    EXPECT_FALSE(grid.RowForced(red + 1));
    // The program writes false on every scan, so 1000 true scans show the force winning each time.
    EXPECT_TRUE(light.RedStays(true, 1000));
    EXPECT_GT(MarkPixels(grid.grab().toImage()), 20) << "the row's Value cell carries the mark";

    grid.ReleaseSelectedAction()->trigger();
    EXPECT_EQ(light.Forced(), "");
    // One step is enough after release, because the program's own false write comes back on the
    // next scan.
    EXPECT_TRUE(light.RedStays(false, 1));
    EXPECT_EQ(MarkPixels(grid.grab().toImage()), 0);

    // No force outlives the run, and none reaches the files.
    grid.ForceSelectedAction()->trigger();
    light.window.Action("Simulate")->trigger(); // goes on from the pause
    // The second toggle stops the run, and stopping must drop every force.
    light.window.Action("Simulate")->trigger();
    EXPECT_FALSE(light.window.Session().Run().Running());
    EXPECT_EQ(light.window.Session().Run().Forced().Count(), 0U);
    EXPECT_EQ(light.Forced(), "");
    EXPECT_TRUE(light.SavedTexts() != before);
    // The files still carry the Modify edit but nothing of the force that followed it.
    EXPECT_TRUE(light.SavedTexts() == modified) << "the files are those saved before the force";
}

TEST(ForceWindow, TheCanvasForcesAnOutputBlockAndMarksItsPin) {
    PausedLight light;
    DiagramCanvas& canvas = *light.window.Tabs().ActiveCanvas();
    TbOUT& block = light.RedBlock();
    // A baseline count, since the canvas may already hold pixels of the mark's colour.
    const int before = MarkPixels(canvas.grab().toImage());
    ForceMenu& menu = light.window.BlockForceMenu();
    // The block's centre in diagram coordinates, mapped into the canvas's view coordinates for the
    // click.
    const QPoint at = canvas.ToView({block.Left + block.Width / 2, block.Top + block.Height / 2});
    QTest::mouseClick(&canvas, Qt::RightButton, {}, at);
    EXPECT_TRUE(menu.isVisible()) << "a right click on the block opens its force menu";
    // For a bit output only Force 1 is offered; Release stays disabled while nothing is forced.
    EXPECT_TRUE(menu.Action("Force 1")->isVisible());
    EXPECT_FALSE(menu.Action("Force value...")->isVisible());
    EXPECT_FALSE(menu.Action("Release")->isEnabled());
    menu.Action("Force 1")->trigger();
    menu.hide();
    EXPECT_EQ(light.Forced(), "1 forced");
    EXPECT_TRUE(block.Forced());
    EXPECT_TRUE(light.RedStays(true, 1000));
    EXPECT_GT(MarkPixels(canvas.grab().toImage()), before + 20) << "the pin carries the F";

    // Prepare is called again so that the menu's enabled states reflect the block now being
    // forced.
    ASSERT_TRUE(menu.Prepare(block));
    EXPECT_TRUE(menu.Action("Release")->isEnabled());
    menu.Action("Release")->trigger();
    EXPECT_TRUE(light.RedStays(false, 1));
    // Release removes exactly the pixels the force added.
    EXPECT_EQ(MarkPixels(canvas.grab().toImage()), before);
}

// A number is asked for, the value its address holds offered; "Release all" in the Online menu
// lets every force go.
TEST(ForceWindow, ANumberIsAskedForAndReleaseAllLetsEveryForceGo) {
    PausedLight light;
    TatDiagram& page = *light.window.Tabs().ActiveDiagram();
    const TCustomDiagramBlock* number = nullptr;
    for (std::size_t i = 0; i < page.BlockCount() && number == nullptr; ++i) {
        if (page.Block(i).ClassName() == "TiIN" &&
            static_cast<const TAddressBlock&>(page.Block(i)).StrAddress == "100") {
            number = &page.Block(i);
        }
    }
    ASSERT_NE(number, nullptr);
    ForceMenu& menu = light.window.BlockForceMenu();
    EXPECT_FALSE(menu.Prepare(*number)) << "a constant has nothing to force";

    ASSERT_TRUE(menu.Prepare(light.RedBlock()));
    menu.Action("Force 1")->trigger();
    // Forces MW20 to 0 directly through the run, so the dialog has a held value to offer.
    light.window.Session().Run().Force(
        ParseTarget("MW20", light.window.Session().Bench().symbols, light.Memory()), "0");
    QString offered;
    // Answers the next modal input dialog, recording the text it offers before entering 1234.
    test::AnswerNextModal<QInputDialog>([&](QInputDialog& dialog) {
        offered = dialog.textValue();
        dialog.setTextValue("1234");
        dialog.accept();
    });
    // A throwaway block that is never placed on the page; it only points the menu at MW20.
    TiOUT probe(light.window.Session().Bench().environment);
    probe.StrAddress = "MW20";
    ASSERT_TRUE(menu.Prepare(probe));
    menu.Action("Force value...")->trigger();
    EXPECT_EQ(offered, "0");
    EXPECT_EQ(light.Memory().ReadSigned("MW20").value, 1234);
    // Re-forcing the already forced MW20 leaves the count at two: Q0.0 and MW20.
    EXPECT_EQ(light.Forced(), "2 forced");

    ASSERT_TRUE(light.window.Action("Release all")->isEnabled());
    light.window.Action("Release all")->trigger();
    EXPECT_EQ(light.Forced(), "");
    // Release all is enabled only while at least one force exists.
    EXPECT_FALSE(light.window.Action("Release all")->isEnabled());
    EXPECT_TRUE(light.RedStays(false, 1));
}

} // namespace
} // namespace vexa
