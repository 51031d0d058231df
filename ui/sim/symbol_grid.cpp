#include "symbol_grid.h"

#include "symbol_table_model.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <iterator>

namespace vexa {

namespace {

constexpr int kRowHeight = 16;
constexpr int kStartWidths[] = {122, 124, 88, 66, 123, 124};

// The grid draws its cells itself: the model's background, black text a little inside the
// corner. A selected cell keeps its background and gets a frame, so a true value stays lime.
class SymbolCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        painter->save();
        painter->fillRect(option.rect, index.data(Qt::BackgroundRole).value<QColor>());
        if (option.state & QStyle::State_Selected) {
            painter->setPen(option.palette.color(QPalette::Highlight));
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
        painter->setFont(option.font);
        painter->setPen(index.data(Qt::ForegroundRole).value<QColor>());
        painter->drawText(option.rect.adjusted(3, 2, 0, 0),
                          Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                          index.data(Qt::DisplayRole).toString());
        painter->restore();
    }
};

const char* TypeText(ValueType type) {
    switch (type) {
    case ValueType::Bool:
        return "BOOL";
    case ValueType::Int:
        return "INT";
    case ValueType::Word:
        return "WORD";
    case ValueType::Real:
        break;
    }
    return "REAL";
}

} // namespace

SymbolGrid::SymbolGrid(TextGrid& symbols, SimulationRun& run, QWidget* parent)
    : QTableView(parent), symbols_(symbols), run_(run), model_(new SymbolTableModel(symbols, this)),
      popupMenuSymbol_(new QMenu(this)), modifyAll_(popupMenuSymbol_->addAction("Modify All")),
      modifySelected_(popupMenuSymbol_->addAction("Modify selected")) {
    setModel(model_);
    setItemDelegate(new SymbolCellDelegate(this));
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
    editing_ = QPersistentModelIndex();
    model_->ShowTable();
}

void SymbolGrid::ShowValues() {
    model_->ShowValues();
}

void SymbolGrid::ModifyAll() {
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

bool SymbolGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    const bool accepted = QTableView::edit(index, trigger, event);
    if (accepted && state() == QAbstractItemView::EditingState) {
        editing_ = index;
    }
    return accepted;
}

// The typed text is in the table by now (the editor commits before it closes); leaving a cell
// unchanged counts as well.
void SymbolGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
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
    const QModelIndex at = indexAt(event->position().toPoint());
    if (!at.isValid()) {
        return;
    }
    setCurrentIndex(at);
    if (at.column() == SymbolColumn::Modify) {
        popupMenuSymbol_->popup(event->globalPosition().toPoint());
    }
}

// An address gets the first kind it reads as; anything else may be a symbol the diagrams show.
void SymbolGrid::CellLeft(const QModelIndex& index) {
    if (index.column() == SymbolColumn::Address) {
        if (const auto type = vexa::DetectType(run_.Memory(), model_->Text(index))) {
            model_->setData(index.siblingAtColumn(SymbolColumn::Type), TypeText(*type),
                            Qt::EditRole);
            return;
        }
    }
    emit DiagramsNeedRepaint();
}

} // namespace vexa
