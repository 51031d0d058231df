// What a new user does in the first minutes, each path once broken: nothing may crash the
// designer or show something other than the project.
#include "diagram_canvas.h"
#include "function_property_dialog.h"
#include "inplace_editor.h"
#include "library_tree_view.h"
#include "main_window.h"
#include "modal_answer.h"
#include "page_drawing.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>

#include <fstream>
#include <map>
#include <sstream>

namespace vexa {
namespace {

// The same compile-time catalog folder as in the other UI tests.
const std::filesystem::path kCatalog = VEXA_CATALOG_DIR;
// Example projects sit beside the catalog.
const std::filesystem::path kExamples = kCatalog.parent_path() / "examples";

// Unlike the canvas tests, this fixture starts with no function open.
class FirstHour : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(1400, 900);
        window.show();
        QApplication::setActiveWindow(&window);
    }

    // Ctrl+N with the focus on `focus`, the dialog answered with `name`.
    void NewFunctionByKeys(QWidget& focus, const QString& name) {
        test::AnswerNextModal<TFormPropertyPage>([name](TFormPropertyPage& page) {
            page.EditName()->setText(name);
            page.ButtonOK()->click();
        });
        // The answer is queued first; the shortcut is sent to whichever widget `focus` is, so it
        // must work from outside a canvas too.
        QTest::keyClick(&focus, Qt::Key_N, Qt::ControlModifier);
    }

    // Each tab page is a QScrollArea; qobject_cast gives null if a tab holds anything else.
    QScrollArea& ActiveTab() { return *qobject_cast<QScrollArea*>(window.Tabs().currentWidget()); }

    // A click where the user sees paper: the widget under that point of the visible area gets it.
    void ClickPaper(QPoint atViewport) {
        // childAt finds the widget really under the point, so a spot of visible paper the canvas
        // does not cover fails the assert instead of being clicked.
        QWidget* viewport = ActiveTab().viewport();
        QWidget* target = viewport->childAt(atViewport);
        ASSERT_EQ(target, window.Tabs().ActiveCanvas())
            << "no canvas under " << atViewport.x() << "," << atViewport.y();
        // The click is sent in the target's own coordinates, mapped from the viewport point.
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(viewport, atViewport));
    }

    TFormMain window{kCatalog};
};

TEST_F(FirstHour, NewFunctionWithTheFocusOnAPageKeepsThatPageAndItsCanvas) {
    NewFunctionByKeys(window.Memo(), "a");
    ASSERT_EQ(window.Tabs().count(), 1);
    // (800, 300) in the viewport of a 1400x900 window must fall on the canvas.
    ClickPaper({800, 300});
    // QPointer turns null when its canvas is deleted, which lets the test see whether a page was
    // destroyed.
    QPointer<DiagramCanvas> first = window.Tabs().ActiveCanvas();
    NewFunctionByKeys(*first, "b");
    ASSERT_EQ(window.Tabs().count(), 2);
    EXPECT_TRUE(first) << "the page of A is still open: its canvas stays";
    // The name typed as "b" appears in the tab as "B".
    EXPECT_EQ(window.Tabs().tabText(1), "B");

    // Ctrl+D on the canvas of the page it deletes: the key ends with that page.
    QPointer<DiagramCanvas> second = window.Tabs().ActiveCanvas();
    second->setFocus();
    test::AnswerNextModal<QMessageBox>(
        [](QMessageBox& box) { box.button(QMessageBox::Yes)->click(); });
    QTest::keyClick(second, Qt::Key_D, Qt::ControlModifier);
    ASSERT_EQ(window.Tabs().count(), 1);
    // Deletions postponed with deleteLater only happen when DeferredDelete events are sent, so the
    // second QPointer clears only after this call.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(second);
    EXPECT_TRUE(first);
}

