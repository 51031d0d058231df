#pragma once

#include "monkey_steps.h"

#include <QPoint>
#include <QString>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

class QScrollArea;
class QTreeWidgetItem;
class QWidget;

namespace vexa {

class DiagramCanvas;
class LibraryTreeView;
class TCustomDiagramBlock;
class TFormMain;

namespace test {

using StepNumbers = std::array<std::uint32_t, 4>;

// A user's hands on the designer window: the pointer on the visible paper, the keys where the
// focus is, the menus; and the gestures of a walk made of them. A gesture maps the raw numbers of
// its step onto what the window shows at that moment (the n-th pin, a point of the paper) and
// notes in the log what it chose.
class Hands {
public:
    Hands(TFormMain& window, StepLog& log);

    DiagramCanvas* Canvas() const;

    void SendKey(Qt::Key key, Qt::KeyboardModifiers modifiers);
    // A window key (Ctrl+N, Ctrl+D) pressed wherever the focus is.
    void WindowKey(Qt::Key key) { SendKey(key, Qt::ControlModifier); }
    void Trigger(const QString& menuText);
    // Mostly none; Ctrl or Shift now and then.
    static Qt::KeyboardModifiers Modifiers(std::uint32_t r);

    // A library entry clicked, then a point of the paper; mostly Escape afterwards.
    void PlaceBlock(const StepNumbers& r);
    // A left or right click on the paper; a menu it opens is closed again.
    void Click(const StepNumbers& r);
    void Drag(const StepNumbers& r);
    void Link(const StepNumbers& r);
    void EditInPlace(const StepNumbers& r);
    void ContextMenu(const StepNumbers& r);

private:
    QScrollArea* Area() const;
    std::pair<QWidget*, QPoint> Under(QPoint atViewport);
    QPoint PaperPoint(std::uint32_t rx, std::uint32_t ry);
    QPoint Visible(QPoint onCanvas);
    static void Move(QWidget& widget, QPoint at, Qt::MouseButtons held,
                     Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void DragOnPaper(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers);
    QPoint PinOnCanvas(TCustomDiagramBlock& block, int pin);
    QPoint MiddleOnCanvas(TCustomDiagramBlock& block);
    QWidget* Focus();
    void Note(const std::string& text) { log_.Add("    " + text); }

    TFormMain& window_;
    StepLog& log_;
    LibraryTreeView* tree_ = nullptr;
    std::vector<QTreeWidgetItem*> entries_;
};

} // namespace test
} // namespace vexa
