/*
 * Tests of the Qt side of the prompts. They cover the helpers that turn "description|patterns"
 * file filters into Qt filter strings and back into a suffix, the mapping from message box buttons
 * to answers, and the QtPrompts dialogs themselves. Each dialog test queues an answer with
 * AnswerNextModal before making the call that opens the modal dialog. The answer fills widgets
 * found by their object names and accepts or rejects as a person would. Nested answers meet a
 * message box that comes up while the file dialog is being accepted.
 */
#include "function_property_dialog.h"
#include "modal_answer.h"
#include "qt_prompts.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include <fstream>

namespace vexa {
namespace {

TEST(QtPrompts, FileFiltersTranslateToQtsForm) {
    // A description that already lists its patterns in parentheses is kept as is. Otherwise the
    // patterns are added in parentheses, with semicolons turned into spaces. Several pairs are
    // joined with ";;", and an empty filter stays empty.
    const std::pair<std::string, QString> cases[] = {
        {"PLC Project (*.prg)|*.prg", "PLC Project (*.prg)"},
        {"VexaPLC Designerfunction (*.pou)|*.pou", "VexaPLC Designerfunction (*.pou)"},
        {"Text|*.txt", "Text (*.txt)"},
        {"Lists|*.txt;*.csv", "Lists (*.txt *.csv)"},
        {"Project (*.prg)|*.prg|All|*.*", "Project (*.prg);;All (*.*)"},
        {"", ""},
    };
    for (const auto& [filter, expected] : cases) {
        EXPECT_EQ(QtFileFilter(filter), expected) << filter;
    }
}

// The extension of the first pattern only; "*.*" and "*" give no extension, so nothing would be
// added to a typed name.
TEST(QtPrompts, FilterSuffixIsTheFirstPatternsExtension) {
    const std::pair<QString, QString> cases[] = {
        {"PDF document (*.pdf)", "pdf"},
        {"Lists (*.txt *.csv)", "txt"},
        {"All (*.*)", ""},
        {"All (*)", ""},
    };
    for (const auto& [filter, expected] : cases) {
        EXPECT_EQ(FilterSuffix(filter), expected) << filter.toStdString();
    }
}

TEST(QtPrompts, ConfirmAnswersMapToTheCommands) {
    using Answer = Prompts::Answer;
    EXPECT_EQ(ConfirmAnswer(QMessageBox::Yes, true), Answer::Yes);
    EXPECT_EQ(ConfirmAnswer(QMessageBox::No, true), Answer::No);
    EXPECT_EQ(ConfirmAnswer(QMessageBox::Cancel, true), Answer::Cancel);
    // A closed window gives NoButton, which counts as Cancel when Cancel was offered and as No
    // when it was not.
    EXPECT_EQ(ConfirmAnswer(QMessageBox::NoButton, true), Answer::Cancel) << "window closed";
    EXPECT_EQ(ConfirmAnswer(QMessageBox::NoButton, false), Answer::No) << "no Cancel offered";
}

// The real message box: the question as the command wrote it, the buttons asked for, and the
// button clicked as the answer.
TEST(QtPrompts, ConfirmShowsTheQuestionAndReturnsTheButtonClicked) {
    QtPrompts prompts;
    const std::string question = "VexaPLC будет закрыт. Сохранить изменения?";
    struct Case {
        bool withCancel;
        QMessageBox::StandardButton click;
        Prompts::Answer answer;
    };
    const Case cases[] = {
        {true, QMessageBox::Cancel, Prompts::Answer::Cancel},
        {true, QMessageBox::Yes, Prompts::Answer::Yes},
        {false, QMessageBox::No, Prompts::Answer::No},
    };
    // Each case clicks one button and expects its answer; the box has three buttons with Cancel
    // and two without.
    for (const Case& c : cases) {
        QString shown;
        qsizetype buttons = 0;
        test::AnswerNextModal<QMessageBox>([&](QMessageBox& box) {
            shown = box.text();
            buttons = box.buttons().size();
            box.button(c.click)->click();
        });
        EXPECT_EQ(prompts.Confirm(question, c.withCancel), c.answer);
        EXPECT_EQ(shown.toStdString(), question);
        EXPECT_EQ(buttons, c.withCancel ? 3 : 2);
    }
}

TEST(QtPrompts, SaveAddsTheDefaultExtensionAndAsksBeforeOverwriting) {
    test::TempFolder folder;
    QtPrompts prompts;
    // Checks the filter as Qt shows it, then types the name into the dialog's own name field and
    // accepts.
    const auto typeName = [&](QFileDialog& dialog, const QString& name) {
        EXPECT_EQ(dialog.nameFilters(), QStringList{"PLC Project (*.prg)"});
        dialog.setDirectory(QString::fromStdString(folder.Path().string()));
        // Typed into the name field, as a person does.
        dialog.findChild<QLineEdit*>("fileNameEdit")->setText(name);
        static_cast<QDialog&>(dialog).accept(); // the Save button
    };
    test::AnswerNextModal<QFileDialog>([&](QFileDialog& dialog) { typeName(dialog, "plant"); });
    // ".PRG" is added to "plant" exactly as given, upper case included.
    EXPECT_EQ(prompts.SaveFile(".PRG", "PLC Project (*.prg)|*.prg", {}), folder / "plant.PRG");

    // With the file already there, the prompt asks about overwriting and names the file; Yes
    // returns the same path.
    std::ofstream(folder / "plant.PRG") << "old";
    QString asked;
    test::AnswerNextModal<QFileDialog>([&](QFileDialog& dialog) {
        test::AnswerNextModal<QMessageBox>([&](QMessageBox& box) {
            asked = box.text();
            box.button(QMessageBox::Yes)->click();
        });
        typeName(dialog, "plant.PRG");
    });
    EXPECT_EQ(prompts.SaveFile(".PRG", "PLC Project (*.prg)|*.prg", {}), folder / "plant.PRG");
    EXPECT_TRUE(asked.contains("plant.PRG")) << asked.toStdString();

    // A rejected dialog gives no path.
    test::AnswerNextModal<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_EQ(prompts.OpenFile(".PRG", "PLC Project (*.prg)|*.prg"), std::nullopt);
}

// A name typed without an extension takes the extension of the filter chosen in the dialog.
TEST(QtPrompts, SaveTakesTheExtensionOfTheFilterChosen) {
    test::TempFolder folder;
    QtPrompts prompts;
    test::AnswerNextModal<QFileDialog>([&](QFileDialog& dialog) {
        dialog.setDirectory(QString::fromStdString(folder.Path().string()));
        // Down in the filter box picks the second filter, PDF. So "plan" takes .pdf, not the
        // default .svg.
        QTest::keyClick(dialog.findChild<QComboBox*>("fileTypeCombo"), Qt::Key_Down);
        dialog.findChild<QLineEdit*>("fileNameEdit")->setText("plan");
        static_cast<QDialog&>(dialog).accept();
    });
    EXPECT_EQ(prompts.SaveFile(".svg", "SVG image (*.svg)|*.svg|PDF document (*.pdf)|*.pdf", {}),
              folder / "plan.pdf");
}

// The places added (an installed copy's examples) show in the dialogs' side bar; one that does
// not exist is left out rather than shown as a dead entry.
TEST(QtPrompts, FileDialogsOfferThePlacesThatExist) {
    test::TempFolder folder;
    QtPrompts prompts;
    // Only the folder that exists is offered in the side bar.
    prompts.AddPlace(folder.Path());
    prompts.AddPlace(folder / "missing");
    QList<QUrl> offered;
    test::AnswerNextModal<QFileDialog>([&](QFileDialog& dialog) {
        offered = dialog.sidebarUrls();
        dialog.reject();
    });
    EXPECT_EQ(prompts.OpenFile(".PRG", "PLC Project (*.prg)|*.prg"), std::nullopt);
    const auto has = [&](const std::filesystem::path& place) {
        return offered.contains(QUrl::fromLocalFile(QString::fromStdString(place.string())));
    };
    EXPECT_TRUE(has(folder.Path()));
    EXPECT_FALSE(has(folder / "missing"));
}

// Sends only the key press, delivered at once; the property dialog acts on the press.
void PressKey(QWidget* widget, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

// The property dialog through the prompts: the edit form locks the name and shows the function's
// values; the new form after it starts empty with the event last chosen.
TEST(QtPrompts, EditFunctionFillsTheTwoFormsOfThePropertyDialog) {
    QtPrompts prompts;
    // The edit form: name locked, comment filled, event 2 shown as "Interrupt 100ms". Return in
    // the comment field accepts the dialog.
    test::AnswerNextModal<TFormPropertyPage>([](TFormPropertyPage& page) {
        EXPECT_EQ(page.EditName()->text(), "MAIN");
        EXPECT_FALSE(page.EditName()->isEnabled());
        EXPECT_EQ(page.EditComment()->text(), "main loop");
        EXPECT_EQ(page.ComboBoxEvent()->currentText(), "Interrupt 100ms");
        page.EditComment()->setText("pumps");
        PressKey(page.EditComment(), Qt::Key_Return);
    });
    // Name and event come back unchanged and only the comment is edited.
    auto edited = prompts.EditFunction({"MAIN", "main loop", 2}, false);
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->name, "MAIN");
    EXPECT_EQ(edited->comment, "pumps");
    EXPECT_EQ(edited->event, 2);

    test::AnswerNextModal<TFormPropertyPage>([](TFormPropertyPage& page) {
        EXPECT_EQ(page.EditName()->text(), "");
        EXPECT_TRUE(page.EditName()->isEnabled());
        EXPECT_EQ(page.EditComment()->text(), "");
        page.EditName()->setText("Pump control");
        page.ButtonOK()->click();
    });
    // The new form ignores the values passed in and starts with empty name and comment.
    auto created = prompts.EditFunction({"ignored", "ignored", 0}, true);
    ASSERT_TRUE(created);
    EXPECT_EQ(created->name, "Pump control");
    EXPECT_EQ(created->comment, "");
    EXPECT_EQ(created->event, 2) << "the event last chosen";

    // Escape in the event box's text field cancels, so the typed text is dropped and no function
    // comes back.
    test::AnswerNextModal<TFormPropertyPage>([](TFormPropertyPage& page) {
        page.ComboBoxEvent()->setEditText("Every minute");
        PressKey(page.ComboBoxEvent()->lineEdit(), Qt::Key_Escape);
    });
    EXPECT_EQ(prompts.EditFunction({}, true), std::nullopt);
}

} // namespace
} // namespace vexa
