/*
 * Builds the hardware configurator window: a splitter with the module tree on one side and, on the
 * other, the slot grid above a status label. The grid's RowChanged signal reaches RowChanged here,
 * which asks ModuleBeyondImage about the changed slot. That call either sets a warning line, which
 * is also sent on as ModuleWarning, or clears the line.
 */
#include "hardware_window.h"

#include "catalog.h"
#include "hardware_grid.h"
#include "hardware_warnings.h"
#include "module_tree_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>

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
      hardware_(hardware), tree_(new ModuleTreeView), grid_(nullptr), status_(new QLabel) {
    setWindowTitle("Hardware configurator");
    setFixedSize(kWidth, kHeight);

    // Written before the grid is built, so the grid's model already finds the headings in row 0.
    WriteHeadings(hardware);
    // No parent is given here; the slot layout takes the grid over when the grid is added to it.
    grid_ = new HardwareGrid(hardware, programFolder / "HW.ini");
    tree_->Load(programFolder / "HWTree.ini",
                Catalog::FromFile((programFolder / "HW.ini").string()));

    status_->setObjectName("StatusLine");
    connect(grid_, &HardwareGrid::RowChanged, this, &TFormHW::RowChanged);
    auto* slotPane = new QWidget;
    auto* slotLayout = new QVBoxLayout(slotPane);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    slotLayout->addWidget(grid_, 1);
    slotLayout->addWidget(status_);

    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->addWidget(tree_);
    splitter->addWidget(slotPane);
    splitter->setChildrenCollapsible(false);
    splitter->setStretchFactor(1, 1);
    // The tree starts at its fixed width and the slot pane takes the rest; the stretch factor
    // gives any extra space to the slot pane.
    splitter->setSizes({kTreeWidth, kWidth - kTreeWidth});
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);
}

void TFormHW::ShowTable() {
    grid_->ShowTable();
    // A reloaded table makes the last warning stale, so the line is emptied.
    status_->clear();
}

QString TFormHW::StatusLine() const {
    return status_->text();
}

// The line is about the slot last changed: a module that fits there, or an emptied slot, clears
// it.
void TFormHW::RowChanged(int row) {
    const std::optional<std::string> line = ModuleBeyondImage(hardware_, row);
    status_->setText(line ? QString::fromStdString(*line) : QString());
    if (line) {
        emit ModuleWarning(status_->text());
    }
}

void TFormHW::ShowOnTop() {
    show();
    raise();
    activateWindow();
}

void TFormHW::showEvent(QShowEvent* event) {
    // placed_ is set even when there is no parent, so a window first shown without a parent is
    // never centred later.
    if (!placed_ && parentWidget() != nullptr) {
        move(parentWidget()->frameGeometry().center() - rect().center());
    }
    placed_ = true;
    QWidget::showEvent(event);
}

} // namespace vexa
