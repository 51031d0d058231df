/*
 * Tests the symbol grid widget over a fresh symbol table, process image and simulation run. It
 * covers the layout and headings, type detection when an Address cell is left, which columns take
 * typed text, how refreshed values and their colours show, the Modify commands that write rows
 * into memory, and the right-press menu. The fixture shows the grid and a line edit together in
 * one active window, so editors can open and lose focus as they do on screen. Table rows count
 * from 1 below the heading row while model rows count from 0, and Cell converts between them.
 */
#include "fault.h"
#include "symbol_grid.h"
#include "symbol_values.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <filesystem>

namespace vexa {
namespace {

// The grid on screen over a fresh table and memory, with a line edit to move the focus to.
class SymbolGridTest : public ::testing::Test {
protected:
    // Waiting until the window is active lets the cell editors take the keyboard focus that Type
    // and the focus moves rely on.
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(grid);
        layout->addWidget(elsewhere);
        window.resize(700, 300);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // The grid's cell of a table cell (table rows count from 1, below the headings).
    QModelIndex Cell(int column, int row) const { return grid->model()->index(row - 1, column); }
    QString Shown(int column, int row) const { return Cell(column, row).data().toString(); }

    // Writes straight into the table; the tests call ShowTable afterwards so that the grid shows
    // the change.
    void SetRow(int row, const char* address, const char* type, const char* modify = "") {
        symbols.SetCell(SymbolColumn::Address, row, address);
        symbols.SetCell(SymbolColumn::Type, row, type);
        symbols.SetCell(SymbolColumn::Modify, row, modify);
    }

    // Enter presses Return in the editor, while Focus moves the focus to the line edit.
    enum class Leave { Enter, Focus };
    // Types into the cell's own editor and leaves it by Enter or by moving the focus.
    void Type(int column, int row, const QString& text, Leave leave) {
        const QModelIndex cell = Cell(column, row);
        grid->setCurrentIndex(cell);
        grid->edit(cell);
        // A null result means no editor opened on that cell.
        QWidget* editor = grid->indexWidget(cell);
        ASSERT_NE(editor, nullptr) << "no editor on " << column << "," << row;
        QTest::keyClicks(editor, text);
        if (leave == Leave::Enter) {
            QTest::keyClick(editor, Qt::Key_Return);
        } else {
            elsewhere->setFocus();
        }
        // Enter closes the editor on the next turn of the event loop.
        EXPECT_TRUE(QTest::qWaitFor([&] { return grid->indexWidget(cell) == nullptr; }, 1000))
            << "the editor stays open";
    }

    // Presses the right button at the cell's centre in viewport coordinates, without releasing it.
    void RightPress(int column, int row) {
        const QRect rect = grid->visualRect(Cell(column, row));
        QTest::mousePress(grid->viewport(), Qt::RightButton, {}, rect.center());
    }

