/*
 * A Qt widget that draws one page and turns mouse, key, wheel and tooltip events into PageEditor
 * and DiagramHandlers calls. A left press chooses between placing a block, starting a link,
 * selecting and moving, shaping a link's run, selecting a link and drawing a band. The drag lives
 * in tool_ until the release. Hooks carry results to the main window: the release result, the run
 * menu, the oscilloscope, written blocks and messages. Running() switches the canvas between
 * editing and the run, which changes the grid, double-clicks and tooltips. Retire marks the canvas
 * so that later events neither draw nor edit.
 */
#include "diagram_canvas.h"

#include "address_blocks.h"
#include "inplace_editor.h"
#include "osc_pen.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>

#include <cmath>

namespace vexa {

namespace {

DiagramKey KeyOf(int key) {
    // Only these keys reach the handlers by their own value; every other key arrives as Other.
    switch (key) {
    case Qt::Key_Delete:
        return DiagramKey::Delete;
    case Qt::Key_Escape:
        return DiagramKey::Escape;
    case Qt::Key_Z:
        return DiagramKey::Z;
    case Qt::Key_C:
        return DiagramKey::C;
    case Qt::Key_V:
        return DiagramKey::V;
    case Qt::Key_X:
        return DiagramKey::X;
    case Qt::Key_A:
        return DiagramKey::A;
    default:
        return DiagramKey::Other;
    }
}

KeyModifiers ModifiersOf(Qt::KeyboardModifiers modifiers) {
    return {modifiers.testFlag(Qt::ControlModifier), modifiers.testFlag(Qt::ShiftModifier),
            modifiers.testFlag(Qt::AltModifier)};
}

// The in-place editor's state of a block that has one.
InPlaceEdit* EditorOf(TCustomDiagramBlock& block) {
    // Only address blocks and oscilloscope pens have an in-place editor; any other block gives
    // null.
    if (auto* address = dynamic_cast<TAddressBlock*>(&block)) {
        return &address->Editor;
    }
    if (auto* pen = dynamic_cast<TOscPen*>(&block)) {
        return &pen->Editor;
    }
    return nullptr;
}

} // namespace

DiagramCanvas::DiagramCanvas(PageEditor& editor, DiagramHandlers& handlers, Hooks hooks,
                             QWidget* parent)
    : PageView(editor.Page(), parent), editor_(editor), handlers_(handlers),
      hooks_(std::move(hooks)), inPlace_(new InPlaceEditor(this)) {
    setObjectName("DiagramCanvas");
    // Tracking sends moves with no button held to the handlers, which may change the insert mode,
    // and the cursor follows it.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

// The page may be gone already (a project closed under the canvas): an open edit is dropped.
DiagramCanvas::~DiagramCanvas() {
    inPlace_->Abandon();
}

Point DiagramCanvas::ToPage(QPointF at) const {
    // Pixels to page units: with origin (20, 20) and zoom 200, pixel (120, 80) is the page point
    // (50, 30).
    const double scale = 100.0 / Page().Zoom;
    return {(at.x() - Origin().x()) * scale, (at.y() - Origin().y()) * scale};
}

QPoint DiagramCanvas::ToView(Point at) const {
    const double scale = Page().Zoom / 100.0;
    // The inverse of ToPage, rounded to the nearest pixel.
    return {Origin().x() + static_cast<int>(std::lround(at.X * scale)),
            Origin().y() + static_cast<int>(std::lround(at.Y * scale))};
}

// The scroll area makes the canvas at least as large as the visible paper.
void DiagramCanvas::Refresh() {
    setMinimumSize(sizeHint());
    SettleAll();
    update();
}

QSize DiagramCanvas::sizeHint() const {
    // A retired canvas asks for no size, so the page it showed no longer sizes the scroll area.
    return retired_ ? QSize() : PageView::sizeHint();
}

void DiagramCanvas::Retire() {
    // The open edit and the drag go first, then the flag, after which event() passes nothing on to
    // the page view.
    inPlace_->Abandon();
    tool_.reset();
    retired_ = true;
}

// The page, then what a drag shows.
void DiagramCanvas::paintEvent(QPaintEvent* event) {
    // gridShown_ follows !Running(); when the mode changes, the pixels kept from before are
    // dropped so the page is drawn again with or without the grid.
    if (gridShown_ == Running()) {
        gridShown_ = !Running();
        ForgetPixels();
    }
    QPainter painter(this);
    PaintPage(painter, event->region());
    if (tool_) {
        // Tools paint in page pixels, so the painter is moved to the page's origin first.
        painter.translate(Origin());
        tool_->Paint(painter, Page().Zoom);
    }
}

// Paper with the snap grid while editing.
void DiagramCanvas::PaintBackground(QPainter& painter, const QRect& area) {
    painter.fillRect(area, Qt::white);
    if (!gridShown_) {
        return;
    }
    // For a grid of 10 units at zoom 150, the dots fall every 15 pixels.
    const double step = PageEditor::kGridSize * Page().Zoom / 100.0;
    painter.setPen(QColor(200, 200, 200));
    // Rounds up to the next multiple of the step: from 31 with a step of 15 the first dot is at
    // 45.
    const auto first = [step](int from) { return std::ceil(from / step) * step; };
    for (double x = first(area.left()); x <= area.right(); x += step) {
        for (double y = first(area.top()); y <= area.bottom(); y += step) {
            painter.drawPoint(QPointF(x, y));
        }
    }
}

void DiagramCanvas::mousePressEvent(QMouseEvent* event) {
    // An open in-place edit is finished before the press does anything else.
    FinishEdit();
    setFocus();
    const Point at = ToPage(event->position());
    handlers_.Pressed();
    if (event->button() == Qt::LeftButton) {
        // Only Ctrl and Shift add to the selection; Alt is masked off.
        PressLeft(at, event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier));
    } else if (event->button() == Qt::RightButton) {
        // The context menu acts on the selection: a block pressed on becomes it.
        if (TCustomDiagramBlock* block = BlockAt(Page(), at);
            block != nullptr && !block->Selected) {
            editor_.Select(*block, false);
        }
    }
    update();
}

void DiagramCanvas::PressLeft(Point at, bool add) {
    // One press places one block; Refresh lets the canvas grow if the page did.
    if (Page().InsertType() == InsertMode::Block) {
        editor_.PlaceBlock(at);
        Refresh();
        return;
    }
    if (Page().InsertType() == InsertMode::Link) {
        // In link mode a press away from every pin starts nothing.
        if (const auto pin = PinNear(Page(), at)) {
            tool_ = std::make_unique<LinkTool>(editor_, *pin, at);
        }
        return;
    }
    if (TCustomDiagramBlock* block = BlockAt(Page(), at)) {
        // A press without Ctrl or Shift on a block already selected keeps the whole selection, so
        // all of it moves.
        if (!block->Selected || add) {
            editor_.Select(*block, add);
        }
        // Select with Ctrl or Shift may have taken the block out of the selection; only a block
        // still selected starts a move.
        if (block->Selected) {
            tool_ = std::make_unique<MoveTool>(editor_, at);
        }
        return;
    }
    if (TDiagramSideLine* link = LinkNear(Page(), at)) {
        // A press on a run of the one link selected drags that run.
        if (link->Selected && !add && editor_.BeginShape(*link, at)) {
            tool_ = std::make_unique<ShapeTool>(editor_, at);
            return;
        }
        editor_.Select(*link, add);
        return;
    }
    // On empty paper the selection is cleared unless adding, and a band starts either way.
    if (!add) {
        editor_.ClearSelection();
    }
    tool_ = std::make_unique<RubberBandTool>(editor_, at);
}

void DiagramCanvas::mouseMoveEvent(QMouseEvent* event) {
    const Point at = ToPage(event->position());
    if (tool_) {
        // The area before and after the step, in widget pixels, is repainted, so the drag leaves
        // no trail.
        const QRect before = tool_->Area(Page().Zoom);
        tool_->Move(at);
        update((before | tool_->Area(Page().Zoom)).translated(Origin()));
        return;
    }
    // A pointer counts as held when any button or any modifier is down.
    const bool held = event->buttons() != Qt::NoButton || event->modifiers() != Qt::NoModifier;
    const InsertMode before = Page().InsertType();
    handlers_.PointerMoved(at, held, Running());
    // The whole canvas is repainted only when the handler changed the insert mode.
    if (Page().InsertType() != before) {
        update();
    }
    ShowCursor();
}

// The canvas finishes its own part of the release (the drag, a link onto a pin) before the
// editor's handler runs.
void DiagramCanvas::mouseReleaseEvent(QMouseEvent* event) {
    const Point at = ToPage(event->position());
    if (tool_) {
        tool_->Release(at);
        tool_.reset();
    }
    const bool rightButton = event->button() == Qt::RightButton;
    const ReleaseResult result = handlers_.Released(rightButton, Running());
    if (result.handled) {
        hooks_.released(result, event->globalPosition().toPoint());
    } else if (TCustomDiagramBlock* block = BlockAt(Page(), at);
               rightButton && Running() && block != nullptr && hooks_.runMenu) {
        hooks_.runMenu(*block, event->globalPosition().toPoint());
    }
    ShowCursor();
    Refresh();
}

void DiagramCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
    TCustomDiagramBlock* block = BlockAt(Page(), ToPage(event->position()));
    if (block == nullptr) {
        return;
    }
    // True from the handler asks for the oscilloscope window.
    if (handlers_.DoubleClicked(*block, Running())) {
        hooks_.showOscilloscope();
    }
    update();
    // A block whose in-place editor is visible opens it; otherwise, during the run, the block is
    // reported as written.
    if (InPlaceEdit* state = EditorOf(*block); state != nullptr && state->visible) {
        OpenInPlaceEditor(*block);
    } else if (Running() && hooks_.blockWritten) {
        hooks_.blockWritten(*block); // a bit toggled
    }
}