// The whole visible paper takes clicks, whatever the zoom and the window's size.
TEST_F(FirstHour, EveryPointOfTheVisiblePaperPlacesABlock) {
    NewFunctionByKeys(window.Memo(), "a");
    auto& tree = *window.findChild<LibraryTreeView*>("TreeView1");
    const auto placeAtCorners = [&](const std::string& where) {
        // Pending events are processed so the resize or zoom has laid out the viewport before its
        // rectangle is read.
        QApplication::processEvents();
        const QRect paper = ActiveTab().viewport()->rect();
        // The points are 30 pixels inside the bottom-right corner, the centre, and 30 pixels
        // inside the top-left corner.
        for (const QPoint at : {paper.bottomRight() - QPoint(30, 30), paper.center(),
                                paper.topLeft() + QPoint(30, 30)}) {
            const std::size_t before = window.Tabs().ActiveDiagram()->BlockCount();
            emit tree.EntryClicked("bAND");
            ClickPaper(at);
            QTest::keyClick(window.Tabs().ActiveCanvas(), Qt::Key_Escape);
            EXPECT_EQ(window.Tabs().ActiveDiagram()->BlockCount(), before + 1) << where;
            // Each placement is undone, so every try starts from the same block count.
            window.Action("Undo")->trigger();
        }
    };
    for (const QSize size : {QSize(1400, 900), QSize(900, 600), QSize(1900, 1100)}) {
        window.resize(size);
        const std::string where =
            std::to_string(size.width()) + "x" + std::to_string(size.height());
        placeAtCorners(where);
        // The zoom steps -3, +8 and -5 add up to zero, so each window size starts at the same
        // zoom; the labels name zoom 40 and zoom 200 for the middle states.
        for (int i = 0; i < 3; ++i) {
            window.ToolButton("Zoom Out")->trigger();
        }
        placeAtCorners(where + " at zoom 40");
        for (int i = 0; i < 8; ++i) {
            window.ToolButton("Zoom In")->trigger();
        }
        placeAtCorners(where + " at zoom 200");
        for (int i = 0; i < 5; ++i) {
            window.ToolButton("Zoom Out")->trigger();
        }
    }
}

TEST_F(FirstHour, OpenShowsTheProjectsSymbolView) {
    test::TempFolder folder;
    std::filesystem::copy(kExamples / "traffic_light", folder.Path());
    const auto project = folder / "traffic_light.prg";
    std::stringstream text;
    text << std::ifstream(project, std::ios::binary).rdbuf();
    std::string lines = text.str();
    // The flag is rewritten in the copied project's bytes: 14 is the length of "SymbolSwitch=0".
    lines.replace(lines.find("SymbolSwitch=0"), 14, "SymbolSwitch=1");
    std::ofstream(project, std::ios::binary) << lines;

    // The file dialog's answer is queued before Open project shows the dialog.
    test::AnswerFileDialog(folder.Path(), "traffic_light.prg");
    window.Action("Open project")->trigger();
    ASSERT_EQ(window.CurrentProject().FileName(), project);
    EXPECT_TRUE(window.CurrentProject().SymbolSwitch());
    EXPECT_TRUE(window.Action("Simbol")->isChecked());
}

// A function made while the simulation runs joins the run: run look and the run's editing rules.
TEST_F(FirstHour, AFunctionMadeWhileRunningJoinsTheRun) {
    ASSERT_TRUE(window.Files().OpenProjectFile(kExamples / "traffic_light" / "traffic_light.prg"));
    window.Tabs().ActiveCanvas()->setFocus();
    // The blocks are copied before the run starts, so the new page has something to paste while
    // running.
    window.Action("Sellect All")->trigger();
    window.Action("Copy")->trigger();
    window.Action("Simulate")->trigger();
    ASSERT_TRUE(window.Session().Run().Running());
    test::AnswerNextModal<TFormPropertyPage>([](TFormPropertyPage& page) {
        page.EditName()->setText("late");
        page.ButtonOK()->click();
    });
    window.Action("New")->trigger();
    ASSERT_EQ(window.Tabs().ActiveDiagram()->FCName(), "LATE");
    window.Action("Paste")->trigger();
    TatDiagram& late = *window.Tabs().ActiveDiagram();
    ASSERT_GT(late.BlockCount(), 0U);
    // Run mode 1 must hold for the page and for every pasted block.
    EXPECT_EQ(late.RunMode(), 1);
    for (std::size_t i = 0; i < late.BlockCount(); ++i) {
        EXPECT_EQ(late.Block(i).RunMode, 1) << late.Block(i).Name;
    }
    // The second trigger stops the run started above.
    window.Action("Simulate")->trigger();
}

