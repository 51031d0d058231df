/*
 * Draws the function tab strip with a colour per tab, kept in each tab's data. Tabs are drawn with
 * the current one last so it overlaps its neighbours.
 */
#include "function_tabs.h"

#include <QStyleOptionTab>
#include <QStylePainter>

namespace vexa {

QColor EventTabColor(int event) {
    // Event 0 gives white; every other code, including -1, gives the blue.
    return event == 0 ? QColor(255, 255, 255) : QColor(166, 202, 240);
}

void FunctionTabBar::SetTabColor(int index, const QColor& color) {
    setTabData(index, color);
    update();
}

QColor FunctionTabBar::TabColor(int index) const {
    const QVariant color = tabData(index);
    // A tab that was never given a colour has no valid data and is painted as the free cycle.
    return color.isValid() ? color.value<QColor>() : EventTabColor(0);
}

// The current tab last, so that it overlaps its neighbours as a raised tab does.
void FunctionTabBar::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    const auto paintTab = [&](int index) {
        QStyleOptionTab option;
        initStyleOption(&option, index);
        const QColor color = TabColor(index);
        // The colour is set on several palette roles because styles differ in which role they use
        // to fill a tab.
        option.palette.setColor(QPalette::Button, color);
        option.palette.setColor(QPalette::Window, color);
        option.palette.setColor(QPalette::Base, color);
        painter.drawControl(QStyle::CE_TabBarTab, option);
    };
    for (int index = 0; index < count(); ++index) {
        if (index != currentIndex()) {
            paintTab(index);
        }
    }
    // currentIndex is -1 when there are no tabs, so nothing is drawn.
    if (currentIndex() >= 0) {
        paintTab(currentIndex());
    }
}

FunctionTabs::FunctionTabs(QWidget* parent) : QTabWidget(parent), bar_(new FunctionTabBar) {
    setTabBar(bar_);
    setTabPosition(QTabWidget::South);
    setMovable(true);
    bar_->setExpanding(false);
}

} // namespace vexa
