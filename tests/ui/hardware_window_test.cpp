/*
 * These tests cover the hardware configurator window: its module tree, dropping modules onto grid
 * rows that mirror a hardware table, the columns a drop fills, deleting rows, warnings for areas
 * outside the process image, and row heights. A final test checks the I/O calls in the generated
 * main loop. A drag is simulated by taking the tree model's mime data for a node and sending
 * enter, move and drop events to the grid's viewport. Drops change the fixture's table, which the
 * tests read directly. Table row 0 holds the headings, so slot N is table row N and grid row N -
 * 1.
 */
#include "hardware_window.h"

#include "diagram.h"
#include "hardware_grid.h"
#include "icons.h"
#include "main_window.h"
#include "module_tree_view.h"
#include "program_source.h"
#include "text_file.h"

#include <gtest/gtest.h>

#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <array>
#include <memory>
#include <string>

namespace vexa {
namespace {

using Row = std::array<std::string, 6>;

QTreeWidgetItem* FindNode(const TFormHW& window, const char* text) {
    // A recursive, exact text match; a missing or duplicated node gives null.
    const auto found = window.Tree()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.size() == 1 ? found.front() : nullptr;
}

// The data the tree gives a drag of the node, as it would when the user starts one.
std::unique_ptr<QMimeData> Dragged(const TFormHW& window, const char* node) {
    QTreeWidgetItem* item = FindNode(window, node);
    EXPECT_NE(item, nullptr) << node;
    window.Tree()->setCurrentItem(item);
    const QModelIndex index = window.Tree()->currentIndex();
    // The caller owns the object mimeData returns, and the unique_ptr frees it.
    return std::unique_ptr<QMimeData>(window.Tree()->model()->mimeData({index}));
}

QPoint CentreOf(const TFormHW& window, int tableRow) {
    const HardwareGrid& grid = *window.Grid();
    // A point 10 pixels into column 2 (Comment), at the vertical centre of the grid row for the
    // slot.
    return QPoint(grid.columnViewportPosition(2) + 10,
                  grid.rowViewportPosition(tableRow - 1) + grid.rowHeight(tableRow - 1) / 2);
}

// Moves the drag over the row and drops it there; whether the move was accepted, and the drop's
// action when it was.
std::pair<bool, Qt::DropAction> DragAndDrop(const TFormHW& window, const char* node, int tableRow) {
    const std::unique_ptr<QMimeData> data = Dragged(window, node);
    const QPoint at = CentreOf(window, tableRow);
    QWidget* viewport = window.Grid()->viewport();
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(viewport, &enter);
    QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(viewport, &move);
    // A refused move ends the drag without a drop, as a real drag over a refusing row would.
    if (!move.isAccepted()) {
        return {false, Qt::IgnoreAction};
    }
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(viewport, &drop);
    return {drop.isAccepted(), drop.dropAction()};
}

class HardwareWindowTest : public ::testing::Test {
protected:
    QTreeWidgetItem* Node(const char* text) const { return FindNode(window, text); }
    std::pair<bool, Qt::DropAction> DragAndDrop(const char* node, int tableRow) const {
        return vexa::DragAndDrop(window, node, tableRow);
    }

    Row RowOf(int tableRow) const {
        Row row;
        for (int column = 0; column < 6; ++column) {
            row[static_cast<std::size_t>(column)] = hardware.Cell(column, tableRow);
        }
        return row;
    }

