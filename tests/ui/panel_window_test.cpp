#include "panel_window.h"

#include "lcd_line.h"
#include "panel_model.h"
#include "process_image.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <memory>
#include <string>

namespace vexa {
namespace {

std::uint8_t InputByte(const ProcessImage& image, std::size_t byte) {
    return image.Bytes(Area::I)[byte];
}

class PanelWindowTest : public ::testing::Test {
protected:
    PanelWindowTest() : panel(model, run) {}

    // Mouse events through the window, as the windowing system delivers them, so the key that
    // took the press also gets the release wherever the pointer is.
    void PressOn(QWidget* key, Qt::MouseButton button) {
        // The press goes to the window handle at the key's centre, so Qt routes it to the key as
        // it would a real click.
        QTest::mousePress(panel.windowHandle(), button, {}, key->geometry().center());
    }
    void ReleaseAt(QPoint point, Qt::MouseButton button) {
        QTest::mouseRelease(panel.windowHandle(), button, {}, point);
    }

    // Waits until the window is exposed, since events sent to its window handle need a window on
    // screen.
    void ShowPanel() {
        panel.ShowOnTop();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    }

    PanelModel model;
    ProcessImage image;
    VirtualClock clock;
    SimulationRun run{image, clock};
    // Declared last, so the model and run it is built on already exist.
    TFormDisplay panel;
};

TEST_F(PanelWindowTest, HoldingF3KeepsI12AtOneUntilTheButtonIsReleased) {
    ShowPanel();
    QWidget* f3 = panel.Key("F3");
    ASSERT_NE(f3, nullptr);

    // The bit stays set while the button is held, still after 50 ms, and clears only on release.
    PressOn(f3, Qt::LeftButton);
    EXPECT_TRUE(image.ReadBit("I1.2").value);
    EXPECT_EQ(InputByte(image, 1), 0x04);
    QTest::qWait(50);
    EXPECT_EQ(InputByte(image, 1), 0x04);
    ReleaseAt(f3->geometry().center(), Qt::LeftButton);
    EXPECT_FALSE(image.ReadBit("I1.2").value);
    EXPECT_EQ(InputByte(image, 1), 0x00);
}

// Each mouse button sets the key's bit. The release lands on the first display line, yet it still
// clears the bit because the key that took the press gets the release.
TEST_F(PanelWindowTest, AnyButtonWorksAKeyAndAReleaseOutsideItClearsTheBit) {
    ShowPanel();
    QWidget* up = panel.Key("UP");
    const QPoint onTheDisplay = panel.Line(0)->geometry().center();
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        SCOPED_TRACE(button);
        PressOn(up, button);
        EXPECT_EQ(InputByte(image, 0), 0x02);
        ReleaseAt(onTheDisplay, button);
        EXPECT_EQ(InputByte(image, 0), 0x00);
    }
}

// Hiding the window lets go a key that is still held down.
TEST_F(PanelWindowTest, AKeyHeldWhenTheWindowHidesIsLetGo) {
    ShowPanel();
    PressOn(panel.Key("ESC"), Qt::LeftButton);
    EXPECT_EQ(InputByte(image, 0), 0x20);
    panel.hide();
    EXPECT_EQ(InputByte(image, 0), 0x00);
}

TEST_F(PanelWindowTest, EachKeyDrivesTheInputBitOfItsHint) {
    ShowPanel();
    struct KeyBit {
        const char* caption;
        const char* address;
        std::size_t byte;
        std::uint8_t mask;
    };
    // F1 to F6 are I1.0 to I1.5, and the arrows, ENT and ESC are I0.0 to I0.5. Each button's
    // tooltip names its address.
    const KeyBit keys[] = {
        {"F1", "I1.0", 1, 0x01}, {"F2", "I1.1", 1, 0x02},  {"F3", "I1.2", 1, 0x04},
        {"F4", "I1.3", 1, 0x08}, {"F5", "I1.4", 1, 0x10},  {"F6", "I1.5", 1, 0x20},
        {"LF", "I0.0", 0, 0x01}, {"UP", "I0.1", 0, 0x02},  {"RT", "I0.2", 0, 0x04},
        {"DN", "I0.3", 0, 0x08}, {"ENT", "I0.4", 0, 0x10}, {"ESC", "I0.5", 0, 0x20},
    };
    for (const KeyBit& key : keys) {
        SCOPED_TRACE(key.caption);
        QPushButton* button = panel.Key(key.caption);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->toolTip(), key.address);
        EXPECT_EQ(button->size(), QSize(41, 33));
        PressOn(button, Qt::LeftButton);
        EXPECT_EQ(InputByte(image, key.byte), key.mask);
        // Pressing one key leaves the other input byte at zero.
        EXPECT_EQ(InputByte(image, 1 - key.byte), 0);
        ReleaseAt(button->geometry().center(), Qt::LeftButton);
        EXPECT_EQ(InputByte(image, key.byte), 0);
    }
}

