/*
 * Checks, after a step of a walk, rules that must hold between the main window and its project. It
 * returns the first broken rule as a Failure with its check and detail, or nothing when all of
 * them hold. The rules cover open dialogs, tabs against pages, unique function and element names,
 * run modes, and link ends. For the active canvas, they also cover its geometry, block places,
 * straight links and a settled execution order. The last check repaints the canvas and reruns the
 * order pass, so a failing call may leave block tags changed.
 */
#include "monkey_invariants.h"

#include "diagram_canvas.h"
#include "execution_order.h"
#include "main_window.h"

#include <QApplication>
#include <QScrollArea>
#include <QTabWidget>

#include <map>
#include <set>
#include <sstream>

namespace vexa::test {

namespace {

// A link with no points between its pins is written with its ends only, and a file read routes
// such a link anew unless its ends are on one line: it must be straight, or a reopened page shows
// another route. Where it would bend, if it does.
std::optional<std::string> BentWhenRead(const TDiagramSideLine& link) {
    // Links with route points, or with an end not on a pin, are left to the other checks.
    if (!link.RoutePoints.empty() || link.EndPin(LinkSide::Source) == nullptr ||
        link.EndPin(LinkSide::Target) == nullptr) {
        return std::nullopt;
    }
    const Point from = link.EndPoint(LinkSide::Source);
    const Point to = link.EndPoint(LinkSide::Target);
    // Ends aligned on x or y pass: 10,40 to 10,90 is straight.
    if (from.X == to.X || from.Y == to.Y) {
        return std::nullopt;
    }
    std::ostringstream bend;
    bend << "runs aslant from " << from.X << "," << from.Y << " to " << to.X << "," << to.Y;
    return bend.str();
}

} // namespace

DiagramCanvas* CanvasOfTab(const TFormMain& window, int index) {
    auto* area = qobject_cast<QScrollArea*>(window.Tabs().widget(index));
    // Null for a tab whose widget is not a scroll area holding a canvas.
    return area != nullptr ? qobject_cast<DiagramCanvas*>(area->widget()) : nullptr;
}

std::optional<Failure> CheckInvariants(TFormMain& window) {
    const Project& project = window.CurrentProject();
    const auto broken = [](std::string check, std::string detail) {
        return Failure{0, std::move(check), std::move(detail)};
    };
    if (QApplication::activeModalWidget() != nullptr) {
        return broken("no dialog is left open", "");
    }
    const int tabs = window.Tabs().count();
    if (tabs != static_cast<int>(project.PageCount())) {
        return broken("one tab per page", std::to_string(tabs) + " tabs, " +
                                              std::to_string(project.PageCount()) + " pages");
    }
    for (int i = 0; i < tabs; ++i) {
        DiagramCanvas* canvas = CanvasOfTab(window, i);
        // Compares addresses, so the tab must show that very page object, not an equal one.
        if (canvas == nullptr || &canvas->Page() != &project.Page(static_cast<std::size_t>(i))) {
            return broken("each tab shows its page of the project", "tab " + std::to_string(i));
        }
    }
    // An empty tab widget reports index -1, so the active page is only checked when some tab
    // exists.
    if (tabs > 0 &&
        (window.Tabs().currentIndex() < 0 ||
         static_cast<std::size_t>(window.Tabs().currentIndex()) != project.ActivePage())) {
        return broken("the active tab shows the active page",
                      "tab " + std::to_string(window.Tabs().currentIndex()) + ", page " +
                          std::to_string(project.ActivePage()));
    }
    const bool running = window.Session().Run().Running();
    std::set<std::string> functions;
    std::map<std::string, std::string> names;
    for (std::size_t p = 0; p < project.PageCount(); ++p) {
        const TatDiagram& page = project.Page(p);
        if (!functions.insert(page.FCName()).second) {
            return broken("function names are unique", page.FCName());
        }
        // A page's RunMode must be 1 while the simulation runs and 0 otherwise.
        if (page.RunMode() != (running ? 1 : 0)) {
            return broken("pages run while the simulation runs", page.FCName());
        }
        std::set<const TCustomDiagramBlock*> blocks;
        for (std::size_t b = 0; b < page.BlockCount(); ++b) {
            const TCustomDiagramBlock& block = page.Block(b);
            blocks.insert(&block);
            if (block.RunMode != page.RunMode()) {
                return broken("blocks run with their page", page.FCName() + "." + block.Name);
            }
            // Unnamed blocks are exempt. The map keeps the first page of each name, so the detail
            // names both pages.
            if (!block.Name.empty() && !names.emplace(block.Name, page.FCName()).second) {
                return broken("element names are unique in the project",
                              block.Name + " on " + names[block.Name] + " and " + page.FCName());
            }
        }
        for (std::size_t l = 0; l < page.LinkCount(); ++l) {
            const TDiagramSideLine& link = page.Link(l);
            for (const LinkSide side : {LinkSide::Source, LinkSide::Target}) {
                const LinkEnd& end = link.End(side);
                const char* which = side == LinkSide::Source ? " source" : " target";
                // Anchors are looked up among the blocks of this page collected above, so an end
                // on a block of any other page fails.
                if (end.Anchor == nullptr || !blocks.contains(end.Anchor)) {
                    return broken("link ends lie on blocks of their page",
                                  page.FCName() + "." + link.Name + which);
                }
                // AnchorIndex must lie from 0 up to one less than the anchor's pin count.
                if (end.AnchorIndex < 0 ||
                    static_cast<std::size_t>(end.AnchorIndex) >= end.Anchor->Pins().size()) {
                    return broken("link ends lie on pins of their block",
                                  page.FCName() + "." + link.Name + which + " pin " +
                                      std::to_string(end.AnchorIndex) + " of " + end.Anchor->Name);
                }
            }
        }
    }
    if (DiagramCanvas* canvas = window.Tabs().ActiveCanvas()) {
        const QWidget& paper =
            *qobject_cast<QScrollArea*>(window.Tabs().currentWidget())->viewport();
        // The canvas rectangle, in viewport coordinates, must enclose the whole viewport; a
        // 300x200 canvas on a 640x480 viewport fails.
        if (!canvas->geometry().contains(paper.rect())) {
            const QRect shown = canvas->geometry();
            return broken("the canvas covers the paper it stands on",
                          "canvas " + std::to_string(shown.width()) + "x" +
                              std::to_string(shown.height()) + ", paper " +
                              std::to_string(paper.width()) + "x" + std::to_string(paper.height()));
        }
        // What the drawing leaves: one more order pass changes nothing.
        canvas->repaint();
        TatDiagram& page = canvas->Page();
        // Tags before the pass, by block index, so the report can show which blocks the pass
        // changed.
        std::vector<std::int64_t> tags;
        for (std::size_t b = 0; b < page.BlockCount(); ++b) {
            tags.push_back(page.Block(b).Tag);
        }
        for (std::size_t b = 0; b < page.BlockCount(); ++b) {
            if (page.Block(b).Left < 0 || page.Block(b).Top < 0) {
                return broken("a drawn page has no block at a negative place",
                              page.FCName() + "." + page.Block(b).Name);
            }
        }
        for (std::size_t l = 0; l < page.LinkCount(); ++l) {
            if (const auto bent = BentWhenRead(page.Link(l))) {
                return broken("a straight link is read back straight",
                              page.FCName() + "." + page.Link(l).Name + " " + *bent);
            }
        }
        // A true result is taken as the pass having changed the order; the detail lists each block
        // whose tag differs, as its name followed by old->new.
        if (AssignExecutionOrder(page)) {
            std::string moved;
            for (std::size_t b = 0; b < page.BlockCount(); ++b) {
                if (page.Block(b).Tag != tags[b]) {
                    moved += " " + page.Block(b).Name + " " + std::to_string(tags[b]) + "->" +
                             std::to_string(page.Block(b).Tag);
                }
            }
            return broken("the drawn page's execution order is settled",
                          page.FCName() + ":" + moved);
        }
    }
    return std::nullopt;
}

} // namespace vexa::test