    TextGrid symbols = MakeSymbolTable();
    ProcessImage memory;
    VirtualClock clock;
    SimulationRun run{memory, clock};
    // Members are destroyed in reverse order, so the window, which owns the grid as its Qt child,
    // is deleted before the run, memory and table that the grid refers to.
    QWidget window;
    SymbolGrid* grid = new SymbolGrid(symbols, run, &window);
    QLineEdit* elsewhere = new QLineEdit(&window);
};

TEST_F(SymbolGridTest, ShowsTheTableBelowItsHeadingsAtItsStartSizes) {
    // The 299 model rows are table rows 1 to 299, because table row 0 holds the headings.
    EXPECT_EQ(grid->model()->rowCount(), 299);
    EXPECT_EQ(grid->model()->columnCount(), 6);
    // These are the start widths of the six columns in pixels, in table order.
    const int widths[] = {122, 124, 88, 66, 123, 124};
    for (int column = 0; column < 6; ++column) {
        EXPECT_EQ(grid->model()->headerData(column, Qt::Horizontal).toString().toStdString(),
                  symbols.Cell(column, 0));
        EXPECT_EQ(grid->columnWidth(column), widths[column]);
    }
    EXPECT_EQ(grid->rowHeight(0), 16);
    EXPECT_EQ(grid->horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);

    // The last table row maps to model row 298, which shows that the grid reaches the end of the
    // table.
    SetRow(299, "MW10", "INT", "5");
    grid->ShowTable();
    EXPECT_EQ(Shown(SymbolColumn::Address, 299), "MW10");
    EXPECT_EQ(Shown(SymbolColumn::Modify, 299), "5");
}

// Leaving an Address cell gives its row the first kind the address reads as; an address valid
// for none leaves the Type and repaints the diagrams.
TEST_F(SymbolGridTest, LeavingAnAddressCellDetectsItsType) {
    struct Case {
        const char* typed;
        Leave leave;
        const char* type;
        bool repaint;
    };
    // Each row is primed with WORD so that a detected type shows as a change. The text 1 reads as
    // a bit first and gets BOOL, while text that is no address keeps WORD and emits one repaint
    // request.
    const Case cases[] = {
        {"I0.0", Leave::Enter, "BOOL", false},   {"MW10", Leave::Focus, "INT", false},
        {"MD4", Leave::Enter, "INT", false},     {"1", Leave::Focus, "BOOL", false},
        {"garbage", Leave::Enter, "WORD", true}, {"MD4x", Leave::Focus, "WORD", true},
    };
    int row = 1;
    for (const Case& entry : cases) {
        symbols.SetCell(SymbolColumn::Type, row, "WORD");
        grid->ShowTable();
        QSignalSpy repaint(grid, &SymbolGrid::DiagramsNeedRepaint);
        Type(SymbolColumn::Address, row, entry.typed, entry.leave);
        EXPECT_EQ(symbols.Cell(SymbolColumn::Address, row), entry.typed);
        EXPECT_EQ(symbols.Cell(SymbolColumn::Type, row), entry.type) << entry.typed;
        EXPECT_EQ(Shown(SymbolColumn::Type, row).toStdString(), entry.type) << entry.typed;
        EXPECT_EQ(repaint.count(), entry.repaint ? 1 : 0) << entry.typed;
        ++row;
    }
}

TEST_F(SymbolGridTest, LeavingACellWithoutTypingStillDetects) {
    // QB7 is put in without typing, and leaving the opened editor by focus alone still detects
    // INT.
    symbols.SetCell(SymbolColumn::Address, 3, "QB7");
    grid->ShowTable();
    const QModelIndex cell = Cell(SymbolColumn::Address, 3);
    grid->setCurrentIndex(cell);
    grid->edit(cell);
    ASSERT_NE(grid->indexWidget(cell), nullptr);
    elsewhere->setFocus();
    EXPECT_EQ(symbols.Cell(SymbolColumn::Type, 3), "INT");

    QSignalSpy repaint(grid, &SymbolGrid::DiagramsNeedRepaint);
    // An untouched Symbol cell left by Return still asks once for the diagrams to be repainted.
    grid->setCurrentIndex(Cell(SymbolColumn::Symbol, 3));
    grid->edit(Cell(SymbolColumn::Symbol, 3));
    QTest::keyClick(grid->indexWidget(Cell(SymbolColumn::Symbol, 3)), Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return repaint.count() == 1; }, 1000));
}

