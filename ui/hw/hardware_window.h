#pragma once

#include "text_grid.h"

#include <QWidget>

#include <filesystem>

class QLabel;

namespace vexa {

class HardwareGrid;
class ModuleTreeView;

// The hardware configurator: the module tree of HWTree.ini on the left, the project's hardware
// table on the right. Modules are dragged from the tree onto the slots; the status line under the
// table says when the slot last changed gives its module an area beyond the process image.
class TFormHW : public QWidget {
    Q_OBJECT

public:
    // Writes the headings into the table's row 0 and loads the tree from HWTree.ini in
    // `programFolder`; drops read HW.ini there. The table outlives the window.
    TFormHW(TextGrid& hardware, const std::filesystem::path& programFolder,
            QWidget* parent = nullptr);

    // The grid again from the table, after a project was opened or started anew.
    void ShowTable();
    // Shows the window on top; the first showing centres it on its parent.
    void ShowOnTop();

    ModuleTreeView* Tree() const { return tree_; }
    HardwareGrid* Grid() const { return grid_; }
    QString StatusLine() const;

signals:
    // A drop put a module where its area lies beyond the image: the line the status line shows.
    void ModuleWarning(const QString& line);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void RowChanged(int row);

    const TextGrid& hardware_;
    ModuleTreeView* tree_;
    HardwareGrid* grid_;
    QLabel* status_;
    bool placed_ = false;
};

} // namespace vexa