// The drawing placed the editor's state over the block; the edit ends through the block, as one
// undo step while editing.
void DiagramCanvas::OpenInPlaceEditor(TCustomDiagramBlock& block) {
    // Painting now is what places the editor state over the block.
    repaint(); // places the editor at the block's present size and font
    InPlaceEdit& state = *EditorOf(block);
    // The name is kept rather than the pointer, since the page may have changed before the edit
    // ends; the last block with that name is the one edited.
    const std::string name = block.Name;
    inPlace_->Open(state, Origin(), [this, name] {
        TCustomDiagramBlock* edited = nullptr;
        for (std::size_t i = 0; i < Page().BlockCount(); ++i) {
            if (Page().Block(i).Name == name) {
                edited = &Page().Block(i);
            }
        }
        if (edited == nullptr) {
            return;
        }
        std::string message;
        const auto end = [edited, &message] {
            if (auto* address = dynamic_cast<TAddressBlock*>(edited)) {
                address->EndEdit();
            } else if (auto* pen = dynamic_cast<TOscPen*>(edited)) {
                message = pen->EndEdit();
            }
        };
        // RunMode 0 goes through the editor as one undo step; otherwise the edit ends directly and
        // is reported as a write to the running program.
        if (edited->RunMode == 0) {
            editor_.Edit(*edited, end);
        } else {
            end();
            if (hooks_.blockWritten) {
                hooks_.blockWritten(*edited);
            }
        }
        Refresh();
        // Only a pen's EndEdit gives a message, shown after the refresh.
        if (!message.empty()) {
            hooks_.message(message);
        }
    });
}