// Other columns take their text into the table as typed and ask for a repaint; Value takes none.
TEST_F(SymbolGridTest, TypedTextLandsInTheTableButNotInValue) {
    // Each of the three edits below asks for one repaint.
    QSignalSpy repaint(grid, &SymbolGrid::DiagramsNeedRepaint);
    Type(SymbolColumn::Symbol, 2, "Motor_On", Leave::Enter);
    Type(SymbolColumn::Comment, 2, "conveyor", Leave::Focus);
    Type(SymbolColumn::Modify, 2, "12", Leave::Enter);
    EXPECT_EQ(symbols.Cell(SymbolColumn::Symbol, 2), "Motor_On");
    EXPECT_EQ(symbols.Cell(SymbolColumn::Comment, 2), "conveyor");
    EXPECT_EQ(symbols.Cell(SymbolColumn::Modify, 2), "12");
    EXPECT_EQ(repaint.count(), 3);

    // The Value cell opens no editor through edit(), through typing or through F2, and the table's
    // Value cell stays empty.
    const QModelIndex value = Cell(SymbolColumn::Value, 2);
    grid->setCurrentIndex(value);
    grid->setFocus();
    grid->edit(value);
    EXPECT_EQ(grid->indexWidget(value), nullptr);
    QTest::keyClicks(grid, "7");
    QTest::keyClick(grid, Qt::Key_F2);
    EXPECT_EQ(grid->indexWidget(value), nullptr);
    EXPECT_EQ(symbols.Cell(SymbolColumn::Value, 2), "");
}

// The refreshed values show with a lime "True"; a refresh without changes touches no cell.
TEST_F(SymbolGridTest, ShowValuesShowsTheRefreshedValues) {
    memory.WriteBit("M0.1", true);
    memory.WriteInteger("IB3", 200);
    SetRow(1, "M0.1", "BOOL");
    SetRow(2, "IB3", "WORD");
    // The same byte of 200 reads as 200 when typed WORD, but as a signed INT it reads 200 - 256 =
    // -56; row 4 has no type and shows ERROR.
    SetRow(3, "IB3", "INT");
    SetRow(4, "MW0", "");
    symbols.SetCell(SymbolColumn::Symbol, 1, "Lamp");
    symbols.SetCell(SymbolColumn::Comment, 1, "hall light");
    grid->ShowTable();
    RefreshSymbolValues(symbols, memory);
    grid->ShowValues();
    EXPECT_EQ(Shown(SymbolColumn::Value, 1), "True");
    EXPECT_EQ(Shown(SymbolColumn::Value, 2), "200");
    EXPECT_EQ(Shown(SymbolColumn::Value, 3), "-56");
    EXPECT_EQ(Shown(SymbolColumn::Value, 4), "ERROR");

    // Clearing the selection and the current cell keeps highlight colours out of the grab.
    grid->clearSelection();
    grid->setCurrentIndex({});
    const QImage image = grid->grab().toImage();
    image.save(QString::fromStdString(
        (std::filesystem::temp_directory_path() / "vexa-symbol-grid.png").string()));
    const auto background = [&](int column, int row) {
        const QRect rect = grid->visualRect(Cell(column, row));
        // Samples a point 4 pixels in from the cell's right edge and 8 pixels down from its top.
        // The point is mapped from viewport to grid coordinates because the grab includes the
        // headers.
        const QPoint inside = grid->viewport()->mapTo(grid, rect.topRight() + QPoint(-4, 8));
        return image.pixelColor(inside);
    };
    // The Value cell of a true bit is lime, while other values and other columns stay white.
    EXPECT_EQ(background(SymbolColumn::Value, 1), QColor(0, 255, 0));
    EXPECT_EQ(background(SymbolColumn::Value, 2), QColor(Qt::white));
    EXPECT_EQ(background(SymbolColumn::Symbol, 1), QColor(Qt::white));

    // A refresh with no change emits no dataChanged; one flipped bit emits a single signal whose
    // top-left and bottom-right are both that bit's Value cell.
    QSignalSpy changed(grid->model(), &QAbstractItemModel::dataChanged);
    RefreshSymbolValues(symbols, memory);
    grid->ShowValues();
    EXPECT_EQ(changed.count(), 0);
    memory.WriteBit("M0.1", false);
    RefreshSymbolValues(symbols, memory);
    grid->ShowValues();
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].value<QModelIndex>(), Cell(SymbolColumn::Value, 1));
    EXPECT_EQ(changed[0][1].value<QModelIndex>(), Cell(SymbolColumn::Value, 1));
    EXPECT_EQ(Shown(SymbolColumn::Value, 1), "False");
}

