/*
 * Presents the symbol table to Qt's views. It keeps its own copy only of the Value texts as last
 * shown. View row r is table row r+1, and the table's row 0 supplies the column headings.
 * ShowTable resets the whole model and takes the values afresh. ShowValues compares each Value
 * cell with its remembered text and emits dataChanged only for runs of rows that changed.
 */
#include "symbol_table_model.h"

#include <QColor>

#include <algorithm>

namespace vexa {

namespace {

// A cell reading exactly "True" is lit lime, so a true bit stands out in the Value column.
QColor CellBackground(const std::string& text) {
    return text == "True" ? QColor(0, 255, 0) : QColor(Qt::white);
}

} // namespace

SymbolTableModel::SymbolTableModel(TextGrid& symbols, QObject* parent)
    : QAbstractTableModel(parent), symbols_(symbols) {
    RememberValues();
}

int SymbolTableModel::rowCount(const QModelIndex& parent) const {
    // A table of n rows shows n-1 entries, and an empty table shows 0 rather than -1.
    return parent.isValid() ? 0 : std::max(symbols_.RowCount() - 1, 0);
}

int SymbolTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : symbols_.ColumnCount();
}

const std::string& SymbolTableModel::Text(const QModelIndex& index) const {
    // Row 0 is skipped: view row 0 reads the table's row 1.
    return symbols_.Cell(index.column(), index.row() + 1);
}

QVariant SymbolTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return QString::fromStdString(Text(index));
    case Qt::BackgroundRole:
        return CellBackground(Text(index));
    case Qt::ForegroundRole:
        return QColor(Qt::black);
    default:
        return {};
    }
}

bool SymbolTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Writes only EditRole values, and never into the Value column, which flags leaves read-only.
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) {
        return false;
    }
    symbols_.SetCell(index.column(), index.row() + 1, value.toString().toStdString());
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags SymbolTableModel::flags(const QModelIndex& index) const {
    const Qt::ItemFlags shown = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    // The Value column is the simulation's to fill.
    return index.column() == SymbolColumn::Value ? shown : shown | Qt::ItemIsEditable;
}

QVariant SymbolTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) {
        return {};
    }
    const std::string& heading = symbols_.Cell(section, 0);
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromStdString(heading);
    case Qt::BackgroundRole:
        // Headings are coloured by the same text rule as cells, so a heading reading exactly
        // "True" is lit as well.
        return CellBackground(heading);
    case Qt::ForegroundRole:
        return QColor(Qt::black);
    default:
        return {};
    }
}

void SymbolTableModel::ShowTable() {
    beginResetModel();
    RememberValues();
    endResetModel();
}

void SymbolTableModel::ShowValues() {
    // Only rows remembered at the last ShowTable or construction are compared; rows added since
    // are not until ShowTable runs again.
    const int rows = std::min(rowCount(), static_cast<int>(shownValues_.size()));
    // Consecutive changed cells go out as one range.
    int firstChanged = -1;
    // Emits one range from firstChanged to end-1 if one is open. For example, if rows 2 and 3
    // changed and row 4 did not, flush(4) emits rows 2 to 3 once.
    const auto flush = [&](int end) {
        if (firstChanged >= 0) {
            emit dataChanged(index(firstChanged, SymbolColumn::Value),
                             index(end - 1, SymbolColumn::Value));
            firstChanged = -1;
        }
    };
    for (int row = 0; row < rows; ++row) {
        const std::string& text = symbols_.Cell(SymbolColumn::Value, row + 1);
        if (text == shownValues_[row]) {
            flush(row);
            continue;
        }
        shownValues_[row] = text;
        if (firstChanged < 0) {
            firstChanged = row;
        }
    }
    // Closes a range that runs to the last compared row.
    flush(rows);
}

void SymbolTableModel::RememberValues() {
    shownValues_.clear();
    for (int row = 0; row < rowCount(); ++row) {
        shownValues_.push_back(symbols_.Cell(SymbolColumn::Value, row + 1));
    }
}

} // namespace vexa
