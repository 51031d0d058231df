#include "panel_window.h"

#include "lcd_line.h"
#include "panel_model.h"

#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>

#include <string>

namespace vexa {

namespace {

struct KeyPlace {
    const char* caption;
    int x;
    int y;
    const char* address;
};

constexpr std::array<KeyPlace, TFormDisplay::kKeyCount> kKeys{{
    {"F1", 12, 146, "I1.0"},
    {"F2", 60, 146, "I1.1"},
    {"F3", 108, 146, "I1.2"},
    {"F4", 156, 146, "I1.3"},
    {"F5", 204, 146, "I1.4"},
    {"F6", 252, 146, "I1.5"},
    {"LF", 311, 55, "I0.0"},
    {"UP", 351, 23, "I0.1"},
    {"RT", 391, 55, "I0.2"},
    {"DN", 351, 86, "I0.3"},
    {"ENT", 335, 146, "I0.4"},
    {"ESC", 391, 146, "I0.5"},
}};

constexpr int kKeyWidth = 41;
constexpr int kKeyHeight = 33;
constexpr int kLineX = 8;
constexpr std::array<int, 4> kLineY{8, 40, 72, 104};
constexpr int kLineWidth = 297;
constexpr int kLineHeight = 33;

// Any mouse button holds the key's input bit at 1 until it is let go. The press is always
// accepted, so the key keeps the mouse and gets the release also when the pointer has left it.
class PanelKey : public QPushButton {
public:
    PanelKey(const KeyPlace& place, SimulationRun& run, QWidget* parent)
        : QPushButton(QString::fromLatin1(place.caption), parent), run_(run),
          address_(place.address) {
        setGeometry(place.x, place.y, kKeyWidth, kKeyHeight);
        setToolTip(QString::fromLatin1(place.address));
        // Only the mouse works the keys.
        setFocusPolicy(Qt::NoFocus);
        QFont captionFont = font();
        captionFont.setBold(true);
        captionFont.setPixelSize(13);
        setFont(captionFont);
    }

    // A key held while its window is hidden or blocked by a modal dialog never sees the
    // release; the window lets it go instead, so the input bit does not stay at 1.
    void LetGo() {
        if (held_) {
            held_ = false;
            run_.HoldKey(address_, false);
        }
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        held_ = true;
        run_.HoldKey(address_, true);
        QPushButton::mousePressEvent(event);
        event->accept();
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        held_ = false;
        run_.HoldKey(address_, false);
        QPushButton::mouseReleaseEvent(event);
        event->accept();
    }

private:
    SimulationRun& run_;
    std::string address_;
    bool held_ = false;
};

TLCDLine* MakeLine(int line, QWidget* parent) {
    auto* lcd = new TLCDLine(parent);
    lcd->setObjectName(QStringLiteral("LCDLine%1").arg(line + 1));
    lcd->SetCellSize(2);
    lcd->SetCellSpace(1);
    lcd->SetFrameSize(0);
    lcd->SetFrameColor(QGuiApplication::palette().color(QPalette::Button));
    lcd->SetBoardColor(Qt::black);
    lcd->SetCellColorOn(QColor(0, 255, 255));
    lcd->SetCellColorOff(QGuiApplication::palette().color(QPalette::Highlight));
    lcd->SetCharSpace(true);
    lcd->SetFrameHeight(LcdFrameHeight::Single);
    // Placed last: at the creation values a line of this height would grow to hold one
    // character of the larger dots.
    lcd->setGeometry(kLineX, kLineY[static_cast<std::size_t>(line)], kLineWidth, kLineHeight);
    return lcd;
}

} // namespace

TFormDisplay::TFormDisplay(PanelModel& model, SimulationRun& run, QWidget* parent)
    : QWidget(parent, Qt::Window), model_(model) {
    setWindowTitle(QStringLiteral("Display"));
    resize(452, 213);

    auto* frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    frame->setGeometry(1, 1, 440, 184);

    for (int line = 0; line < static_cast<int>(lines_.size()); ++line) {
        lines_[static_cast<std::size_t>(line)] = MakeLine(line, this);
    }
    for (std::size_t key = 0; key < kKeys.size(); ++key) {
        keys_[key] = new PanelKey(kKeys[key], run, this);
    }

    ShowModelLines();
    model_.SetFlushedHandler([this] { ShowModelLines(); });
}

TFormDisplay::~TFormDisplay() {
    model_.SetFlushedHandler({});
}

bool TFormDisplay::event(QEvent* event) {
    if (event->type() == QEvent::Hide || event->type() == QEvent::WindowBlocked) {
        for (QPushButton* key : keys_) {
            static_cast<PanelKey*>(key)->LetGo();
        }
    }
    return QWidget::event(event);
}

void TFormDisplay::ShowOnTop() {
    show();
    raise();
    activateWindow();
}

TLCDLine* TFormDisplay::Line(int line) const {
    return lines_.at(static_cast<std::size_t>(line));
}

QPushButton* TFormDisplay::Key(const QString& caption) const {
    for (QPushButton* key : keys_) {
        if (key->text() == caption) {
            return key;
        }
    }
    return nullptr;
}

void TFormDisplay::ShowModelLines() {
    for (int line = 0; line < static_cast<int>(lines_.size()); ++line) {
        lines_[static_cast<std::size_t>(line)]->SetText(model_.ShownLine(line));
    }
}

} // namespace vexa