TEST_F(PanelWindowTest, AFlushShowsWhatWasPutOnTheRightLines) {
    model.SetDisplayStrings({"Temp"});
    // The arguments here are column, line and value, as the flushed text shows. PutReal's last
    // argument is the number of decimals: 3.14159 shows as "3.14" from column 2.
    model.PutString(0, 0, 0);
    model.PutInteger(14, 1, -42);
    model.PutReal(2, 3, 3.14159, 2);
    for (int line = 0; line < 4; ++line) {
        EXPECT_EQ(panel.Line(line)->Text(), "") << "nothing shows before the flush";
    }

    model.Flush();
    // Each line is 16 cells padded with spaces. -42 put at column 14 has two cells left, so only
    // "-4" shows.
    EXPECT_EQ(panel.Line(0)->Text(), "Temp            ");
    EXPECT_EQ(panel.Line(1)->Text(), "              -4");
    EXPECT_EQ(panel.Line(2)->Text(), std::string(16, ' '));
    EXPECT_EQ(panel.Line(3)->Text(), "  3.14          ");
}

TEST_F(PanelWindowTest, LinesHaveThePanelSettings) {
    EXPECT_EQ(panel.windowTitle(), "Display");
    for (int line = 0; line < 4; ++line) {
        TLCDLine* lcd = panel.Line(line);
        SCOPED_TRACE(line);
        EXPECT_EQ(lcd->objectName(), QStringLiteral("LCDLine%1").arg(line + 1));
        EXPECT_EQ(lcd->geometry(), QRect(8, 8 + 32 * line, 297, 33));
        EXPECT_EQ(lcd->Layout().chars, 16);
        EXPECT_EQ(lcd->CellColorOn(), QColor(0, 255, 255));
        EXPECT_EQ(lcd->BoardColor(), QColor(Qt::black));
        EXPECT_TRUE(lcd->CharSpace());
        EXPECT_EQ(lcd->FrameHeight(), LcdFrameHeight::Single);
        EXPECT_EQ(lcd->FrameStyle(), LcdFrameStyle::Relief);
    }
}

// The window lives from start-up to exit: closing only hides it, a hidden panel still follows
// the flushes, and the model outlives it without calling into it.
TEST(PanelWindowLifecycleTest, ClosingHidesAndTheModelOutlivesTheWindow) {
    // The model, image, clock and run live outside the block, so they outlive the panel.
    PanelModel model;
    ProcessImage image;
    VirtualClock clock;
    SimulationRun run(image, clock);
    {
        TFormDisplay panel(model, run);
        panel.ShowOnTop();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
        // close() returns true but only hides the panel, and the hidden panel still takes the
        // flush that follows.
        EXPECT_TRUE(panel.close());
        EXPECT_FALSE(panel.isVisible());
        model.PutInteger(0, 2, 7);
        model.Flush();
        EXPECT_EQ(panel.Line(2)->Text().substr(0, 2), "7 ");
        panel.ShowOnTop();
        EXPECT_TRUE(panel.isVisible());
    }
    model.PutInteger(0, 0, 1);
    model.Flush();
    // After the panel is gone the flush still works, and the model keeps the shown text itself.
    EXPECT_EQ(model.ShownLine(0).substr(0, 1), "1");
}

} // namespace
} // namespace vexa
