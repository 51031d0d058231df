/*
 * Drives a designer window through mouse, key and wheel events sent straight to the active canvas,
 * then checks the page model that results. The fixture opens one function called "main" in SetUp.
 * Helpers turn page points and pin indices into canvas pixels using BlockPixelRect, PinPixel and
 * the canvas Origin. Modal dialogs are answered ahead of time with test::AnswerNextModal, so each
 * answer must be registered before the action that opens the dialog. The tests cover placing
 * blocks, linking rules, dragging, context-menu edits, in-place editing with undo, redo and paste,
 * key and wheel shortcuts, and committing an open edit before save or new project.
 */
#include "address_blocks.h"
#include "diagram_canvas.h"
#include "diagram_context_menu.h"
#include "function_property_dialog.h"
#include "gates.h"
#include "inplace_editor.h"
#include "library_tree_view.h"
#include "main_window.h"
#include "modal_answer.h"
#include "page_drawing.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QWheelEvent>

#include <fstream>
#include <sstream>

namespace vexa {
namespace {

// VEXA_CATALOG_DIR is a build-time definition; every TFormMain in this file is built from that
// block catalog.
const std::filesystem::path kCatalog = VEXA_CATALOG_DIR;

// A designer with one empty function, its canvas on screen, driven by real mouse events.
class CanvasTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The function is added before the window is shown, so Canvas() and Page() always find an
        // active tab; every test starts from this single empty page.
        AddFunction("main");
        window.resize(1200, 800);
        window.show();
        QApplication::setActiveWindow(&window);
    }

    void AddFunction(const QString& name) {
        // The answer is registered before the trigger because the property dialog is modal: it
        // sets the name and clicks OK from inside the dialog's own event loop.
        test::AnswerNextModal<TFormPropertyPage>([name](TFormPropertyPage& page) {
            page.EditName()->setText(name);
            page.ButtonOK()->click();
        });
        // The New action blocks until the queued answer has closed the dialog, so the new tab
        // exists when this returns.
        window.Action("New")->trigger();
    }

    // Both look up the active tab on every call, so after AddFunction switches tabs they refer to
    // the new page, as the paste test relies on.
    DiagramCanvas& Canvas() { return *window.Tabs().ActiveCanvas(); }
    TatDiagram& Page() { return *window.Tabs().ActiveDiagram(); }

