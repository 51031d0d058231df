#pragma once

#include "simulation_run.h"
#include "text_grid.h"

#include <QAction>
#include <QMenu>
#include <QPersistentModelIndex>
#include <QTableView>

namespace vexa {

class SymbolTableModel;

// The symbol grid: the project's symbol table shown and edited in place. Leaving an Address cell
// fills in its Type; the Modify column's context menu writes the Modify texts through the run, or
// holds the selected row's text there (a force, marked in the row's Value cell) while it runs.
class SymbolGrid : public QTableView {
    Q_OBJECT

public:
    SymbolGrid(TextGrid& symbols, SimulationRun& run, QWidget* parent = nullptr);

    using QTableView::edit;

    // Every cell again from the table (after a project was opened or started anew).
    void ShowTable();
    // The Value column again from the table, after the table's values were refreshed.
    void ShowValues();

    QMenu& PopupMenuSymbol() { return *popupMenuSymbol_; }
    QAction* ModifyAllAction() const { return modifyAll_; }
    QAction* ModifySelectedAction() const { return modifySelected_; }
    QAction* ForceSelectedAction() const { return forceSelected_; }
    QAction* ReleaseSelectedAction() const { return releaseSelected_; }
    QAction* ReleaseAllAction() const { return releaseAll_; }

    // Writes the Modify text of every row; a text that does not convert throws, and the rows
    // after it are not written.
    void ModifyAll();
    // The same for the row of the current cell.
    void ModifySelected();
    // While the run goes on: holds the Modify text of the current cell's row on its address
    // (a text that does not convert throws, as Modify does), or lets it go.
    void ForceSelected();
    void ReleaseSelected();
    // Whether a force holds the address of the table's row (1 on).
    bool RowForced(int row) const;

signals:
    // A cell other than a known address was left: blocks showing symbols may show other texts.
    void DiagramsNeedRepaint();
    // After a Modify wrote the process image.
    void ValuesWritten();

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void CellLeft(const QModelIndex& index);

    TextGrid& symbols_;
    SimulationRun& run_;
    SymbolTableModel* model_;
    QMenu* popupMenuSymbol_;
    QAction* modifyAll_;
    QAction* modifySelected_;
    QAction* forceSelected_;
    QAction* releaseSelected_;
    QAction* releaseAll_;
    QPersistentModelIndex editing_;
    Subscription forcesChanged_;
};

} // namespace vexa
