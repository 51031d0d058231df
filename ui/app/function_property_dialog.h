#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace vexa {

// The function property dialog: a function's name, comment and event. It changes nothing itself;
// the caller fills the fields, shows it modal and reads them back after OK. Made once and reused,
// so the event list keeps its last choice between showings.
class TFormPropertyPage : public QDialog {
    Q_OBJECT

public:
    explicit TFormPropertyPage(QWidget* parent = nullptr);

    QLineEdit* EditName() const { return editName_; }
    QLineEdit* EditComment() const { return editComment_; }
    QComboBox* ComboBoxEvent() const { return comboBoxEvent_; }
    QPushButton* ButtonOK() const { return buttonOK_; }
    QPushButton* ButtonCancel() const { return buttonCancel_; }

    // The position of the list entry whose text is in the event field; -1 when the text is the
    // user's own.
    int EventIndex() const;

protected:
    // The dialog sees the keys before its controls: Enter is OK and Escape is Cancel.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* editName_;
    QLineEdit* editComment_;
    QComboBox* comboBoxEvent_;
    QPushButton* buttonOK_;
    QPushButton* buttonCancel_;
};

} // namespace vexa
