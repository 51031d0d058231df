#pragma once

#include <QWidget>

class QPushButton;
class QTableWidget;

namespace vexa {

class PanelModel;

// The display strings editor: the panel's strings 0 to 49 in a grid, written back to the panel
// by OK. Every showing reloads the grid from the panel; Cancel or closing the window keeps the
// panel's list as it was.
class TFormDisplayStr : public QWidget {
    Q_OBJECT

public:
    // The panel outlives the window.
    explicit TFormDisplayStr(PanelModel& panel, QWidget* parent = nullptr);

    // Shows the window on top, filled from the panel's list when it was hidden.
    void ShowOnTop();

    QTableWidget* Grid() const { return grid_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }
    // Whether the first click on the grid switched cell editing on.
    bool EditingOn() const;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LoadStrings();
    void Accept();

    PanelModel& panel_;
    QTableWidget* grid_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

} // namespace vexa