    void Send(QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::NoButton,
              Qt::MouseButtons held = Qt::NoButton) {
        // The global position comes from the canvas's own mapping, and sendEvent delivers the
        // event synchronously, so its effect on the page can be checked as soon as this returns.
        QMouseEvent event(type, at, Canvas().mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(&Canvas(), &event);
    }
    void Click(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        // The press reports the button as held and the release reports nothing held, matching Qt's
        // button state after each event.
        Send(QEvent::MouseButtonPress, at, button, button);
        Send(QEvent::MouseButtonRelease, at, button, Qt::NoButton);
    }

    // Chooses the entry in the library tree and places one block at the page point.
    TCustomDiagramBlock& Place(const QString& entry, Point at) {
        // The tree is found by its object name; emitting EntryClicked chooses the block kind, the
        // click places it at the page point mapped through ToView, and Escape follows before the
        // next step.
        auto& tree = *window.findChild<LibraryTreeView*>("TreeView1");
        emit tree.EntryClicked(entry);
        Click(Canvas().ToView(at));
        QTest::keyClick(&Canvas(), Qt::Key_Escape);
        // This assumes placement appends the new block last, so Place calls must run in the order
        // the tests expect.
        return Page().Block(Page().BlockCount() - 1);
    }

    QPoint PinAt(TCustomDiagramBlock& block, int pin) {
        // The pin must be a valid index for the block. Its pixel position is taken from the
        // block's rectangle at the page's current zoom and shifted by Origin into canvas widget
        // coordinates.
        const PixelPoint p = PinPixel(block.Pins()[static_cast<std::size_t>(pin)],
                                      BlockPixelRect(block, Page().Zoom));
        return Canvas().Origin() + QPoint(p.x, p.y);
    }
    QPoint Middle(TCustomDiagramBlock& block) {
        // Uses an integer midpoint: a rectangle from left 40 to right 121 gives x 80.
        const PixelRect r = BlockPixelRect(block, Page().Zoom);
        return Canvas().Origin() + QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // Returns the index of the first pin whose direction matches `output`, or -1 when the block
    // has no such pin.
    static int FirstPin(TCustomDiagramBlock& block, bool output) {
        for (std::size_t i = 0; i < block.Pins().size(); ++i) {
            if (block.Pins()[i].IsOutput() == output) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    // How the pin under the pointer looked just before the release.
    enum class Verdict { NoPin, Accepted, Refused };

    // Hovers the pin with nothing selected (link mode), presses, drags and releases on the
    // target.
    Verdict DrawLink(QPoint from, QPoint to) {
        // (5, 5) is taken to be empty paper; clicking there clears any selection left by an
        // earlier placement or link.
        Click(QPoint(5, 5)); // nothing selected
        Send(QEvent::MouseMove, from);
        EXPECT_EQ(Page().InsertType(), InsertMode::Link) << "hovering a pin starts link mode";
        Send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        Send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        // The verdict is read while the button is still down, since the release ends link mode. A
        // current tool that is not a LinkTool casts to null and counts as NoPin.
        const auto* tool = dynamic_cast<const LinkTool*>(Canvas().Tool());
        const Verdict verdict = tool == nullptr || !tool->Target() ? Verdict::NoPin
                                : tool->Accepted()                 ? Verdict::Accepted
                                                                   : Verdict::Refused;
        Send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        EXPECT_EQ(Page().InsertType(), InsertMode::None) << "the release ends link mode";
        return verdict;
    }

    // Follows a slash-separated path such as "AND_OR/Add": it finds "AND_OR" in the context menu,
    // descends into its submenu, then returns "Add". It returns nullptr when the last name is not
    // found.
    QAction* MenuItem(const QString& path) {
        QMenu* menu = &window.ContextMenu();
        const QStringList parts = path.split('/');
        for (int i = 0; i < parts.size(); ++i) {
            for (QAction* action : menu->actions()) {
                if (action->text() == parts[i]) {
                    if (i + 1 == parts.size()) {
                        return action;
                    }
                    menu = action->menu();
                    break;
                }
            }
        }
        return nullptr;
    }

    // A fixture member, so each test gets a fresh window.
    TFormMain window{kCatalog};
};

TEST_F(CanvasTest, PlaceBlocksDrawLinksAndTheRulesRefuseWhatTheyMust) {
    // The blocks are spaced 130 page units apart on two rows. The integer output block is the
    // target for the type check.
    TCustomDiagramBlock& in = Place("bIN", {20, 20});
    TCustomDiagramBlock& gate = Place("bAND", {150, 20});
    TCustomDiagramBlock& out = Place("bOUT", {300, 20});
    TCustomDiagramBlock& other = Place("bIN", {20, 150});
    TCustomDiagramBlock& integer = Place("iOUT", {300, 150});
    ASSERT_EQ(Page().BlockCount(), 5U);
    EXPECT_EQ(gate.ClassName(), "TbAND");
    EXPECT_EQ(gate.DControlID, "TbAND");

    // The tests treat gate pin 1 as an input and pin 0 as its output; this first link occupies pin
    // 1.
    EXPECT_EQ(DrawLink(PinAt(in, FirstPin(in, true)), PinAt(gate, 1)), Verdict::Accepted);
    EXPECT_EQ(DrawLink(PinAt(gate, 0), PinAt(out, FirstPin(out, false))), Verdict::Accepted);
    ASSERT_EQ(Page().LinkCount(), 2U);

    // The refusal is seen by the LinkTool during the drag, before the button is released.
    EXPECT_EQ(
        DrawLink(PinAt(other, FirstPin(other, true)), PinAt(integer, FirstPin(integer, false))),
        Verdict::Refused)
        << "a boolean to an integer is refused while dragging";
    // Gate pin 1 already holds the link made above, so a second source is refused.
    EXPECT_EQ(DrawLink(PinAt(other, FirstPin(other, true)), PinAt(gate, 1)), Verdict::Refused)
        << "an input takes one link";
    EXPECT_EQ(Page().LinkCount(), 2U) << "refused links leave nothing";

    // Moving a block drags its links along.
    const Point before = {in.Bounds().Left, in.Bounds().Top};
    // Clicking the block first selects it, so the press that follows drags the block instead of
    // starting a link from a pin.
    Click(Middle(in));
    const QPoint start = Middle(in);
    Send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    Send(QEvent::MouseMove, start + QPoint(0, 60), Qt::NoButton, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, start + QPoint(0, 60), Qt::LeftButton);
    EXPECT_EQ(in.Bounds().Left, before.X);
    EXPECT_EQ(in.Bounds().Top, before.Y + 60);
    // The first point of link 0 must follow the output pin: its y in canvas pixels minus the
    // origin gives the page-relative y, widened to double for the comparison.
    EXPECT_EQ(Page().Link(0).Path().front().Y, PinAt(in, 0).y() - Canvas().Origin().y() + 0.0);
}

TEST_F(CanvasTest, ContextMenuSwitchesEnAndChangesTheGatesInputs) {
    TCustomDiagramBlock& in = Place("bIN", {20, 20});
    auto& gate = static_cast<TGate&>(Place("bAND", {150, 20}));
    TCustomDiagramBlock& negate = Place("bNOT", {300, 20});

    // The right click goes through Click, so the menu may appear only after events are processed;
    // qWaitFor polls for up to two seconds.
    Click(Middle(gate), Qt::RightButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.ContextMenu().isVisible(); }, 2000));
    EXPECT_TRUE(MenuItem("AND_OR")->isEnabled());
    EXPECT_FALSE(MenuItem("Timer")->isEnabled());
    // The menu is closed before its actions are triggered; the actions stay reachable through
    // MenuItem afterwards.
    window.ContextMenu().close();
    MenuItem("AND_OR/Add")->trigger();
    EXPECT_EQ(gate.Num(), 3);
    MenuItem("AND_OR/Remove")->trigger();
    // Two removals from three inputs leave two, not one, which shows the gate's lower bound.
    MenuItem("AND_OR/Remove")->trigger();
    EXPECT_EQ(gate.Num(), 2) << "a gate keeps two inputs";

    // The pin count is saved so the EN toggle can be checked to add exactly two pins.
    const std::size_t pins = negate.Pins().size();
    Click(Middle(negate));
    MenuItem("EN")->trigger();
    ASSERT_TRUE(negate.EN());
    ASSERT_EQ(negate.Pins().size(), pins + 2);
    int enPin = -1;
    // Searches by anchor name; if several pins match, the last one wins.
    for (std::size_t i = 0; i < negate.Pins().size(); ++i) {
        if (negate.Pins()[i].AnchorName == "EN") {
            enPin = static_cast<int>(i);
        }
    }
    ASSERT_GE(enPin, 0);
    ASSERT_EQ(DrawLink(PinAt(in, FirstPin(in, true)), PinAt(negate, enPin)), Verdict::Accepted);
    ASSERT_EQ(Page().LinkCount(), 1U);
    // The block is selected again before EN is turned off, because the earlier DrawLink click at
    // (5, 5) cleared the selection.
    Click(Middle(negate));
    MenuItem("EN")->trigger();
    EXPECT_FALSE(negate.EN());
    EXPECT_EQ(Page().LinkCount(), 0U) << "the link on the EN pin goes with the pin";
}

TEST_F(CanvasTest, InPlaceEditorUndoRedoAndPasteOntoAnotherPage) {
    auto& in = static_cast<TAddressBlock&>(Place("bIN", {20, 20}));
    Place("bOUT", {200, 20});
    // A double-click on the block's middle opens the in-place address editor.
    QTest::mouseDClick(&Canvas(), Qt::LeftButton, {}, Middle(in));
    InPlaceEditor& editor = Canvas().InPlace();
    ASSERT_TRUE(editor.isVisible());
    // Selecting all first means the typed text replaces the old address.
    editor.selectAll();
    QTest::keyClicks(&editor, "i0.0");
    QTest::keyClick(&editor, Qt::Key_Return);
    EXPECT_FALSE(editor.isVisible());
    // Lowercase "i0.0" is stored uppercased as "I0.0".
    EXPECT_EQ(in.StrAddress, "I0.0");

    // Undo back to an empty page, then redo everything.
    for (int step = 0; step < 10 && Page().BlockCount() > 0; ++step) {
        window.Action("Undo")->trigger();
    }
    ASSERT_EQ(Page().BlockCount(), 0U);
    for (int step = 0; step < 3; ++step) { // two placements and the edit
        window.Action("Redo")->trigger();
    }
    ASSERT_EQ(Page().BlockCount(), 2U);
    EXPECT_EQ(dynamic_cast<TAddressBlock&>(Page().Block(0)).StrAddress, "I0.0");

    // The action is looked up by its exact text, spelling included.
    window.Action("Sellect All")->trigger();
    window.Action("Copy")->trigger();
    // The name is kept so the pasted copy can be shown to get a different one.
    const std::string firstName = Page().Block(0).Name;
    // AddFunction makes the new page active at tab index 1, so Page() now refers to it.
    AddFunction("second");
    ASSERT_EQ(window.Tabs().currentIndex(), 1);
    window.Action("Paste")->trigger();
    ASSERT_EQ(Page().BlockCount(), 2U);
    EXPECT_NE(Page().Block(0).Name, firstName);
    EXPECT_EQ(dynamic_cast<TAddressBlock&>(Page().Block(0)).StrAddress, "I0.0");
}

TEST_F(CanvasTest, KeyCAllowsOneLinkAndCtrlWheelZooms) {
    Place("bIN", {20, 20});
    // Clears the selection so key C applies to an empty selection.
    Click(QPoint(5, 5));
    QTest::keyClick(&Canvas(), Qt::Key_C);
    EXPECT_EQ(Page().InsertType(), InsertMode::Link);
    // (400, 300) is empty paper; the release of this click ends the one-link mode.
    Click(QPoint(400, 300));
    EXPECT_EQ(Page().InsertType(), InsertMode::None) << "the next release ends it";
    QTest::keyClick(&Canvas(), Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(Page().InsertType(), InsertMode::None) << "modifiers must match exactly";

    const QPoint at(100, 100);
    // One wheel notch is 120 in angleDelta; with Ctrl held it changes the zoom instead of
    // scrolling and takes Zoom to 120.
    QWheelEvent wheel(at, Canvas().mapToGlobal(at), {}, {0, 120}, Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&Canvas(), &wheel);
    EXPECT_EQ(Page().Zoom, 120);
}

// An edit still open when a command reads or replaces the pages is finished first, so a save
// keeps what was typed and a new project never writes into freed blocks.
TEST_F(CanvasTest, OpenEditIsFinishedBeforeSaveAndNewProject) {
    // The temporary folder is the Save As target; its files are read back below.
    test::TempFolder folder;
    auto& in = static_cast<TAddressBlock&>(Place("bIN", {20, 20}));
    QTest::mouseDClick(&Canvas(), Qt::LeftButton, {}, Middle(in));
    InPlaceEditor& editor = Canvas().InPlace();
    ASSERT_TRUE(editor.isVisible());
    // setText without Return leaves the edit open, so the save itself must commit it.
    editor.setText("M3.1");
    // The file dialog is answered before Save As is triggered. "fileNameEdit" is the object name
    // of the line edit in Qt's own file dialog.
    test::AnswerNextModal<QFileDialog>([&](QFileDialog& dialog) {
        dialog.setDirectory(QString::fromStdString(folder.Path().string()));
        dialog.findChild<QLineEdit*>("fileNameEdit")->setText("typed");
        static_cast<QDialog&>(dialog).accept();
    });
    window.Action("Save As...")->trigger();
    std::ostringstream saved;
    // The function "main" is written as MAIN.pou, so the typed address must appear in that file.
    saved << std::ifstream(folder / "MAIN.pou").rdbuf();
    EXPECT_NE(saved.str().find("M3.1"), std::string::npos) << saved.str();

    QTest::mouseDClick(&Canvas(), Qt::LeftButton, {}, Middle(in));
    ASSERT_TRUE(Canvas().InPlace().isVisible());
    QStringList shown;
    // The unsaved-changes question is answered No, so New project discards the work without saving
    // it.
    test::AnswerNextModal<QMessageBox>([&](QMessageBox& box) {
        shown << box.text();
        box.button(QMessageBox::No)->click();
    });
    window.Action("New project")->trigger();
    // With the edit finished first, the new project ends with no tabs open.
    EXPECT_EQ(window.Tabs().count(), 0);
}

} // namespace
} // namespace vexa
