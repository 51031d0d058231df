/*
 * Presents the hardware TextGrid to Qt as a read-only table. Row 0 of the grid supplies the
 * horizontal headings, and the remaining rows appear one place higher. Cells are read column
 * first, through TableRow.
 */
#include "hardware_table_model.h"

namespace vexa {

HardwareTableModel::HardwareTableModel(TextGrid& hardware, QObject* parent)
    : QAbstractTableModel(parent), hardware_(hardware) {}

int HardwareTableModel::rowCount(const QModelIndex& parent) const {
    // The row count is one less than the grid's, since its row 0 holds the headings; the table is
    // flat, so a valid parent has no children.
    return parent.isValid() ? 0 : hardware_.RowCount() - 1;
}

int HardwareTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : hardware_.ColumnCount();
}

QVariant HardwareTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole) {
        return {};
    }
    return QString::fromStdString(hardware_.Cell(index.column(), TableRow(index.row())));
}

QVariant HardwareTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    return QString::fromStdString(hardware_.Cell(section, 0));
}

void HardwareTableModel::ShowTable() {
    // With no rows or columns, index() would give invalid corners, so no dataChanged is sent; the
    // headings are announced either way.
    if (rowCount() > 0 && columnCount() > 0) {
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

} // namespace vexa
