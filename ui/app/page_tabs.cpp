#include "page_tabs.h"

#include "function_page.h"

#include <QMouseEvent>

#include <algorithm>

namespace vexa {

PageTabs::PageTabs(DesignerSession& session, Clipboard& clipboard, DiagramCanvas::Hooks hooks,
                   QWidget* parent)
    : FunctionTabs(parent), session_(session), clipboard_(clipboard), hooks_(std::move(hooks)),
      pagesChanged_(session.PagesChanged.Subscribe([this] { PagesChanged(); })) {
    connect(this, &QTabWidget::currentChanged, this, &PageTabs::ActiveTabChanged);
    // Dragging a tab reorders the functions: the page order is the file's and the program's.
    connect(&Bar(), &QTabBar::tabMoved, this, [this](int from, int to) {
        session_.MovePage(static_cast<std::size_t>(from), static_cast<std::size_t>(to));
    });
    Bar().installEventFilter(this);
}

FunctionPage* PageTabs::PageAt(int index) const {
    return static_cast<FunctionPage*>(widget(index));
}

TatDiagram* PageTabs::ActiveDiagram() const {
    FunctionPage* tab = PageAt(currentIndex());
    return tab != nullptr ? &tab->Page() : nullptr;
}

DiagramCanvas* PageTabs::ActiveCanvas() const {
    FunctionPage* tab = PageAt(currentIndex());
    return tab != nullptr ? &tab->Canvas() : nullptr;
}

PageEditor* PageTabs::ActiveEditor() const {
    FunctionPage* tab = PageAt(currentIndex());
    return tab != nullptr ? &tab->Editor() : nullptr;
}

DiagramHandlers* PageTabs::ActiveHandlers() const {
    FunctionPage* tab = PageAt(currentIndex());
    return tab != nullptr ? &tab->Handlers() : nullptr;
}

void PageTabs::FinishEdits() {
    for (int i = 0; i < count(); ++i) {
        PageAt(i)->Canvas().FinishEdit();
    }
}

std::function<void()> PageTabs::AfterEdits(std::function<void()> command) {
    return [this, command = std::move(command)] {
        FinishEdits();
        command();
    };
}

void PageTabs::RepaintActive() {
    if (DiagramCanvas* canvas = ActiveCanvas()) {
        canvas->Refresh();
    }
}

void PageTabs::RepaintAll() {
    for (int i = 0; i < count(); ++i) {
        PageAt(i)->Canvas().SetSymbolSwitch(session_.CurrentProject().SymbolSwitch());
        PageAt(i)->Canvas().Refresh();
    }
}

void PageTabs::ShowBlock(const AddressCheck& check) {
    setCurrentIndex(static_cast<int>(check.page));
    FunctionPage* tab = PageAt(currentIndex());
    TatDiagram& page = tab->Page();
    for (std::size_t i = 0; i < page.BlockCount(); ++i) {
        if (&page.Block(i) == check.block) {
            tab->Editor().Select(page.Block(i), false);
            const Rect bounds = check.block->Bounds();
            const QPoint centre = tab->Canvas().ToView(
                {(bounds.Left + bounds.Right) / 2, (bounds.Top + bounds.Bottom) / 2});
            tab->Canvas().Refresh();
            tab->ensureVisible(centre.x(), centre.y(), tab->viewport()->width() / 3,
                               tab->viewport()->height() / 3);
        }
    }
    emit MemoLine(QString::fromStdString(RefusalLine(check, session_.CurrentProject().Pages())));
}

// A release on the tab strip is the window's to answer, with the context menu; not while a run
// goes on.
bool PageTabs::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &Bar() && event->type() == QEvent::MouseButtonRelease &&
        session_.May(Command::TabStripRelease)) {
        const auto* release = static_cast<QMouseEvent*>(event);
        emit StripReleased(release->globalPosition().toPoint(),
                           release->button() == Qt::RightButton);
    }
    return FunctionTabs::eventFilter(watched, event);
}

// The session tells every change of its pages at once, so a tab's page is never confused with a
// page made later at the same address. A tab whose page is gone retires; the others stay as they
// are (their scroll position, their open edit), since this may run in the middle of an event on
// its way to one of them.
void PageTabs::PagesChanged() {
    const QSignalBlocker blocker(this);
    const std::vector<TatDiagram*> pages = session_.CurrentProject().Pages();
    for (int i = count() - 1; i >= 0; --i) {
        FunctionPage* tab = PageAt(i);
        if (std::find(pages.begin(), pages.end(), &tab->Page()) == pages.end()) {
            tab->Retire();
            removeTab(i);
        }
    }
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const int index = static_cast<int>(i);
        int shown = index;
        while (shown < count() && &PageAt(shown)->Page() != pages[i]) {
            ++shown;
        }
        if (shown == count()) {
            AddTab(*pages[i], index);
        } else if (shown != index) {
            QWidget* tab = widget(shown);
            removeTab(shown);
            insertTab(index, tab, QString());
        }
        ShowTabLook(index);
    }
    setCurrentIndex(static_cast<int>(session_.CurrentProject().ActivePage()));
    ActiveTabChanged(currentIndex());
}

void PageTabs::AddTab(TatDiagram& page, int index) {
    page.OnChangeProperty = [this](TatDiagram& changed) { PropertyChanged(changed); };
    auto* tab = new FunctionPage(*session_.EditorOf(page), clipboard_, hooks_);
    tab->Editor().OnMessage = [this](const std::string& text) {
        emit MemoLine(QString::fromStdString(text));
    };
    tab->Canvas().SetSymbolSwitch(session_.CurrentProject().SymbolSwitch());
    insertTab(index, tab, QString());
}

void PageTabs::ActiveTabChanged(int index) {
    if (index < 0) {
        emit CommentChanged(QString());
        return;
    }
    session_.SetActivePage(static_cast<std::size_t>(index));
    emit CommentChanged(QString::fromStdString(PageAt(index)->Page().FCComment()));
}

// A page's tab shows its function's name and the colour of its event.
void PageTabs::PropertyChanged(TatDiagram& page) {
    for (int i = 0; i < count(); ++i) {
        if (&PageAt(i)->Page() == &page) {
            ShowTabLook(i);
        }
    }
    if (&page == ActiveDiagram()) {
        emit CommentChanged(QString::fromStdString(page.FCComment()));
    }
}

void PageTabs::ShowTabLook(int index) {
    const TatDiagram& page = PageAt(index)->Page();
    setTabText(index, QString::fromStdString(page.FCName()));
    Bar().SetTabColor(index, EventTabColor(page.FCTypes()));
}

} // namespace vexa
