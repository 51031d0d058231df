/*
 * These tests check the function property dialog: Enter and Escape are taken at dialog level,
 * focus starts on a chosen control, and EventIndex maps the event field's text to an entry. Each
 * exec is answered by AnswerNextModal, whose callback acts on the shown dialog before exec returns
 * its result. One dialog object is reused across the cases of a test.
 */
#include "function_property_dialog.h"
#include "modal_answer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace vexa {
namespace {

// The controls a case can put the focus on before pressing its key.
enum class Target { Name, Comment, EventList, EventText, CancelButton };

QWidget* TargetWidget(const TFormPropertyPage& page, Target target) {
    switch (target) {
    case Target::Name:
        return page.EditName();
    case Target::Comment:
        return page.EditComment();
    case Target::EventList:
        return page.ComboBoxEvent();
    case Target::EventText:
        return page.ComboBoxEvent()->lineEdit();
    case Target::CancelButton:
        return page.ButtonCancel();
    }
    // Reached only for a value outside the listed enumerators.
    return nullptr;
}

// The dialog takes Enter and Escape before the control with the focus does.
TEST(FunctionPropertyDialog, EnterIsOkAndEscapeIsCancelWhereverTheFocusIs) {
    struct Case {
        Target target;
        int key;
        int result;
    };
    // Return on the Cancel button still accepts, which shows the dialog handles the key before the
    // button does.
    const Case cases[] = {
        {Target::Comment, Qt::Key_Return, QDialog::Accepted},
        {Target::Comment, Qt::Key_Enter, QDialog::Accepted},
        {Target::EventList, Qt::Key_Return, QDialog::Accepted},
        {Target::EventText, Qt::Key_Return, QDialog::Accepted},
        {Target::Name, Qt::Key_Escape, QDialog::Rejected},
        {Target::EventText, Qt::Key_Escape, QDialog::Rejected},
        {Target::CancelButton, Qt::Key_Return, QDialog::Accepted},
    };
    TFormPropertyPage page;
    for (const Case& c : cases) {
        test::AnswerNextModal<TFormPropertyPage>([&](TFormPropertyPage& shown) {
            QWidget* target = TargetWidget(shown, c.target);
            target->setFocus();
            // The event goes straight to the focused control, as a real key press would.
            QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier);
            QApplication::sendEvent(target, &press);
        });
        EXPECT_EQ(page.exec(), c.result)
            << "target " << static_cast<int>(c.target) << " key " << c.key;
    }
    // On Return an editable combo box would normally insert its edited text; the count staying at
    // 4 shows the dialog took the key first.
    EXPECT_EQ(page.ComboBoxEvent()->count(), 4) << "Enter in the event field adds no entry";
}

TEST(FunctionPropertyDialog, FocusGoesToTheNameOrElseToTheEventList) {
    TFormPropertyPage page;
    for (const bool nameEnabled : {true, false}) {
        // With the name disabled, focus falls back to the event list.
        page.EditName()->setEnabled(nameEnabled);
        QWidget* focused = nullptr;
        test::AnswerNextModal<TFormPropertyPage>([&](TFormPropertyPage& shown) {
            focused = shown.focusWidget();
            // Rejecting ends exec, so the loop can run the next case.
            shown.reject();
        });
        page.exec();
        EXPECT_EQ(focused, nameEnabled ? static_cast<QWidget*>(page.EditName())
                                       : static_cast<QWidget*>(page.ComboBoxEvent()));
    }
}

// The event read is the position of the entry with the text in the field, -1 for a text of the
// user's own.
TEST(FunctionPropertyDialog, EventIsThePositionOfTheEntryWithTheText) {
    TFormPropertyPage page;
    EXPECT_EQ(page.ComboBoxEvent()->currentText(), "Free Cycle");
    EXPECT_EQ(page.EventIndex(), 0);
    page.ComboBoxEvent()->setCurrentIndex(1);
    EXPECT_EQ(page.ComboBoxEvent()->currentText(), "Before PLC run.");
    page.ComboBoxEvent()->setEditText("Interrupt 1s");
    // "Interrupt 1s" is the fourth entry, so its position is 3.
    EXPECT_EQ(page.EventIndex(), 3);
    page.ComboBoxEvent()->setEditText("Every minute");
    EXPECT_EQ(page.EventIndex(), -1);
    page.ComboBoxEvent()->setEditText("interrupt 1s");
    // The match is case-sensitive: a lowercase variant counts as the user's own text.
    EXPECT_EQ(page.EventIndex(), -1);
}

} // namespace
} // namespace vexa
