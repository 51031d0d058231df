#include "hardware_window.h"

#include "catalog.h"
#include "hardware_grid.h"
#include "module_tree_view.h"

#include <QHBoxLayout>
#include <QSplitter>

namespace vexa {

namespace {

constexpr int kWidth = 887;
constexpr int kHeight = 350;
constexpr int kTreeWidth = 136;

void WriteHeadings(TextGrid& hardware) {
    const TextGrid headings = MakeHardwareTable();
    for (int column = 0; column < headings.ColumnCount(); ++column) {
        hardware.SetCell(column, 0, headings.Cell(column, 0));
    }
}

} // namespace

TFormHW::TFormHW(TextGrid& hardware, const std::filesystem::path& programFolder, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      tree_(new ModuleTreeView), grid_(nullptr) {
    setWindowTitle("Hardware configurator");
    setFixedSize(kWidth, kHeight);

    WriteHeadings(hardware);
    grid_ = new HardwareGrid(hardware, programFolder / "HW.ini");
    tree_->Load(programFolder / "HWTree.ini",
                Catalog::FromFile((programFolder / "HW.ini").string()));

    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->addWidget(tree_);
    splitter->addWidget(grid_);
    splitter->setChildrenCollapsible(false);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({kTreeWidth, kWidth - kTreeWidth});
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);
}

void TFormHW::ShowTable() {
    grid_->ShowTable();
}

void TFormHW::ShowOnTop() {
    show();
    raise();
    activateWindow();
}

void TFormHW::showEvent(QShowEvent* event) {
    if (!placed_ && parentWidget() != nullptr) {
        move(parentWidget()->frameGeometry().center() - rect().center());
    }
    placed_ = true;
    QWidget::showEvent(event);
}

} // namespace vexa
