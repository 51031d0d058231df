#pragma once

#include "text_grid.h"

#include <QWidget>

#include <filesystem>

namespace vexa {

class HardwareGrid;
class ModuleTreeView;

// The hardware configurator: the module tree of HWTree.ini on the left, the project's hardware
// table on the right. Modules are dragged from the tree onto the slots.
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

protected:
    void showEvent(QShowEvent* event) override;

private:
    ModuleTreeView* tree_;
    HardwareGrid* grid_;
    bool placed_ = false;
};

} // namespace vexa
