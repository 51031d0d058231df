/*
 * Lets the user edit the panel's display strings in a two-column grid: a read-only row number and
 * a text cell edited through a one-line editor that runs the display-text validator. Each showing
 * reloads the text column from the panel, converting each Windows-1251 row to UTF-8. OK commits
 * any open editor, cleans every cell again, converts it back and hands the whole list to the panel
 * before hiding. The grid starts with no edit triggers, and an event filter on its viewports turns
 * editing on at the first mouse press; Cancel only hides.
 */
#include "display_strings_window.h"

#include "display_strings_editor.h"
#include "display_text_validator.h"
#include "panel_model.h"
#include "text_file.h"

#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>

namespace vexa {

namespace {

constexpr int kNumberColumn = 0;
constexpr int kTextColumn = 1;
constexpr int kMargin = 6;
// The grid spans 6 to 431 pixels from the top, which leaves a 9-pixel gap above the buttons at
// 440.
constexpr int kGridHeight = 425;
constexpr int kButtonTop = 440;

// The text cells edit through a validator that keeps them one line of code page text.
class DisplayTextDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The option and index are ignored because every text cell gets the same editor; the validator
    // is parented to the editor, so it is destroyed with it.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex&) const override {
        auto* editor = new QLineEdit(parent);
        editor->setFrame(false);
        editor->setValidator(new DisplayTextValidator(editor));
        return editor;
    }
};

// The row index becomes the cell text, so row 0 shows "0".
QTableWidgetItem* NumberItem(int number) {
    auto* item = new QTableWidgetItem(QString::number(number));
    // The numbers are the ones the string display block uses; they are not for editing.
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

} // namespace

// The row count comes from kDisplayStringRows; the grid and buttons are children of the window, so
// Qt deletes them with it.
TFormDisplayStr::TFormDisplayStr(PanelModel& panel, QWidget* parent)
    : QWidget(parent, Qt::Window), panel_(panel),
      grid_(new QTableWidget(static_cast<int>(kDisplayStringRows), 2, this)),
      ok_(new QPushButton("OK", this)), cancel_(new QPushButton("Cancel", this)) {
    setWindowTitle("Display Sring");
    resize(404, 505);

    QFont font = grid_->font();
    font.setPixelSize(16);
    grid_->setFont(font);
    grid_->setHorizontalHeaderLabels({QString::fromUtf8("№"), QString::fromUtf8("Техт")});
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setMinimumSectionSize(1);
    grid_->verticalHeader()->setDefaultSectionSize(24);
    grid_->horizontalHeader()->setFixedHeight(24);
    grid_->setColumnWidth(kNumberColumn, 64);
    grid_->setColumnWidth(kTextColumn, 300);
    // Only the text column gets the validating delegate; the number cells cannot be edited at all
    // because NumberItem clears their editable flag.
    grid_->setItemDelegateForColumn(kTextColumn, new DisplayTextDelegate(grid_));
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Mouse presses on an item view go to its viewport, not to the table itself, so the filter
    // watches the cell area and the header's viewport.
    grid_->viewport()->installEventFilter(this);
    grid_->horizontalHeader()->viewport()->installEventFilter(this);
    // Both items of every row exist from the start, so LoadStrings and Accept can call item() on
    // any row without a null check.
    for (int row = 0; row < grid_->rowCount(); ++row) {
        grid_->setItem(row, kNumberColumn, NumberItem(row));
        grid_->setItem(row, kTextColumn, new QTableWidgetItem);
    }

    ok_->setGeometry(64, kButtonTop, 75, 25);
    cancel_->setGeometry(176, kButtonTop, 75, 25);
    connect(ok_, &QPushButton::clicked, this, &TFormDisplayStr::Accept);
    connect(cancel_, &QPushButton::clicked, this, &QWidget::hide);
}

// show() raises a show event, and with it a reload, only when the window was hidden; for a visible
// window, raise and activate just bring it forward.
void TFormDisplayStr::ShowOnTop() {
    show();
    raise();
    activateWindow();
}

bool TFormDisplayStr::EditingOn() const {
    return grid_->editTriggers() != QAbstractItemView::NoEditTriggers;
}

// Reloading on every show throws away edits left behind by Cancel or by closing the window.
void TFormDisplayStr::showEvent(QShowEvent* event) {
    LoadStrings();
    QWidget::showEvent(event);
}

void TFormDisplayStr::resizeEvent(QResizeEvent* event) {
    // Only the width follows the window; at the initial width of 404 the grid is 392 pixels wide.
    grid_->setGeometry(kMargin, kMargin, width() - 2 * kMargin, kGridHeight);
    QWidget::resizeEvent(event);
}

// The grid starts read-only so that a look at the strings changes nothing; the first click
// switches editing on for good.
bool TFormDisplayStr::eventFilter(QObject* watched, QEvent* event) {
    const bool onGrid =
        watched == grid_->viewport() || watched == grid_->horizontalHeader()->viewport();
    // Only the first press changes the triggers; the press is not consumed, so the same click
    // still selects the cell under it.
    if (onGrid && event->type() == QEvent::MouseButtonPress && !EditingOn()) {
        grid_->setEditTriggers(
            QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
            QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    }
    return QWidget::eventFilter(watched, event);
}

void TFormDisplayStr::LoadStrings() {
    const std::vector<std::string> rows = DisplayStringEditorRows(panel_.DisplayStrings());
    for (std::size_t row = 0; row < rows.size(); ++row) {
        // Only the text column is rewritten; the number items stay as the constructor made them.
        grid_->item(static_cast<int>(row), kTextColumn)
            ->setText(QString::fromStdString(Cp1251ToUtf8(rows[row])));
    }
}

void TFormDisplayStr::Accept() {
    // An editor still open holds text the user means to keep.
    if (QWidget* editor = grid_->indexWidget(grid_->currentIndex()); editor != nullptr) {
        // Emitting commitData writes the editor's text into its item before the loop below reads
        // the cells.
        emit grid_->itemDelegateForColumn(kTextColumn)->commitData(editor);
    }
    std::vector<std::string> strings;
    strings.reserve(kDisplayStringRows);
    for (int row = 0; row < grid_->rowCount(); ++row) {
        // Each cell goes through DisplayText again before conversion, so line breaks and
        // characters outside the code page do not reach Utf8ToCp1251, whatever way the text got
        // into the item.
        const QString text = DisplayText(grid_->item(row, kTextColumn)->text());
        strings.push_back(Utf8ToCp1251(text.toStdString()));
    }
    // The panel gets one string per grid row, empty rows included, replacing its whole list in one
    // call.
    panel_.SetDisplayStrings(std::move(strings));
    hide();
}

} // namespace vexa
