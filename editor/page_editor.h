#pragma once

#include "block_environment.h"
#include "diagram.h"
#include "hit_test.h"
#include "undo_history.h"

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vexa {

// The editing commands of one page, as the canvas and the menus call them. Every command that
// changes the page is one undo step; a drag is one step however far it goes.
class PageEditor {
public:
    // Insertion places blocks on this grid; a drag moves the selection in its steps.
    static constexpr double kGridSize = 10.0;
    // Each paste of the same text lands this much further down and right.
    static constexpr double kPasteOffset = 20.0;

    // `namesInUse` gives the names every element of the open functions carries, so new elements
    // get names unique in the project.
    PageEditor(TatDiagram& page, const BlockEnvironment& environment,
               std::function<std::set<std::string>()> namesInUse);

    TatDiagram& Page() const { return page_; }
    UndoHistory& History() { return history_; }

    // Starts inserting the class that `identifier` names ("T" and a library tree entry, or the
    // link class): false, and nothing else happens, when no class has that name. With `keep`
    // every placement starts the same insertion again until it is cancelled.
    bool StartInsert(const std::string& identifier, bool keep);
    void CancelInsert();
    // Places a block of the class being inserted with its top left corner at the grid point
    // nearest `at`; null when no block is being inserted. The new block is the selection.
    TCustomDiagramBlock* PlaceBlock(Point at);

    std::vector<TCustomDiagramBlock*> SelectedBlocks() const;
    std::vector<TDiagramSideLine*> SelectedLinks() const;
    void ClearSelection();
    // A click on a control: it becomes the selection, or with `add` it joins the selection or
    // leaves it. A control that may not be selected stays as it is.
    void Select(TDiagramControl& control, bool add);
    // Every block and link that can be selected.
    void SelectAll();
    // The blocks and links lying wholly inside the band join the selection.
    void SelectInside(const Rect& band);

    // Deletes the selected controls except those that may not be deleted, and the links left
    // without a pin.
    void DeleteSelection();
    // Moves each selected block, one after the other in block order, to the end (front) or the
    // start (back) of the drawing order, which is the order the file keeps.
    void BringToFront();
    void SendToBack();

    // A drag of the selection: BeginMove, any number of MoveTo with the offset from where the
    // drag started (snapped so the first selected block lands on the grid), then EndMove, which
    // records the step when anything moved. Links follow their blocks.
    void BeginMove();
    void MoveTo(double dx, double dy);
    void EndMove();
    // A whole move in one call.
    void MoveSelection(double dx, double dy);

    // A drag of one of a link's route handles (a run between two bends) across itself, on the
    // grid: BeginShape (false when no run that may move is under `at`), ShapeTo with the offset
    // from where the drag started, EndShape, which records the step when the route changed. The
    // link keeps that shape until an end of it moves.
    bool BeginShape(TDiagramSideLine& link, Point at);
    void ShapeTo(double dx, double dy);
    void EndShape();
    // The link being shaped; null when none is (also after an undo ended the drag).
    const TDiagramSideLine* ShapingLink() const { return shaping_.link; }

    // Whether a link may join the two pins now: what the canvas shows while the user drags.
    bool MayLink(const PinRef& from, const PinRef& to) const;
    // Draws a link from pin to pin when both blocks are still on the page and the rules allow it;
    // null otherwise.
    TDiagramSideLine* FinishLink(const PinRef& from, const PinRef& to);

    // Any other edit of the page as one step: the change runs, links of `block` follow its pins,
    // and links that lost a pin are removed.
    void Edit(TCustomDiagramBlock& block, const std::function<void()>& change);
    void Edit(const std::function<void()>& change);

    // The selected blocks that may be copied and the links among them, as function-file text.
    std::string CopyText() const;
    // Copies, then deletes the copied controls.
    std::string Cut();
    // Adds the blocks and links of a copied text with fresh names, further down and right at each
    // paste of the same text; they become the selection. False when the text holds no page. A
    // link the connection rules refuse is left out, and OnMessage says so.
    bool Paste(std::string_view text);
    // What a command left undone, for the window's output pane.
    std::function<void(const std::string&)> OnMessage;

    // A command that frees controls (undo, redo, delete, cut, paste) ends a drag first, so the
    // drag never moves a freed block.
    bool Undo();
    bool Redo();

private:
    void DropMove();
    bool OnPage(const TCustomDiagramBlock* block) const;
    void DeleteWhere(bool copyableOnly);
    void Reorder(void (TatDiagram::*move)(TCustomDiagramBlock&));
    void FinishEdit();

    TatDiagram& page_;
    const BlockEnvironment& environment_;
    std::function<std::set<std::string>()> namesInUse_;
    UndoHistory history_;

    std::string inserting_;
    bool keepInserting_ = false;

    struct Moving {
        TCustomDiagramBlock* block;
        Point start;
    };
    std::vector<Moving> moving_;
    std::string beforeMove_;

    struct Shaping {
        TDiagramSideLine* link = nullptr;
        int run = -1;
        std::vector<Point> start;
        bool wasShaped = false;
    };
    Shaping shaping_;

    std::string lastPasted_;
    int pasteCount_ = 0;
};

} // namespace vexa
