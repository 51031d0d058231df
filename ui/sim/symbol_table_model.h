#pragma once

#include "text_grid.h"

#include <QAbstractTableModel>

#include <string>
#include <vector>

namespace vexa {

// The symbol table as Qt's views see it: the entries (rows 1 on) as rows, row 0 as the headings.
// The table stays the only copy of the texts; what is typed is written into it at once.
class SymbolTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit SymbolTableModel(TextGrid& symbols, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The table's cell of an index.
    const std::string& Text(const QModelIndex& index) const;
    // Every cell again, after the table was replaced or emptied.
    void ShowTable();
    // The Value cells again; only those whose text changed since they were last shown.
    void ShowValues();

private:
    void RememberValues();

    TextGrid& symbols_;
    std::vector<std::string> shownValues_;
};

} // namespace vexa
