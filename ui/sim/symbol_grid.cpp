/*
 * Shows the symbol table in a table view that paints its own cells and offers a Modify and Force
 * menu on a right press in the Modify column. A model row is the table's row less one, because the
 * table's row 0 holds the headings, so each call into the run or the table adds one to the view's
 * row. The cell being edited is kept in a persistent index from edit() to closeEditor(). Leaving
 * an Address cell either fills in its Type or asks the diagrams to repaint. Each change of the
 * run's forces repaints the viewport, so the force marks follow.
 */
#include "symbol_grid.h"

#include "symbol_table_model.h"

#include "fault.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <iterator>

namespace vexa {

namespace {

// The resize mode set below is Fixed, so rows stay this high.
constexpr int kRowHeight = 16;
// Start widths for the first six columns at most; a model with more columns leaves the others at
// the default width.
constexpr int kStartWidths[] = {122, 124, 88, 66, 123, 124};

// The grid draws its cells itself: the model's background, black text a little inside the
// corner. A selected cell keeps its background and gets a frame, so a true value stays lime. The
// Value cell of a forced row carries a small "F" at its right end.
class SymbolCellDelegate : public QStyledItemDelegate {
public:
    SymbolCellDelegate(const SymbolGrid& grid) : QStyledItemDelegate(nullptr), grid_(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        painter->save();
        // The background goes down first, so the selection frame and the text are drawn over it.
        painter->fillRect(option.rect, index.data(Qt::BackgroundRole).value<QColor>());
        if (option.state & QStyle::State_Selected) {
            painter->setPen(option.palette.color(QPalette::Highlight));
            // Shrunk by one pixel at the right and bottom so the frame's lines fall inside the
            // cell.
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
        painter->setFont(option.font);
        painter->setPen(index.data(Qt::ForegroundRole).value<QColor>());
        painter->drawText(option.rect.adjusted(3, 2, 0, 0),
                          Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                          index.data(Qt::DisplayRole).toString());
        // The view's row plus one is the table's row, which RowForced expects.
        if (index.column() == SymbolColumn::Value && grid_.RowForced(index.row() + 1)) {
            DrawForceMark(*painter, option.rect);
        }
        painter->restore();
    }

private:
    static void DrawForceMark(QPainter& painter, const QRect& cell) {
        // With the 16-pixel rows the mark is a 12-pixel square, 2 pixels in from the top and right
        // edges, holding a 10-pixel bold letter.
        const int side = cell.height() - 4;
        const QRect box(cell.right() - side - 2, cell.top() + 2, side, side);
        painter.fillRect(box, QColor(0xD0, 0, 0));
        QFont font = painter.font();
        font.setBold(true);
        font.setPixelSize(side - 2);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(box, Qt::AlignCenter, "F");
    }

    const SymbolGrid& grid_;
};

} // namespace

SymbolGrid::SymbolGrid(TextGrid& symbols, SimulationRun& run, QWidget* parent)
    : QTableView(parent), symbols_(symbols), run_(run), model_(new SymbolTableModel(symbols, this)),
      popupMenuSymbol_(new QMenu(this)), modifyAll_(popupMenuSymbol_->addAction("Modify All")),
      modifySelected_(popupMenuSymbol_->addAction("Modify selected")) {
    popupMenuSymbol_->addSeparator();
    forceSelected_ =
        popupMenuSymbol_->addAction("Force selected", this, &SymbolGrid::ForceSelected);
    releaseSelected_ =
        popupMenuSymbol_->addAction("Release selected", this, &SymbolGrid::ReleaseSelected);
    releaseAll_ = popupMenuSymbol_->addAction("Release all", [this] { run_.ReleaseAll(); });
    // The subscription is kept in forcesChanged_; a repaint of the viewport redraws every Value
    // cell's mark.
    forcesChanged_ = run_.ForcesChanged.Subscribe([this] { viewport()->update(); });
    setModel(model_);
    auto* delegate = new SymbolCellDelegate(*this);
    // Parented to the grid so Qt deletes the delegate with it.
    delegate->setParent(this);
    setItemDelegate(delegate);
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    for (int column = 0; column < model_->columnCount() && column < std::ssize(kStartWidths);
         ++column) {
        setColumnWidth(column, kStartWidths[column]);
    }
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    // The Modify column's menu is opened on the press; no other cell has one.
    setContextMenuPolicy(Qt::PreventContextMenu);
    popupMenuSymbol_->setObjectName("PopupMenuSymbol");
    connect(modifyAll_, &QAction::triggered, this, &SymbolGrid::ModifyAll);
    connect(modifySelected_, &QAction::triggered, this, &SymbolGrid::ModifySelected);
}

void SymbolGrid::ShowTable() {
    // Forgets the cell being edited, so no CellLeft runs for a cell of the table being replaced.
    editing_ = QPersistentModelIndex();
    model_->ShowTable();
}

void SymbolGrid::ShowValues() {
    model_->ShowValues();
}

void SymbolGrid::ModifyAll() {
    // Starts at 1 because row 0 holds the headings. A row whose text throws stops the loop, and
    // ValuesWritten is not emitted.
    for (int row = 1; row < symbols_.RowCount(); ++row) {
        run_.Modify(symbols_, row);
    }
    emit ValuesWritten();
}

void SymbolGrid::ModifySelected() {
    if (!currentIndex().isValid()) {
        return;
    }
    run_.Modify(symbols_, currentIndex().row() + 1);
    emit ValuesWritten();
}

void SymbolGrid::ForceSelected() {
    if (!currentIndex().isValid()) {
        return;
    }
    const int row = currentIndex().row() + 1;
    // Nothing is forced for an empty Modify text or for a row that gives no target.
    const std::string& text = symbols_.Cell(SymbolColumn::Modify, row);
    if (const auto target = RowTarget(symbols_, row); target && !text.empty()) {
        run_.Force(*target, text);
        emit ValuesWritten();
    }
}

void SymbolGrid::ReleaseSelected() {
    if (!currentIndex().isValid()) {
        return;
    }
    if (const auto target = RowTarget(symbols_, currentIndex().row() + 1)) {
        run_.Release(*target);
        emit ValuesWritten();
    }
}

bool SymbolGrid::RowForced(int row) const {
    // With no forces at all no row's target is looked up, which spares the lookup for each painted
    // Value cell.
    if (run_.Forced().Count() == 0) {
        return false;
    }
    try {
        const auto target = RowTarget(symbols_, row);
        return target && run_.Forced().Holds(*target);
    } catch (const Fault&) {
        return false; // an address whose byte number does not fit: nothing holds it
    }
}

bool SymbolGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    const bool accepted = QTableView::edit(index, trigger, event);
    // Only an edit that really opened an editor is remembered.
    if (accepted && state() == QAbstractItemView::EditingState) {
        editing_ = index;
    }
    return accepted;
}

// The typed text is in the table by now (the editor commits before it closes); leaving a cell
// unchanged counts as well.
void SymbolGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // Copied and cleared before the base call, so CellLeft works from the copy and the member is
    // empty afterwards.
    const QPersistentModelIndex left = editing_;
    editing_ = QPersistentModelIndex();
    QTableView::closeEditor(editor, hint);
    if (left.isValid()) {
        CellLeft(left);
    }
}

