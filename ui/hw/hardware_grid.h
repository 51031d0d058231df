#pragma once

#include "text_grid.h"

#include <QTableView>

#include <filesystem>

namespace vexa {

class HardwareTableModel;

// The slots of the hardware configurator: a module dragged from the module tree onto a row fills
// it from HW.ini, Delete or Backspace empties the selected row. Cells wrap their text, and a row
// grows to the tallest text in it; rows never shrink by themselves.
class HardwareGrid : public QTableView {
    Q_OBJECT

public:
    // The table outlives the grid; HW.ini is read afresh at each drop.
    HardwareGrid(TextGrid& hardware, std::filesystem::path hardwareIni, QWidget* parent = nullptr);

    // Every cell again from the table, after a project was opened or started anew.
    void ShowTable();
    // The table row under a point of the viewport; -1 when the point is below the last row.
    int TableRowAt(const QPoint& point) const;

signals:
    // A drop filled the table row, or Delete emptied it.
    void RowChanged(int tableRow);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The table row a drag may drop its module on; -1 when it is refused there.
    int AcceptedRow(const QDropEvent& event) const;
    void GrowRows();

    TextGrid& hardware_;
    std::filesystem::path hardwareIni_;
    HardwareTableModel* model_;
};

} // namespace vexa
