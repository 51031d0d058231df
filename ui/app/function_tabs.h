#pragma once

#include <QColor>
#include <QTabBar>
#include <QTabWidget>

namespace vexa {

// The tab strip of the function pages: each tab is filled with its own colour.
class FunctionTabBar : public QTabBar {
public:
    using QTabBar::QTabBar;

    void SetTabColor(int index, const QColor& color);
    QColor TabColor(int index) const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The function pages: tabs at the bottom, movable, several rows allowed, coloured by event.
class FunctionTabs : public QTabWidget {
public:
    explicit FunctionTabs(QWidget* parent = nullptr);

    FunctionTabBar& Bar() const { return *bar_; }

private:
    FunctionTabBar* bar_;
};

// The colour of a function's tab: white for the free cycle, sky blue for every other event.
QColor EventTabColor(int event);

} // namespace vexa