TEST_F(SymbolGridTest, ModifyWritesTheRowsModifyTexts) {
    memory.WriteBit("M0.1", true);
    memory.WriteBit("M0.2", true);
    SetRow(1, "M0.0", "BOOL", "1");
    SetRow(2, "M0.1", "BOOL", "0");
    // An empty modify text writes nothing, so M0.2 stays true.
    SetRow(3, "M0.2", "BOOL", "");
    SetRow(5, "MW10", "INT", "-5");
    grid->ShowTable();
    QSignalSpy written(grid, &SymbolGrid::ValuesWritten);
    grid->ModifyAllAction()->trigger();
    EXPECT_TRUE(memory.ReadBit("M0.0").value);
    EXPECT_FALSE(memory.ReadBit("M0.1").value);
    EXPECT_TRUE(memory.ReadBit("M0.2").value);
    EXPECT_EQ(memory.ReadSigned("MW10").value, -5);
    // ValuesWritten fires once per command, not once per row.
    EXPECT_EQ(written.count(), 1);

    // Modify Selected writes only the current row, 5, so row 1's new 0 is not written.
    symbols.SetCell(SymbolColumn::Modify, 1, "0");
    symbols.SetCell(SymbolColumn::Modify, 5, "9");
    grid->setCurrentIndex(Cell(SymbolColumn::Comment, 5));
    grid->ModifySelectedAction()->trigger();
    EXPECT_EQ(memory.ReadSigned("MW10").value, 9);
    EXPECT_TRUE(memory.ReadBit("M0.0").value) << "another row was written";
    EXPECT_EQ(written.count(), 2);
}

// The error goes out of the command to the application's handler; later rows stay unwritten.
TEST_F(SymbolGridTest, ModifyTextThatDoesNotConvertStopsTheWrites) {
    SetRow(1, "MW0", "INT", "7");
    SetRow(2, "MW2", "INT", "abc");
    SetRow(3, "MW4", "INT", "9");
    grid->ShowTable();
    // The Fault raised by the text of row 2 passes out of ModifyAll; row 1 was already written,
    // and row 3 is not written.
    EXPECT_THROW(grid->ModifyAll(), Fault);
    EXPECT_EQ(memory.ReadSigned("MW0").value, 7);
    EXPECT_EQ(memory.ReadSigned("MW4").value, 0);
}

// A right press makes its cell current; only on a Modify cell does it open the menu.
TEST_F(SymbolGridTest, RightPressOnModifyOpensTheMenu) {
    struct Case {
        int column;
        int row;
        bool menu;
    };
    // The Modify cell opens the menu, and the Symbol and Value cells do not.
    const Case cases[] = {
        {SymbolColumn::Modify, 4, true},
        {SymbolColumn::Symbol, 6, false},
        {SymbolColumn::Value, 2, false},
    };
    for (const Case& entry : cases) {
        RightPress(entry.column, entry.row);
        EXPECT_EQ(grid->currentIndex(), Cell(entry.column, entry.row));
        if (entry.menu) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return grid->PopupMenuSymbol().isVisible(); }));
            grid->PopupMenuSymbol().close();
        } else {
            // The short wait gives a menu time to appear before the check that none did.
            QTest::qWait(50);
            EXPECT_FALSE(grid->PopupMenuSymbol().isVisible()) << entry.column;
        }
    }
    // A left click on a Modify cell opens no menu either.
    const QRect modify = grid->visualRect(Cell(SymbolColumn::Modify, 7));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, modify.center());
    QTest::qWait(50);
    EXPECT_FALSE(grid->PopupMenuSymbol().isVisible()) << "a left click";
}

} // namespace
} // namespace vexa