    TextGrid hardware = MakeHardwareTable();
    // The window is given the table declared just above it, and later drops and deletes change
    // that table.
    TFormHW window{hardware, VEXA_CATALOG_DIR};
};

TEST_F(HardwareWindowTest, ShowsTheModuleTreeAndTheTableUnderItsHeadings) {
    EXPECT_EQ(window.windowTitle(), "Hardware configurator");
    EXPECT_EQ(window.size(), QSize(887, 350));
    const QStringList groups = {"CPU", "DI", "DO", "AI", "AO"};
    ASSERT_EQ(window.Tree()->topLevelItemCount(), groups.size());
    for (int i = 0; i < groups.size(); ++i) {
        EXPECT_EQ(window.Tree()->topLevelItem(i)->text(0), groups[i]);
    }
    ASSERT_NE(Node("DI16-24V"), nullptr);
    EXPECT_EQ(Node("DI16-24V")->parent()->text(0), "DI");
    // QIcon has no equality, so icons are compared as rendered 24×24 images.
    const auto picture = [](const QIcon& icon) { return icon.pixmap(24, 24).toImage(); };
    EXPECT_EQ(picture(Node("CPU-51")->icon(0)), picture(ModulePicture(27)));
    EXPECT_EQ(picture(Node("AO2-10V")->icon(0)), picture(ModulePicture(31)));
    EXPECT_EQ(picture(Node("DI")->icon(0)), picture(ModulePicture(0)));

    const HardwareGrid& grid = *window.Grid();
    // Nine grid rows, one for each slot from 1 to 9.
    ASSERT_EQ(grid.model()->rowCount(), 9);
    const QStringList headings = {"ID", "Module", "Comment", "I area", "Q area", "Length"};
    for (int column = 0; column < 6; ++column) {
        EXPECT_EQ(grid.model()->headerData(column, Qt::Horizontal), headings[column]);
    }
    EXPECT_EQ(grid.columnWidth(2), 309);
    EXPECT_EQ(grid.rowHeight(0), 17);
}

// The group decides where a module may go; a refused drop leaves the table as it was.
TEST_F(HardwareWindowTest, OnlyTheRightGroupOnTheRightSlotIsAccepted) {
    const struct {
        const char* node;
        int row;
        bool accepted;
    } cases[] = {
        {"CPU-51", 1, true},    {"CPU-51", 2, false}, {"DI8-24V", 1, false},
        {"DI8-24V", 2, true},   {"AO4-10V", 9, true}, {"DI", 2, false}, // a group node
        {"DO8-24V", 10, false},                                         // below the last row
    };
    for (const auto& c : cases) {
        // The table is reset and redrawn for each case, so no case sees an earlier drop.
        hardware = MakeHardwareTable();
        window.ShowTable();
        const TextGrid before = hardware;
        const auto [accepted, action] = DragAndDrop(c.node, c.row);
        EXPECT_EQ(accepted, c.accepted) << c.node << " on " << c.row;
        if (c.accepted) {
            EXPECT_EQ(hardware.Cell(1, c.row), c.node);
            // A copy: the module stays in the tree.
            EXPECT_EQ(action, Qt::CopyAction);
            EXPECT_NE(Node(c.node), nullptr);
        } else {
            EXPECT_EQ(hardware, before) << c.node << " on " << c.row;
        }
    }
}

TEST_F(HardwareWindowTest, ADroppedModuleGetsTheAreaOfItsSlot) {
    ASSERT_TRUE(DragAndDrop("DI8-24V", 5).first);
    EXPECT_EQ(RowOf(5),
              (Row{"10", "DI8-24V", "8 digital inputs 24 V DC, sink/source", "6", "", "1"}));
    ASSERT_TRUE(DragAndDrop("AO4-10V", 3).first);
    EXPECT_EQ(RowOf(3), (Row{"70", "AO4-10V", "4 analogue outputs 0-10 V, 12 bit", "", "38", "8"}));
    // The grid shows what the table holds.
    EXPECT_EQ(window.Grid()->model()->index(2, 4).data().toString(), "38");

    // A new module replaces the old one's area.
    ASSERT_TRUE(DragAndDrop("DO8-RELAY", 5).first);
    EXPECT_EQ(RowOf(5), (Row{"40", "DO8-RELAY", "8 relay outputs 230 V AC, 2 A", "", "6", "1"}));
}

TEST_F(HardwareWindowTest, DeleteOrBackspaceEmptiesTheSelectedRow) {
    for (const Qt::Key key : {Qt::Key_Delete, Qt::Key_Backspace}) {
        // Each pass drops again onto the rows the previous key emptied.
        ASSERT_TRUE(DragAndDrop("DI8-24V", 2).first);
        ASSERT_TRUE(DragAndDrop("DO8-24V", 4).first);
        const Row kept = RowOf(2);
        HardwareGrid& grid = *window.Grid();
        // Grid row 3 is table row 4, the DO8-24V row.
        grid.setCurrentIndex(grid.model()->index(3, 1));
        QTest::keyClick(&grid, key);
        EXPECT_EQ(RowOf(4), Row{}) << key;
        EXPECT_EQ(RowOf(2), kept) << key;
        EXPECT_EQ(grid.model()->index(3, 1).data().toString(), "") << key;
        // Deleting never reaches the heading row.
        EXPECT_EQ(hardware.Cell(0, 0), "ID");
    }
}

// The controller skips a module whose area leaves the image: the drop says so at once, and the
// line stays until that slot or another changes.
TEST_F(HardwareWindowTest, AModuleDroppedBeyondTheImageIsToldUnderTheTable) {
    // Records each emitted warning, so the check below can see which drops raised one.
    QSignalSpy told(&window, &TFormHW::ModuleWarning);
    const struct {
        const char* node;
        int row;
        const char* line;
    } drops[] = {
        {"AI4-20MA", 9,
         "warning: module AI4-20MA in slot 9: I bytes 86-93 lie beyond the input image"},
        {"AI4-10V", 3, ""}, // bytes 38-45
        {"AO4-10V", 4,
         "warning: module AO4-10V in slot 4: Q bytes 46-53 lie beyond the output image"},
        {"AO2-20MA", 4, ""}, // bytes 46-49
        {"DO8-24V", 9, ""},
    };
    QStringList expectedTold;
    for (const auto& drop : drops) {
        ASSERT_TRUE(DragAndDrop(drop.node, drop.row).first) << drop.node;
        EXPECT_EQ(window.StatusLine(), drop.line) << drop.node << " on " << drop.row;
        // An empty expected line means the drop fits and no signal is expected.
        if (*drop.line != '\0') {
            expectedTold << drop.line;
        }
    }
    QStringList toldLines;
    for (const QList<QVariant>& signal : told) {
        toldLines << signal.front().toString();
    }
    // Only the warning drops emit a signal, in drop order; a fitting drop clears the line
    // silently.
    EXPECT_EQ(toldLines, expectedTold);

    ASSERT_TRUE(DragAndDrop("AO4-10V", 5).first);
    // AO4-10V in slot 5 warns; emptying that slot clears the line.
    EXPECT_FALSE(window.StatusLine().isEmpty());
    HardwareGrid& grid = *window.Grid();
    grid.setCurrentIndex(grid.model()->index(4, 1));
    QTest::keyClick(&grid, Qt::Key_Delete);
    EXPECT_EQ(window.StatusLine(), "");
}

// In the designer the line also reaches the output pane.
TEST(HardwareWindowInTheDesigner, AModuleDroppedBeyondTheImageIsToldInTheOutputPane) {
    TFormMain designer(VEXA_CATALOG_DIR);
    // The main window's own configurator; slot 6 gives a different byte range from slot 4.
    ASSERT_TRUE(DragAndDrop(designer.Tools().HardwareConfigurator(), "AO4-10V", 6).first);
    EXPECT_EQ(designer.Memo().toPlainText(),
              "warning: module AO4-10V in slot 6: Q bytes 62-69 lie beyond the output image");
}

TEST_F(HardwareWindowTest, ALongCommentWrapsAndMakesItsRowTaller) {
    HardwareGrid& grid = *window.Grid(); // table row 4 is the grid's row 3
    hardware.SetCell(2, 4,
                     "a comment long enough to need more than one line of the comment "
                     "column, and then a few more words after that to be quite sure");
    window.ShowTable();
    // The wrapped comment needs at least two lines of text height.
    EXPECT_GE(grid.rowHeight(3), 2 * QFontMetrics(grid.font()).height());
    // The neighbouring row keeps the default height.
    EXPECT_EQ(grid.rowHeight(2), 17);

    // Rows never shrink by themselves.
    const int tall = grid.rowHeight(3);
    hardware.SetCell(2, 4, "short");
    window.ShowTable();
    EXPECT_EQ(grid.rowHeight(3), tall);
}

// End to end: the modules dragged in are read and written around the free cycle of main.
TEST_F(HardwareWindowTest, DroppedModulesAreReadAndWrittenByTheGeneratedMainLoop) {
    ASSERT_TRUE(DragAndDrop("DI16-24V", 2).first);
    ASSERT_TRUE(DragAndDrop("DO8-24V", 3).first);
    ASSERT_TRUE(DragAndDrop("AI4-10V", 4).first);

    TatDiagram page;
    page.SetFCName("MAIN");
    // An empty MAIN page is enough, because the I/O calls come from the table alone.
    const ProgramSource source = GenerateProgram({&page}, hardware);
    ASSERT_TRUE(source.check.passed);
    const auto at = [&](const std::string& line) {
        // The index of the first matching line, or the end index when the line is missing.
        return std::ranges::find(source.lines, line) - source.lines.begin();
    };
    const auto end = static_cast<std::ptrdiff_t>(source.lines.size());
    const auto loop = at("\twhile(1)");
    const auto cycle = at(" \t\tFreeCycle();\t// Free cycle function");
    ASSERT_LT(loop, end);
    ASSERT_LT(cycle, end);
    // A missing line would sit at the end index and pass some of these comparisons, so the three
    // checks below confirm each line exists.
    EXPECT_LT(loop, at("\t\tIO_Read(2, 0, 2);"));
    EXPECT_LT(at("\t\tIO_Read(4, 46, 8);"), cycle);
    EXPECT_LT(cycle, at("\t\tIO_Write(3, 2, 1);"));
    EXPECT_LT(at("\t\tIO_Write(3, 2, 1);"), end);
    EXPECT_LT(at("\t\tIO_Read(2, 0, 2);"), end);
    EXPECT_LT(at("\t\tIO_Read(4, 46, 8);"), end);
}

} // namespace
} // namespace vexa