void DiagramCanvas::FinishEdit() {
    inPlace_->Finish();
}

void DiagramCanvas::keyPressEvent(QKeyEvent* event) {
    handlers_.KeyPressed(KeyOf(event->key()), ModifiersOf(event->modifiers()), Running());
    ShowCursor();
    Refresh();
}

// Ctrl and the wheel zoom in the steps of the toolbar's buttons.
void DiagramCanvas::wheelEvent(QWheelEvent* event) {
    // Without Ctrl, or with a horizontal wheel, the view scrolls as usual.
    if (!event->modifiers().testFlag(Qt::ControlModifier) || event->angleDelta().y() == 0) {
        PageView::wheelEvent(event);
        return;
    }
    event->angleDelta().y() > 0 ? Page().ZoomIn() : Page().ZoomOut();
    Refresh();
}

// While simulating, a block the controller computes otherwise tells how in its tooltip.
bool DiagramCanvas::event(QEvent* event) {
    if (retired_) {
        // Skips PageView altogether, since the page may be gone.
        return QObject::event(event); // deletion and timers, nothing that draws or edits
    }
    // Tooltips are handled here only during the run; otherwise the page view deals with them.
    if (event->type() != QEvent::ToolTip || !Running()) {
        return PageView::event(event);
    }
    const auto* help = static_cast<QHelpEvent*>(event);
    const TCustomDiagramBlock* block = BlockAt(Page(), ToPage(help->pos()));
    if (block != nullptr && !block->ControllerDifference.empty()) {
        QToolTip::showText(
            help->globalPos(),
            QString::fromStdString("On the controller: " + block->ControllerDifference), this);
    } else {
        QToolTip::hideText();
        // Over a block with no difference, the tooltip is hidden and the event ignored, while it
        // still counts as handled.
        event->ignore();
    }
    return true;
}

void DiagramCanvas::ShowCursor() {
    // The cursor follows the insert mode: a cross to place a block, a pointing hand to link, the
    // default otherwise.
    switch (Page().InsertType()) {
    case InsertMode::Block:
        setCursor(Qt::CrossCursor);
        break;
    case InsertMode::Link:
        setCursor(Qt::PointingHandCursor);
        break;
    case InsertMode::None:
        unsetCursor();
    }
}

} // namespace vexa
