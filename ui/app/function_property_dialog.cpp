/*
 * Builds a modal dialog for a function's name, comment and event, with the event chosen from an
 * editable list. The constructor installs the dialog as event filter on every child widget, so
 * Enter and Escape close it from any control. EventIndex maps the combo text back to a list
 * position. showEvent picks the first focused field.
 */
#include "function_property_dialog.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vexa {

TFormPropertyPage::TFormPropertyPage(QWidget* parent)
    : QDialog(parent), editName_(new QLineEdit), editComment_(new QLineEdit),
      comboBoxEvent_(new QComboBox), buttonOK_(new QPushButton("OK")),
      buttonCancel_(new QPushButton("Cancel")) {
    setWindowTitle("Function property");
    setModal(true);

    auto* function = new QGroupBox(" Function ");
    auto* functionLayout = new QVBoxLayout(function);
    functionLayout->addWidget(new QLabel("Name:"));
    functionLayout->addWidget(editName_);
    functionLayout->addWidget(new QLabel("Comment:"));
    functionLayout->addWidget(editComment_);

    // The positions of the entries are the event codes a function stores.
    auto* event = new QGroupBox(" Event ");
    auto* eventLayout = new QVBoxLayout(event);
    // The list is editable but NoInsert keeps typed text out of the entries, so EventIndex can
    // return -1 for free text.
    comboBoxEvent_->setEditable(true);
    comboBoxEvent_->setInsertPolicy(QComboBox::NoInsert);
    // Order matters: index 0 is the free cycle, which EventTabColor paints white.
    comboBoxEvent_->addItems({"Free Cycle", "Before PLC run.", "Interrupt 100ms", "Interrupt 1s"});
    comboBoxEvent_->setCurrentIndex(0);
    eventLayout->addWidget(comboBoxEvent_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(buttonOK_);
    buttons->addWidget(buttonCancel_);
    connect(buttonOK_, &QPushButton::clicked, this, &QDialog::accept);
    connect(buttonCancel_, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(function);
    layout->addWidget(event);
    layout->addLayout(buttons);

    // Only the children that exist at this point are filtered; widgets added later would not get
    // the Enter and Escape handling.
    for (QWidget* child : findChildren<QWidget*>()) {
        child->installEventFilter(this);
    }
}

int TFormPropertyPage::EventIndex() const {
    // findText returns -1 when no entry matches; for example, typing "Interrupt 1s" exactly gives
    // 3, while "Interrupt 2s" gives -1.
    return comboBoxEvent_->findText(comboBoxEvent_->currentText());
}

bool TFormPropertyPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter accepts even while the comment field or the combo has focus, and returning
            // true stops the key from reaching that control.
            accept();
            return true;
        case Qt::Key_Escape:
            reject();
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFormPropertyPage::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The caller may disable the name field; focus then goes to the event list.
    if (editName_->isEnabled()) {
        editName_->setFocus();
    } else {
        comboBoxEvent_->setFocus();
    }
}

} // namespace vexa
