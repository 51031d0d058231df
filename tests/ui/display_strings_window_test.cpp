#include "display_strings_window.h"

#include "display_text_validator.h"
#include "panel_model.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <string>
#include <vector>

namespace vexa {
namespace {

constexpr int kTextColumn = 1;

class DisplayStringsWindowTest : public ::testing::Test {
protected:
    void SetUp() override { window.show(); }

    QTableWidget& Grid() const { return *window.Grid(); }

    void ClickCell(int row) {
        const QRect cell = Grid().visualItemRect(Grid().item(row, kTextColumn));
        QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {}, cell.center());
    }

    // Clicks a string's cell and starts typing into it, as a user would; returns the editor.
    QLineEdit* StartTyping(int row, const QString& first) {
        ClickCell(row);
        Type(&Grid(), first);
        return qobject_cast<QLineEdit*>(Grid().indexWidget(Grid().model()->index(row, 1)));
    }

    // Enter closes the editor; the delegate writes its text into the cell a moment later.
    static void Enter(QLineEdit* editor) {
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    // What a keyboard layout would type; QTest spells only ASCII keys.
    static void Type(QWidget* widget, const QString& text) {
        for (const QChar c : text) {
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), {});
        }
    }

    std::vector<std::string> Strings() const { return panel.DisplayStrings(); }

    PanelModel panel;
    TFormDisplayStr window{panel};
};

TEST_F(DisplayStringsWindowTest, ShowsTheNumberedRowsUnderTheirHeadings) {
    EXPECT_EQ(window.windowTitle(), "Display Sring");
    ASSERT_EQ(Grid().rowCount(), 50);
    ASSERT_EQ(Grid().columnCount(), 2);
    EXPECT_EQ(Grid().horizontalHeaderItem(0)->text(), QString::fromUtf8("№"));
    EXPECT_EQ(Grid().horizontalHeaderItem(1)->text(), QString::fromUtf8("Техт"));
    EXPECT_EQ(Grid().item(0, 0)->text(), "0");
    EXPECT_EQ(Grid().item(49, 0)->text(), "49");
    EXPECT_EQ(window.OkButton()->geometry(), QRect(64, 440, 75, 25));
    EXPECT_EQ(window.CancelButton()->geometry(), QRect(176, 440, 75, 25));
}

// However many strings the list held, OK leaves exactly the 50 rows, empty ones included.
TEST_F(DisplayStringsWindowTest, OkMakesTheListExactlyTheFiftyRows) {
    for (const std::size_t count : {std::size_t{0}, std::size_t{5}, std::size_t{60}}) {
        std::vector<std::string> strings;
        for (std::size_t i = 0; i < count; ++i) {
            strings.push_back("s" + std::to_string(i));
        }
        panel.SetDisplayStrings(strings);
        window.hide();
        window.ShowOnTop();
        QTest::mouseClick(window.OkButton(), Qt::LeftButton);

        ASSERT_EQ(Strings().size(), 50u) << count;
        for (std::size_t i = 0; i < 50; ++i) {
            EXPECT_EQ(Strings()[i], i < count ? strings[i] : "") << count << " " << i;
        }
        EXPECT_FALSE(window.isVisible());
    }
}

TEST_F(DisplayStringsWindowTest, TheFirstClickSwitchesEditingOnAndOkKeepsWhatWasTyped) {
    QTest::keyClicks(&Grid(), "x");
    EXPECT_FALSE(window.EditingOn());
    EXPECT_EQ(Grid().indexWidget(Grid().currentIndex()), nullptr);

    QLineEdit* editor = StartTyping(2, "H");
    ASSERT_TRUE(window.EditingOn());
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "ello");
    // OK while the editor is still open keeps its text.
    QTest::mouseClick(window.OkButton(), Qt::LeftButton);
    ASSERT_EQ(Strings().size(), 50u);
    EXPECT_EQ(Strings()[2], "Hello");
}

TEST_F(DisplayStringsWindowTest, CancelKeepsTheOldStringsAndTheNextShowingForgetsTheTyping) {
    panel.SetDisplayStrings({"one", "two"});
    window.hide();
    window.ShowOnTop();
    // Typing on a cell replaces its text, as in a spreadsheet.
    QLineEdit* editor = StartTyping(1, "X");
    ASSERT_NE(editor, nullptr);
    Enter(editor);
    ASSERT_EQ(Grid().item(1, kTextColumn)->text(), "X");

    QTest::mouseClick(window.CancelButton(), Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(Strings(), (std::vector<std::string>{"one", "two"}));
    window.ShowOnTop();
    EXPECT_EQ(Grid().item(1, kTextColumn)->text(), "two");
}

// A string is one line of code page text: a pasted line break goes, a character the code page
// lacks shows as the '?' it would be saved as.
TEST_F(DisplayStringsWindowTest, ALineBreakNeverLandsInAString) {
    QLineEdit* editor = StartTyping(0, "a");
    ASSERT_NE(editor, nullptr);
    QGuiApplication::clipboard()->setText("b\r\nc\nd");
    QTest::keySequence(editor, QKeySequence::Paste);
    EXPECT_EQ(editor->text(), "abcd");
    Enter(editor);
    // A cell filled some other way is cleaned on the way into the list.
    Grid().item(1, kTextColumn)->setText("e\nf");
    QTest::mouseClick(window.OkButton(), Qt::LeftButton);
    EXPECT_EQ(Strings()[0], "abcd");
    EXPECT_EQ(Strings()[1], "ef");

    const struct {
        const char* typed;
        const char* kept;
    } cases[] = {
        {"x\ry", "xy"},
        {"\xE2\x80\xA8z", "z"}, // U+2028 line separator
        {"\xC3\xBC", "?"},
        {"\xF0\x9F\x98\x80!", "?!"},      // u umlaut, an emoji
        {"\xE2\x82\xAC", "\xE2\x82\xAC"}, // the euro sign is in the code page
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DisplayText(QString::fromUtf8(c.typed)), QString::fromUtf8(c.kept)) << c.typed;
    }
}

TEST_F(DisplayStringsWindowTest, CyrillicRoundTripsAsCodePageBytes) {
    const std::string privet = "\xCF\xF0\xE8\xE2\xE5\xF2"; // Привет in Windows-1251
    panel.SetDisplayStrings({privet});
    window.hide();
    window.ShowOnTop();
    EXPECT_EQ(Grid().item(0, kTextColumn)->text(), QString::fromUtf8("Привет"));

    QLineEdit* editor = StartTyping(1, QString::fromUtf8("М"));
    ASSERT_NE(editor, nullptr);
    Type(editor, QString::fromUtf8("ир"));
    Enter(editor);
    QTest::mouseClick(window.OkButton(), Qt::LeftButton);
    EXPECT_EQ(Strings()[0], privet);
    EXPECT_EQ(Strings()[1], "\xCC\xE8\xF0"); // Мир
}

} // namespace
} // namespace vexa
