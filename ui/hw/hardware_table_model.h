#pragma once

#include "text_grid.h"

#include <QAbstractTableModel>

namespace vexa {

// The hardware table as Qt's views see it: the slots (table rows 1 to 9) as rows 0 to 8 and the
// table's row 0 as the headings. The table stays the only copy of the texts; nothing is
// editable in place.
class HardwareTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit HardwareTableModel(TextGrid& hardware, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The table's row of a view row, and back.
    static int TableRow(int viewRow) { return viewRow + 1; }
    static int ViewRow(int tableRow) { return tableRow - 1; }

    // Every cell and heading again, after the table changed.
    void ShowTable();

private:
    TextGrid& hardware_;
};

} // namespace vexa