// A refused start shows where: the page, the block selected and scrolled into view, and the line
// the command-line tool prints; the message box keeps its text.
TEST_F(FirstHour, ARefusedStartShowsTheBlockItRefused) {
    test::TempFolder folder;
    std::filesystem::copy(kExamples / "traffic_light", folder.Path());
    std::stringstream text;
    text << std::ifstream(folder / "MAIN.pou", std::ios::binary).rdbuf();
    std::string pou = text.str();
    // 19 is the length of "StrAddress = 'Q0.0'"; the copy gets the address Q50.0 instead.
    pou.replace(pou.find("StrAddress = 'Q0.0'"), 19, "StrAddress = 'Q50.0'");
    std::ofstream(folder / "MAIN.pou", std::ios::binary) << pou;
    ASSERT_TRUE(window.Files().OpenProjectFile(folder / "traffic_light.prg"));
    // A small window and five zoom steps can push the refused block out of view, so the check
    // below tests the scrolling.
    window.resize(600, 450);
    for (int i = 0; i < 5; ++i) {
        window.ToolButton("Zoom In")->trigger();
    }
    QApplication::processEvents();
    QStringList shown;
    test::AnswerNextModal<QMessageBox>([&shown](QMessageBox& box) {
        shown << box.text();
        box.button(QMessageBox::Ok)->click();
    });
    window.Action("Simulate")->trigger();
    EXPECT_FALSE(window.Session().Run().Running());
    const char* message =
        "Discrete variable has an invalid interface. Example: I0.0 or Q3.5 or M20.7 etc.";
    EXPECT_EQ(shown, QStringList{message});
    EXPECT_TRUE(window.Memo().toPlainText().contains(QString(message) +
                                                     " (function MAIN, block MAIN_bOUT2)"))
        << window.Memo().toPlainText().toStdString();
    TatDiagram& page = *window.Tabs().ActiveDiagram();
    const TCustomDiagramBlock* refused = nullptr;
    for (std::size_t i = 0; i < page.BlockCount(); ++i) {
        // Only the refused block may be selected; the loop also records a pointer to it.
        EXPECT_EQ(page.Block(i).Selected, page.Block(i).Name == "MAIN_bOUT2") << page.Block(i).Name;
        refused = page.Block(i).Name == "MAIN_bOUT2" ? &page.Block(i) : refused;
    }
    ASSERT_NE(refused, nullptr);
    const Rect bounds = refused->Bounds();
    // The block's centre in page units is mapped to canvas pixels, then into the viewport, and
    // must fall inside the visible rectangle.
    const QPoint centre = window.Tabs().ActiveCanvas()->ToView(
        {(bounds.Left + bounds.Right) / 2, (bounds.Top + bounds.Bottom) / 2});
    QWidget* viewport = ActiveTab().viewport();
    EXPECT_TRUE(viewport->rect().contains(window.Tabs().ActiveCanvas()->mapTo(viewport, centre)));
    EXPECT_FALSE(window.Action("Simulate")->isChecked());
}

// An undo while running that brings a refused address back stops the run as a refused start
// does: its message, the block selected, Play no longer pressed.
TEST_F(FirstHour, AnUndoWhileRunningThatBringsBackARefusedAddressShowsTheBlock) {
    ASSERT_TRUE(window.Files().OpenProjectFile(kExamples / "traffic_light" / "traffic_light.prg"));
    DiagramCanvas& canvas = *window.Tabs().ActiveCanvas();
    // grab paints the canvas once, so blocks have sized themselves before their pixel rectangles
    // are measured.
    canvas.grab();
    TatDiagram& page = *window.Tabs().ActiveDiagram();
    const PixelRect r = BlockPixelRect(page.Block(0), page.Zoom);
    const QPoint middle = canvas.Origin() + QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    // Two edits, I60.0 then I0.0, so a single undo brings back I60.0 while the run is going.
    for (const char* address : {"I60.0", "I0.0"}) {
        QTest::mouseDClick(&canvas, Qt::LeftButton, {}, middle);
        ASSERT_TRUE(canvas.InPlace().Editing());
        canvas.InPlace().selectAll();
        QTest::keyClicks(&canvas.InPlace(), address);
        QTest::keyClick(&canvas.InPlace(), Qt::Key_Return);
    }
    window.Action("Simulate")->trigger();
    ASSERT_TRUE(window.Session().Run().Running());
    QStringList shown;
    test::AnswerNextModal<QMessageBox>([&shown](QMessageBox& box) {
        shown << box.text();
        box.button(QMessageBox::Ok)->click();
    });
    window.Action("Undo")->trigger();
    // QTRY_VERIFY keeps processing events and checking until the run stops or the check times out.
    QTRY_VERIFY(!window.Session().Run().Running());
    EXPECT_EQ(shown.size(), 1);
    TatDiagram& now = *window.Tabs().ActiveDiagram();
    for (std::size_t i = 0; i < now.BlockCount(); ++i) {
        // Only MAIN_bIN1 may be selected.
        EXPECT_EQ(now.Block(i).Selected, now.Block(i).Name == "MAIN_bIN1") << now.Block(i).Name;
    }
    EXPECT_FALSE(window.Action("Simulate")->isChecked());
}

