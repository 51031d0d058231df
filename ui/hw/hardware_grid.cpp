/*
 * A read-only table view over the hardware table that takes module drops from the module tree and
 * empties rows on Delete or Backspace. Drops are checked at each move: AcceptedRow decodes the
 * drag and asks AcceptModuleDrop whether its group may go on the row under the cursor. The drop
 * runs that check again, writes the module using a catalog freshly read from HW.ini, refreshes
 * every cell and emits RowChanged. GrowRows fits row heights to the wrapped texts; it runs at
 * construction, after any column resize and after each refresh.
 */
#include "hardware_grid.h"

#include "hardware_catalog.h"
#include "hardware_table_model.h"
#include "module_tree_view.h"

#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <array>

namespace vexa {

namespace {

constexpr int kRowHeight = 17;
constexpr int kTextInset = 3;
// Starting widths of the six columns in pixels; the header lets the user resize them afterwards.
constexpr std::array<int, 6> kColumnWidths = {49, 102, 309, 95, 81, 99};
// Measuring and drawing use the same flags, so a measured height matches the text as it is drawn.
constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

QRect TextRect(const QRect& cell) {
    return cell.adjusted(kTextInset, 0, -kTextInset, 0);
}

int WrappedTextHeight(const QFontMetrics& metrics, int cellWidth, const QString& text) {
    // The room is the cell less both insets, at least one pixel wide, and 2^20 pixels tall, so the
    // height never cuts the wrapping short.
    const QRect room(0, 0, std::max(1, cellWidth - 2 * kTextInset), 1 << 20);
    return metrics.boundingRect(room, kTextFlags, text).height();
}

// The cell filled with the selection's or the grid's colour, then its text wrapped inside.
class WrappedCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        const QPalette& palette = option.palette;
        // Only the fill and the text are drawn, because the base class is not called; no focus
        // frame or other style decoration appears.
        painter->fillRect(option.rect, selected ? palette.highlight() : palette.base());
        painter->setPen(selected ? palette.highlightedText().color() : palette.text().color());
        painter->setFont(option.font);
        painter->drawText(TextRect(option.rect), kTextFlags, index.data().toString());
    }
};

} // namespace

HardwareGrid::HardwareGrid(TextGrid& hardware, std::filesystem::path hardwareIni, QWidget* parent)
    : QTableView(parent), hardware_(hardware), hardwareIni_(std::move(hardwareIni)),
      model_(new HardwareTableModel(hardware, this)) {
    setObjectName("StringGrid1");
    setModel(model_);
    setItemDelegate(new WrappedCellDelegate(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragDropMode(QAbstractItemView::DropOnly);
    setAcceptDrops(true);
    verticalHeader()->hide();
    // Lowered to one so that the 17-pixel default row height is not raised to the style's minimum
    // section size.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    for (std::size_t column = 0; column < kColumnWidths.size(); ++column) {
        setColumnWidth(static_cast<int>(column), kColumnWidths[column]);
    }
    // Narrowing a column can wrap its text onto more lines, so the rows are grown again after
    // every resize.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] { GrowRows(); });
    GrowRows();
}

void HardwareGrid::ShowTable() {
    model_->ShowTable();
    GrowRows();
}

int HardwareGrid::TableRowAt(const QPoint& point) const {
    const int viewRow = rowAt(point.y());
    // rowAt gives -1 below the last row; any other view row is shifted past the headings row.
    return viewRow < 0 ? -1 : HardwareTableModel::TableRow(viewRow);
}

int HardwareGrid::AcceptedRow(const QDropEvent& event) const {
    const std::optional<ModuleDrag> drag =
        event.mimeData() != nullptr ? ReadModuleDrag(*event.mimeData()) : std::nullopt;
    if (!drag) {
        return -1;
    }
    const int row = TableRowAt(event.position().toPoint());
    return AcceptModuleDrop(drag->group, row) ? row : -1;
}

// Entering is accepted for any module so that the moves over the rows are seen; each move then
// decides for its row.
void HardwareGrid::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData() != nullptr && ReadModuleDrag(*event->mimeData())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void HardwareGrid::dragMoveEvent(QDragMoveEvent* event) {
    if (AcceptedRow(*event) < 0) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void HardwareGrid::dropEvent(QDropEvent* event) {
    const int row = AcceptedRow(*event);
    if (row < 0) {
        event->ignore();
        return;
    }
    // AcceptedRow has already decoded a module drag from this data, so the optional holds a value
    // here.
    const ModuleDrag drag = *ReadModuleDrag(*event->mimeData());
    DropModule(hardware_, row, drag.module, Catalog::FromFile(hardwareIni_.string()));
    // A copy: the module stays in the tree.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    ShowTable();
    emit RowChanged(row);
}

void HardwareGrid::keyPressEvent(QKeyEvent* event) {
    const bool erase = event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace;
    // Other keys, or an erase key pressed with no current cell, keep the view's own handling, such
    // as moving the selection.
    if (!erase || !currentIndex().isValid()) {
        QTableView::keyPressEvent(event);
        return;
    }
    const int row = HardwareTableModel::TableRow(currentIndex().row());
    ClearHardwareRow(hardware_, row);
    ShowTable();
    emit RowChanged(row);
}

void HardwareGrid::GrowRows() {
    const QFontMetrics metrics(font());
    // Every cell of every row is measured on each call, and the texts are read through the model.
    for (int row = 0; row < model_->rowCount(); ++row) {
        int height = rowHeight(row);
        for (int column = 0; column < model_->columnCount(); ++column) {
            const QString text = model_->index(row, column).data().toString();
            height = std::max(height, WrappedTextHeight(metrics, columnWidth(column), text));
        }
        if (height != rowHeight(row)) {
            setRowHeight(row, height);
        }
    }
}

} // namespace vexa
