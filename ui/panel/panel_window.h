#pragma once

#include "simulation_run.h"

#include <QString>
#include <QWidget>

#include <array>

class QPushButton;

namespace vexa {

class PanelModel;
class TLCDLine;

// The operator panel: the four display lines, which show the panel model's lines after every
// flush, and twelve keys that hold their input bits at 1 while a mouse button is down on them.
// The window is made once at start-up and lives until the program ends; closing it only hides
// it.
class TFormDisplay : public QWidget {
    Q_OBJECT

public:
    static constexpr int kKeyCount = 12;

    // The model and the run (whose input bits the keys hold) outlive the panel window.
    TFormDisplay(PanelModel& model, SimulationRun& run, QWidget* parent = nullptr);
    ~TFormDisplay() override;

    // The toolbar's Indicator: shows the window in front of the others.
    void ShowOnTop();

    // LCDLine1 to LCDLine4 for display lines 0 to 3.
    TLCDLine* Line(int line) const;
    // A key by its caption ("F1", "UP", "ESC"...); null when there is none.
    QPushButton* Key(const QString& caption) const;

protected:
    bool event(QEvent* event) override;

private:
    void ShowModelLines();

    PanelModel& model_;
    std::array<TLCDLine*, 4> lines_{};
    std::array<QPushButton*, kKeyCount> keys_{};
};

} // namespace vexa
