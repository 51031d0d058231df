/*
 * Drives the main window with Qt test events the way a user would. Each gesture turns the four
 * numbers of a step into a choice among what is on screen now: the n-th library entry, a point of
 * the visible viewport, or a pin. It then sends presses, moves, releases and keys to the widget
 * under the pointer or the one with the focus. The constructor expands the library tree once and
 * keeps its leaf items for PlaceBlock. Widgets pressed on are held in QPointer, so a gesture stops
 * sending events if its target is deleted partway through.
 */
#include "monkey_hands.h"

#include "address_blocks.h"
#include "diagram_canvas.h"
#include "diagram_context_menu.h"
#include "inplace_editor.h"
#include "library_tree_view.h"
#include "main_window.h"
#include "osc_pen.h"
#include "page_drawing.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidgetItem>

#include <algorithm>

namespace vexa::test {

namespace {

// Address blocks and pens are the kinds EditInPlace picks from.
bool HasInPlaceEditor(TCustomDiagramBlock& block) {
    return dynamic_cast<TAddressBlock*>(&block) != nullptr ||
           dynamic_cast<TOscPen*>(&block) != nullptr;
}

// The items of a menu and its submenus that a click would run.
void EnabledItems(QMenu& menu, std::vector<QAction*>& items) {
    for (QAction* action : menu.actions()) {
        if (!action->isEnabled() || action->isSeparator()) {
            continue;
        }
        // A submenu entry is replaced by its own enabled items, so only leaf actions are
        // collected; a disabled submenu is skipped whole.
        if (action->menu() != nullptr) {
            EnabledItems(*action->menu(), items);
        } else {
            items.push_back(action);
        }
    }
}

} // namespace

Hands::Hands(TFormMain& window, StepLog& log) : window_(window), log_(log) {
    // Requires a LibraryTreeView named TreeView1 among the window's children.
    tree_ = window_.findChild<LibraryTreeView*>("TreeView1");
    // Expanded so any leaf can later be scrolled to and clicked.
    tree_->expandAll();
    for (QTreeWidgetItemIterator it(tree_); *it != nullptr; ++it) {
        // Only items with no children are kept as placeable entries.
        if ((*it)->childCount() == 0) {
            entries_.push_back(*it);
        }
    }
}

DiagramCanvas* Hands::Canvas() const {
    return window_.Tabs().ActiveCanvas();
}

QScrollArea* Hands::Area() const {
    // Null when the current tab holds no scroll area or there is no tab; callers check Canvas()
    // first.
    return qobject_cast<QScrollArea*>(window_.Tabs().currentWidget());
}

// The widget a user's pointer would reach at a point of the visible paper, and the point in
// that widget.
std::pair<QWidget*, QPoint> Hands::Under(QPoint atViewport) {
    QWidget* viewport = Area()->viewport();
    // childAt finds the deepest child at the point, such as the canvas or an editor on it; where
    // there is none, the viewport itself receives the event.
    QWidget* widget = viewport->childAt(atViewport);
    if (widget == nullptr) {
        widget = viewport;
    }
    return {widget, widget->mapFrom(viewport, atViewport)};
}

QPoint Hands::PaperPoint(std::uint32_t rx, std::uint32_t ry) {
    const QSize size = Area()->viewport()->size();
    // Raw numbers are reduced modulo the viewport size, floored at 1 so an empty viewport gives 0
    // instead of a division by zero. For example, rx 1000 on a 640-wide viewport gives x 360.
    return {static_cast<int>(rx % static_cast<std::uint32_t>(std::max(size.width(), 1))),
            static_cast<int>(ry % static_cast<std::uint32_t>(std::max(size.height(), 1)))};
}

// A point of the canvas, scrolled into view as a user would, in the viewport.
QPoint Hands::Visible(QPoint onCanvas) {
    // Asks for a 20-pixel margin around the point. The mapping must come afterwards, since
    // scrolling moves the canvas within the viewport.
    Area()->ensureVisible(onCanvas.x(), onCanvas.y(), 20, 20);
    return Canvas()->mapTo(Area()->viewport(), onCanvas);
}

void Hands::Move(QWidget& widget, QPoint at, Qt::MouseButtons held,
                 Qt::KeyboardModifiers modifiers) {
    // QTest::mouseMove carries no held buttons, so a move event that carries them and the
    // modifiers is built and sent by hand.
    QMouseEvent move(QEvent::MouseMove, at, widget.mapToGlobal(at), Qt::NoButton, held, modifiers);
    QApplication::sendEvent(&widget, &move);
}

Qt::KeyboardModifiers Hands::Modifiers(std::uint32_t r) {
    // NoModifier fills two of the four slots: half the values give no modifier, a quarter Ctrl and
    // a quarter Shift.
    static const Qt::KeyboardModifiers choices[] = {Qt::NoModifier, Qt::NoModifier,
                                                    Qt::ControlModifier, Qt::ShiftModifier};
    return choices[r % 4];
}

// A press, a drag in a few moves and a release, all to the widget pressed on.
void Hands::DragOnPaper(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers) {
    auto [widget, start] = Under(from);
    // The offset converts viewport points into the pressed widget's coordinates. Every later point
    // keeps it, so the whole drag stays in that widget's frame even after the pointer leaves it.
    const QPoint offset = start - from;
    QPointer<QWidget> target(widget);
    QTest::mousePress(widget, Qt::LeftButton, modifiers, start);
    // Three moves, at each third of the way: from (0,0) to (30,60) passes (10,20), (20,40) and
    // (30,60). The loop stops once the widget is gone.
    for (int i = 1; i <= 3 && target; ++i) {
        Move(*target, from + (to - from) * i / 3 + offset, Qt::LeftButton, modifiers);
    }
    if (target) {
        QTest::mouseRelease(target, Qt::LeftButton, modifiers, to + offset);
    }
}

// Where each pin and block of the active page is, on the canvas.
QPoint Hands::PinOnCanvas(TCustomDiagramBlock& block, int pin) {
    // The pin's pixel place comes from the block's rectangle at the page's zoom and is then
    // shifted by the canvas origin into canvas coordinates.
    const PixelPoint p = PinPixel(block.Pins()[static_cast<std::size_t>(pin)],
                                  BlockPixelRect(block, Canvas()->Page().Zoom));
    return Canvas()->Origin() + QPoint(p.x, p.y);
}

QPoint Hands::MiddleOnCanvas(TCustomDiagramBlock& block) {
    const PixelRect r = BlockPixelRect(block, Canvas()->Page().Zoom);
    return Canvas()->Origin() + QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// Keys go where the focus is, as from the keyboard.
QWidget* Hands::Focus() {
    QWidget* focus = QApplication::focusWidget();
    // With no focused widget, keys go to the main window.
    return focus != nullptr ? focus : &window_;
}

void Hands::SendKey(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(Focus(), key, modifiers);
}

void Hands::Trigger(const QString& menuText) {
    QAction* action = window_.Action(menuText);
    // ADD_FAILURE records a non-fatal test failure, so the walk continues past the unknown item.
    if (action == nullptr) {
        ADD_FAILURE() << "no menu item " << menuText.toStdString();
        return;
    }
    action->trigger();
}

void Hands::PlaceBlock(const StepNumbers& r) {
    // Requires at least one leaf entry, or the modulo divides by zero.
    QTreeWidgetItem* entry = entries_[r[0] % entries_.size()];
    Note("entry " + entry->text(0).toStdString());
    tree_->scrollToItem(entry);
    // The item's rectangle is taken after scrolling, so the click lands where the entry is now
    // shown.
    QTest::mouseClick(tree_->viewport(), Qt::LeftButton, {}, tree_->visualItemRect(entry).center());
    if (Canvas() != nullptr) {
        auto [widget, at] = Under(PaperPoint(r[1], r[2]));
        QTest::mouseClick(widget, Qt::LeftButton, {}, at);
        // Two values of r[3] in three press Escape after placing; a multiple of 3 leaves the
        // window as the click left it.
        if (r[3] % 3 != 0) {
            SendKey(Qt::Key_Escape, Qt::NoModifier);
        }
    }
}

void Hands::Click(const StepNumbers& r) {
    if (Canvas() == nullptr) {
        return;
    }
    auto [widget, at] = Under(PaperPoint(r[0], r[1]));
    // One value in four gives a right click.
    const Qt::MouseButton button = r[2] % 4 == 0 ? Qt::RightButton : Qt::LeftButton;
    QPointer<QWidget> target(widget);
    // The hover comes before the click. If the move deletes the widget, the QPointer check skips
    // the click.
    Move(*widget, at, Qt::NoButton);
    if (target) {
        QTest::mouseClick(target, button, Modifiers(r[3]), at);
    }
    // Closes any context menu the click opened, so the next step does not start inside it.
    window_.ContextMenu().close();
}

void Hands::Drag(const StepNumbers& r) {
    if (Canvas() != nullptr) {
        // r[3] already sets the end point's y, so the modifiers come from r[3] / 7 to vary apart
        // from it.
        DragOnPaper(PaperPoint(r[0], r[1]), PaperPoint(r[2], r[3]), Modifiers(r[3] / 7));
    }
}

// Hovers a pin with (mostly) nothing selected, presses, drags to another pin and releases.
void Hands::Link(const StepNumbers& r) {
    if (Canvas() == nullptr) {
        return;
    }
    // Mostly from an output to an input, as a user means to; sometimes any two pins.
    const bool anyPins = r[3] % 4 == 0;
    std::vector<std::pair<TCustomDiagramBlock*, int>> sources;
    std::vector<std::pair<TCustomDiagramBlock*, int>> targets;
    const TatDiagram& page = Canvas()->Page();
    for (std::size_t i = 0; i < page.BlockCount(); ++i) {
        for (std::size_t p = 0; p < page.Block(i).Pins().size(); ++p) {
            const TLinkPoint& pin = page.Block(i).Pins()[p];
            // With anyPins, every pin goes into both lists, so a pin may be linked to itself or an
            // input to an input.
            if (anyPins || pin.IsOutput()) {
                sources.emplace_back(&page.Block(i), static_cast<int>(p));
            }
            if (anyPins || pin.IsInput()) {
                targets.emplace_back(&page.Block(i), static_cast<int>(p));
            }
        }
    }
    if (sources.empty() || targets.empty()) {
        return;
    }
    // For example, with 3 sources and r[0] of 7, the source at index 1 is used.
    const auto [fromBlock, fromPin] = sources[r[0] % sources.size()];
    const auto [toBlock, toPin] = targets[r[1] % targets.size()];
    Note("from " + fromBlock->Name + "." + std::to_string(fromPin) + " to " + toBlock->Name + "." +
         std::to_string(toPin));
    // Three values of r[2] in four clear any insertion and the selection first; the rest press
    // from whatever state the last step left.
    if (r[2] % 4 != 0) {
        // Escape ends an insertion, and a click on the margin, where no block can be, empties
        // the selection: a pin is then hovered in link mode.
        Canvas()->setFocus();
        SendKey(Qt::Key_Escape, Qt::NoModifier);
        QTest::mouseClick(Canvas(), Qt::LeftButton, {}, QPoint(1, 1));
    }
    // The target is taken in canvas coordinates before Visible scrolls to the source, and mapped
    // to the viewport only afterwards, so both points share the scrolled frame. The target itself
    // may lie out of view.
    const QPoint toOnCanvas = PinOnCanvas(*toBlock, toPin);
    const QPoint from = Visible(PinOnCanvas(*fromBlock, fromPin));
    const QPoint to = Canvas()->mapTo(Area()->viewport(), toOnCanvas);
    auto [widget, start] = Under(from);
    const QPoint offset = start - from;
    QPointer<QWidget> target(widget);
    Move(*widget, start, Qt::NoButton);
    if (!target) {
        return;
    }
    QTest::mousePress(target, Qt::LeftButton, {}, start);
    // Two moves: halfway first, then onto the target pin.
    for (const QPoint at : {(from + to) / 2, to}) {
        if (target) {
            Move(*target, at + offset, Qt::LeftButton);
        }
    }
    if (target) {
        QTest::mouseRelease(target, Qt::LeftButton, {}, to + offset);
    }
}

// Double-clicks an input, output or pen block; if its editor opens, types and ends the edit
// with Enter, Escape or a click elsewhere.
void Hands::EditInPlace(const StepNumbers& r) {
    if (Canvas() == nullptr) {
        return;
    }
    std::vector<TCustomDiagramBlock*> editable;
    const TatDiagram& page = Canvas()->Page();
    for (std::size_t i = 0; i < page.BlockCount(); ++i) {
        if (HasInPlaceEditor(page.Block(i))) {
            editable.push_back(&page.Block(i));
        }
    }
    if (editable.empty()) {
        return;
    }
    TCustomDiagramBlock& block = *editable[r[0] % editable.size()];
    // Sixteen texts mixing addresses, names, numbers and an empty string; r[1] % 16 indexes them,
    // so the count must stay 16.
    static const char* const texts[] = {"I0.0", "Q0.1",   "M10.2", "MW4",  "IW2", "QW0",
                                        "MD8",  "Enable", "x%",    "",     "12",  "3.5",
                                        "-1",   "I9.9",   "MW",    "Start"};
    const std::string text = texts[r[1] % 16];
    Note("block " + block.Name + " text \"" + text + "\"");
    const QPoint at = Visible(MiddleOnCanvas(block));
    auto [widget, local] = Under(at);
    QPointer<QWidget> target(widget);
    // Press and release, then a double-click and a final release; each send is skipped once the
    // pressed widget has been deleted.
    QTest::mousePress(widget, Qt::LeftButton, {}, local);
    if (target) {
        QTest::mouseRelease(target, Qt::LeftButton, {}, local);
    }
    if (target) {
        QTest::mouseDClick(target, Qt::LeftButton, {}, local);
    }
    if (target) {
        QTest::mouseRelease(target, Qt::LeftButton, {}, local);
    }
    // Nothing is typed when the canvas is gone or no editor opened.
    if (Canvas() == nullptr || !Canvas()->InPlace().Editing()) {
        return;
    }
    if (r[2] % 2 == 0) {
        // Half the time Ctrl+A comes before the typing, which in a text editor selects the
        // existing text so the new text replaces it.
        SendKey(Qt::Key_A, Qt::ControlModifier);
    }
    QTest::keyClicks(Focus(), QString::fromStdString(text));
    switch (r[3] % 3) {
    case 0:
        SendKey(Qt::Key_Return, Qt::NoModifier);
        break;
    case 1:
        SendKey(Qt::Key_Escape, Qt::NoModifier);
        break;
    default:
        // A click at canvas point (1,1) ends the edit by clicking elsewhere.
        QTest::mouseClick(Canvas(), Qt::LeftButton, {}, QPoint(1, 1));
    }
}

// Right-clicks a block and chooses an enabled item of the context menu, or closes it.
void Hands::ContextMenu(const StepNumbers& r) {
    if (Canvas() == nullptr || Canvas()->Page().BlockCount() == 0) {
        return;
    }
    // The block is picked by r[0] modulo the block count, which is known to be nonzero here.
    TCustomDiagramBlock& block = Canvas()->Page().Block(r[0] % Canvas()->Page().BlockCount());
    const QPoint at = Visible(MiddleOnCanvas(block));
    auto [widget, local] = Under(at);
    QTest::mouseClick(widget, Qt::RightButton, {}, local);
    DiagramContextMenu& menu = window_.ContextMenu();
    std::vector<QAction*> items;
    EnabledItems(menu, items);
    // One value of r[1] in four chooses nothing and only closes the menu.
    if (!items.empty() && r[1] % 4 != 0) {
        QAction* chosen = items[r[2] % items.size()];
        Note("block " + block.Name + " item " + chosen->text().toStdString());
        // The menu is closed first, so the chosen action runs with no menu open.
        menu.close();
        chosen->trigger();
    }
    // Closes the menu whichever branch ran, including when nothing was chosen.
    menu.close();
}

} // namespace vexa::test