// An in-place edit cancelled with Escape, or confirmed unchanged, leaves no undo step behind: the
// first Ctrl+Z then undoes the edit before it.
TEST_F(FirstHour, ACancelledOrUnchangedAddressEditLeavesNoUndoStep) {
    ASSERT_TRUE(window.Files().OpenProjectFile(kExamples / "traffic_light" / "traffic_light.prg"));
    DiagramCanvas& canvas = *window.Tabs().ActiveCanvas();
    canvas.grab();
    TatDiagram& page = *window.Tabs().ActiveDiagram();
    TCustomDiagramBlock& input = page.Block(0);
    ASSERT_EQ(input.ClassName(), "TbIN");
    const PixelRect r = BlockPixelRect(input, page.Zoom);
    const QPoint middle = canvas.Origin() + QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    auto& history = window.Tabs().ActiveEditor()->History();
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        // The history is cleared before each round, so any step the edit left behind would show in
        // CanUndo.
        history.Clear();
        QTest::mouseDClick(&canvas, Qt::LeftButton, {}, middle);
        ASSERT_TRUE(canvas.InPlace().Editing());
        if (key == Qt::Key_Escape) {
            // With Escape the typed Q7.7 is dropped; with Return nothing is typed, so the address
            // is confirmed unchanged.
            QTest::keyClicks(&canvas.InPlace(), "Q7.7");
        }
        QTest::keyClick(&canvas.InPlace(), key);
        EXPECT_FALSE(canvas.InPlace().Editing());
        EXPECT_FALSE(history.CanUndo()) << "after " << (key == Qt::Key_Escape ? "Escape" : "Enter");
    }
}

// Reads each file directly in the folder as raw bytes, keyed by file name; subfolders are not
// entered.
std::map<std::string, std::string> ProjectBytes(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::stringstream bytes;
        bytes << std::ifstream(entry.path(), std::ios::binary).rdbuf();
        files[entry.path().filename().string()] = bytes.str();
    }
    return files;
}

// The first line in which two saves differ, with its file; empty when they are the same.
std::string FirstDifference(const std::map<std::string, std::string>& was,
                            const std::map<std::string, std::string>& is) {
    // Only files present in `is` are compared line by line; files that exist only in `was` show up
    // in the size check at the end.
    for (const auto& [name, bytes] : is) {
        const auto old = was.find(name);
        if (old == was.end()) {
            return name + " is new";
        }
        std::istringstream a(old->second);
        std::istringstream b(bytes);
        std::string lineA;
        std::string lineB;
        // Line numbers start at 1, and both lines are cleared each round so a stream that has run
        // out compares as an empty line. For example, "x=1\ny=2" against "x=1\ny=3" gives "name:2:
        // 'y=2' became 'y=3'".
        for (int line = 1; std::getline(a, lineA) || std::getline(b, lineB); ++line) {
            std::getline(b, lineB);
            if (lineA != lineB) {
                return name + ":" + std::to_string(line) + ": '" + lineA + "' became '" + lineB +
                       "'";
            }
            lineA.clear();
            lineB.clear();
        }
    }
    // Equal sizes with no new names mean the same file set; otherwise a file of `was` is gone.
    return was.size() == is.size() ? "" : "a file went";
}

// A save writes the diagram, not the view: the same bytes at every zoom, after a simulation and
// when saved twice, as long as the diagram stayed the same.
TEST_F(FirstHour, SavingTheSameDiagramWritesTheSameBytes) {
    for (const char* example : {"traffic_light", "pid_loop", "tank"}) {
        test::TempFolder folder;
        std::filesystem::copy(kExamples / example, folder.Path());
        std::filesystem::path project;
        // If the example holds more than one .prg file, the last one listed is used.
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
            project = entry.path().extension() == ".prg" ? entry.path() : project;
        }
        ASSERT_TRUE(window.Files().OpenProjectFile(project));
        window.Tabs()
            .ActiveCanvas()
            ->grab(); // blocks size themselves to their texts as they are drawn
        const auto saveAndRead = [&] {
            window.Action("Save project")->trigger();
            return ProjectBytes(folder.Path());
        };
        // The first save is the baseline that every later save is compared with.
        const auto first = saveAndRead();
        EXPECT_EQ(FirstDifference(first, saveAndRead()), "") << example << " saved twice";
        for (int i = 0; i < 3; ++i) {
            // Three zoom steps, which the label calls zoom 160.
            window.ToolButton("Zoom In")->trigger();
        }
        window.Tabs().ActiveCanvas()->grab();
        EXPECT_EQ(FirstDifference(first, saveAndRead()), "") << example << " at zoom 160";
        // The run lasts 300 ms and is stopped before the next save.
        window.Action("Simulate")->trigger();
        QTest::qWait(300);
        window.Action("Simulate")->trigger();
        window.Tabs().ActiveCanvas()->grab();
        EXPECT_EQ(FirstDifference(first, saveAndRead()), "") << example << " after a simulation";
        // This run is left going during the save and is stopped by the last trigger.
        window.Action("Simulate")->trigger();
        QTest::qWait(300);
        EXPECT_EQ(FirstDifference(first, saveAndRead()), "") << example << " while simulating";
        window.Action("Simulate")->trigger();
    }
}

} // namespace
} // namespace vexa