void SymbolGrid::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::RightButton) {
        QTableView::mousePressEvent(event);
        return;
    }
    // A right press outside every cell does nothing. Otherwise it makes the pressed cell current,
    // so the menu's selected items act on that row.
    const QModelIndex at = indexAt(event->position().toPoint());
    if (!at.isValid()) {
        return;
    }
    setCurrentIndex(at);
    if (at.column() == SymbolColumn::Modify) {
        // Force selected needs a running run, Release selected needs a force on this row, and
        // Release all needs any force.
        const bool running = run_.Running();
        forceSelected_->setEnabled(running);
        releaseSelected_->setEnabled(RowForced(at.row() + 1));
        releaseAll_->setEnabled(run_.Forced().Count() > 0);
        popupMenuSymbol_->popup(event->globalPosition().toPoint());
    }
}

// An address gets the first kind it reads as; anything else may be a symbol the diagrams show.
void SymbolGrid::CellLeft(const QModelIndex& index) {
    if (index.column() == SymbolColumn::Address) {
        // A detected type is written through setData so the view shows the new Type; no repaint
        // signal follows it.
        if (const auto type = vexa::DetectType(run_.Memory(), model_->Text(index))) {
            model_->setData(index.siblingAtColumn(SymbolColumn::Type), ValueTypeText(*type),
                            Qt::EditRole);
            return;
        }
    }
    emit DiagramsNeedRepaint();
}

} // namespace vexa
