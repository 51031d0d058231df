#pragma once

#include "designer_session.h"
#include "diagram_canvas.h"
#include "function_tabs.h"

#include <QString>

#include <functional>

namespace vexa {

class FunctionPage;

// The session's function pages, one tab each, in the project's order: the tabs follow the
// session's notices, the current tab is the active page, and a tab dragged along the strip moves
// its page. Each tab's canvas edits through the session's editor of its page.
class PageTabs : public FunctionTabs {
    Q_OBJECT

public:
    PageTabs(DesignerSession& session, Clipboard& clipboard, DiagramCanvas::Hooks hooks,
             QWidget* parent = nullptr);

    FunctionPage* PageAt(int index) const;
    // The active page, its canvas, editor and handlers; null when there is none.
    TatDiagram* ActiveDiagram() const;
    DiagramCanvas* ActiveCanvas() const;
    PageEditor* ActiveEditor() const;
    DiagramHandlers* ActiveHandlers() const;
    QColor TabColor(int index) const { return Bar().TabColor(index); }

    // An open in-place edit is finished before a command reads or replaces the pages.
    void FinishEdits();
    // `command`, after FinishEdits.
    std::function<void()> AfterEdits(std::function<void()> command);
    void RepaintActive();
    // Every page, with the project's symbol switch.
    void RepaintAll();
    // Brings up the page of a block an address check refused, the block selected and in view, and
    // says where it is, as the command-line tool does.
    void ShowBlock(const AddressCheck& check);

signals:
    // The active function's comment, for the status bar.
    void CommentChanged(const QString& comment);
    // A line for the output pane: an editor's message, where a refused block is.
    void MemoLine(const QString& text);
    // A mouse release on the tab strip while editing.
    void StripReleased(QPoint globalPosition, bool rightButton);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PagesChanged();
    void AddTab(TatDiagram& page, int index);
    void ActiveTabChanged(int index);
    void PropertyChanged(TatDiagram& page);
    void ShowTabLook(int index);

    DesignerSession& session_;
    Clipboard& clipboard_;
    DiagramCanvas::Hooks hooks_;
    Subscription pagesChanged_;
};

} // namespace vexa
