/*
 * Carries out one page's editing commands, recording each change as a whole-page snapshot in the
 * UndoHistory built on the same page. Drags take their snapshot at the start and record it at the
 * end only when something changed. moving_ and shaping_ hold raw pointers into the page, so undo,
 * redo, delete and paste call DropMove before touching controls. New elements are named through an
 * ElementNamer seeded from namesInUse_.
 */
#include "page_editor.h"

#include "address_blocks.h"
#include "connection_rules.h"
#include "element_names.h"
#include "function_file.h"
#include "link_route.h"
#include "link_router.h"
#include "registry.h"

#include <cmath>

namespace vexa {

namespace {

constexpr std::string_view kLinkNotPasted = "A link was not pasted: ";

// Rounds to the nearest multiple of kGridSize: 23 gives 20, 27 gives 30.
double Snap(double value) {
    return std::round(value / PageEditor::kGridSize) * PageEditor::kGridSize;
}

bool Selectable(const TDiagramControl& control) {
    return (control.Restrictions & crNoSelect) == 0;
}

// With copyableOnly, as Cut uses it, a control carrying crNoCopy is also spared, besides those
// with crNoDelete or not selected.
bool Removable(const TDiagramControl& control, bool copyableOnly) {
    return control.Selected && (control.Restrictions & crNoDelete) == 0 &&
           (!copyableOnly || (control.Restrictions & crNoCopy) == 0);
}

} // namespace

PageEditor::PageEditor(TatDiagram& page, const BlockEnvironment& environment,
                       std::function<std::set<std::string>()> namesInUse)
    : page_(page), environment_(environment), namesInUse_(std::move(namesInUse)),
      history_(page, environment) {}

// Only the link class may be inserted without a block class; otherwise an unknown identifier
// leaves the insertion state untouched.
bool PageEditor::StartInsert(const std::string& identifier, bool keep) {
    const bool link = identifier == kLinkClassName;
    if (!link && FindBlockClass(identifier) == nullptr) {
        return false;
    }
    inserting_ = identifier;
    keepInserting_ = keep;
    page_.StartInsert(link ? kLinkClassName : identifier);
    return true;
}

void PageEditor::CancelInsert() {
    inserting_.clear();
    keepInserting_ = false;
    page_.CancelInsert();
}

// Requires a block insertion of a known class. The step is recorded before the block exists, so
// one undo removes it again.
TCustomDiagramBlock* PageEditor::PlaceBlock(Point at) {
    const BlockClass* blockClass =
        page_.InsertType() == InsertMode::Block ? FindBlockClass(inserting_) : nullptr;
    if (blockClass == nullptr) {
        return nullptr;
    }
    history_.Record();
    auto created = blockClass->create(environment_);
    created->Name = ElementNamer(namesInUse_()).Next(page_.FCName(), blockClass->name);
    created->DControlID = inserting_;
    // A click at (23, 47) puts the corner at (20, 50).
    created->Left = Snap(at.X);
    created->Top = Snap(at.Y);
    ClearSelection();
    TCustomDiagramBlock& block = page_.AddBlock(std::move(created));
    block.Selected = block.RunMode == 0;
    if (!keepInserting_) {
        CancelInsert();
    }
    return &block;
}

std::vector<TCustomDiagramBlock*> PageEditor::SelectedBlocks() const {
    std::vector<TCustomDiagramBlock*> selected;
    for (std::size_t i = 0; i < page_.BlockCount(); ++i) {
        if (page_.Block(i).Selected) {
            selected.push_back(&page_.Block(i));
        }
    }
    return selected;
}

std::vector<TDiagramSideLine*> PageEditor::SelectedLinks() const {
    std::vector<TDiagramSideLine*> selected;
    for (std::size_t i = 0; i < page_.LinkCount(); ++i) {
        if (page_.Link(i).Selected) {
            selected.push_back(&page_.Link(i));
        }
    }
    return selected;
}

void PageEditor::ClearSelection() {
    for (std::size_t i = 0; i < page_.BlockCount(); ++i) {
        page_.Block(i).Selected = false;
    }
    for (std::size_t i = 0; i < page_.LinkCount(); ++i) {
        page_.Link(i).Selected = false;
    }
}

// With add the control alone flips; without it the whole selection is cleared first. A crNoSelect
// control never changes.
void PageEditor::Select(TDiagramControl& control, bool add) {
    if (!Selectable(control)) {
        return;
    }
    if (add) {
        control.Selected = !control.Selected;
        return;
    }
    ClearSelection();
    control.Selected = true;
}

void PageEditor::SelectAll() {
    for (std::size_t i = 0; i < page_.BlockCount(); ++i) {
        page_.Block(i).Selected = Selectable(page_.Block(i));
    }
    for (std::size_t i = 0; i < page_.LinkCount(); ++i) {
        page_.Link(i).Selected = Selectable(page_.Link(i));
    }
}

// Blocks need both corners in the band, links every path point; a link without path points joins
// whenever it may be selected. Nothing already selected is deselected.
void PageEditor::SelectInside(const Rect& band) {
    for (std::size_t i = 0; i < page_.BlockCount(); ++i) {
        TCustomDiagramBlock& block = page_.Block(i);
        const Rect bounds = block.Bounds();
        if (Selectable(block) && band.Contains({bounds.Left, bounds.Top}) &&
            band.Contains({bounds.Right, bounds.Bottom})) {
            block.Selected = true;
        }
    }
    for (std::size_t i = 0; i < page_.LinkCount(); ++i) {
        TDiagramSideLine& link = page_.Link(i);
        bool inside = Selectable(link);
        for (const Point& p : link.Path()) {
            inside = inside && band.Contains(p);
        }
        link.Selected = link.Selected || inside;
    }
}

void PageEditor::DeleteSelection() {
    DeleteWhere(false);
}

bool PageEditor::Undo() {
    DropMove();
    return history_.Undo();
}

bool PageEditor::Redo() {
    DropMove();
    return history_.Redo();
}

void PageEditor::DropMove() {
    moving_.clear();
    beforeMove_.clear();
    shaping_ = {};
}

// Keeps the run index, the starting route and the Shaped flag plus a snapshot, so ShapeTo can
// always restart from the original route.
bool PageEditor::BeginShape(TDiagramSideLine& link, Point at) {
    DropMove();
    const int run = MovableRunAt(link, at, 4.0);
    if (run < 0) {
        return false;
    }
    shaping_ = {&link, run, link.RoutePoints, link.Shaped};
    beforeMove_ = history_.Snapshot();
    return true;
}

// Each call starts again from the saved route with the whole offset, so repeated calls never add
// up.
void PageEditor::ShapeTo(double dx, double dy) {
    if (shaping_.link == nullptr) {
        return;
    }
    TDiagramSideLine& link = *shaping_.link;
    link.RoutePoints = shaping_.start;
    const Point a = shaping_.start[static_cast<std::size_t>(shaping_.run - 1)];
    // A level run (same Y at the point before index run and at index run) moves only vertically by
    // dy, any other only horizontally by dx. Example: a level run at Y 40 dragged by 13 goes to Y
    // 50.
    const bool level = a.Y == shaping_.start[static_cast<std::size_t>(shaping_.run)].Y;
    MoveRun(link, shaping_.run, level ? Snap(a.Y + dy) : Snap(a.X + dx));
    // A link stays Shaped once it was, and becomes so as soon as its route differs from the start.
    link.Shaped = link.RoutePoints != shaping_.start || shaping_.wasShaped;
    page_.Changed();
}

// A drag that returns the route to where it started records no step.
void PageEditor::EndShape() {
    if (shaping_.link != nullptr && shaping_.link->RoutePoints != shaping_.start) {
        history_.Record(std::move(beforeMove_));
    }
    DropMove();
}

bool PageEditor::OnPage(const TCustomDiagramBlock* block) const {
    for (std::size_t i = 0; i < page_.BlockCount(); ++i) {
        if (&page_.Block(i) == block) {
            return true;
        }
    }
    return false;
}

// Nothing removable means no step and no drag cancelled. Links go before blocks;
// RemoveDanglingLinks then drops links whose pins left with deleted blocks.
void PageEditor::DeleteWhere(bool copyableOnly) {
    std::vector<TDiagramSideLine*> links;
    for (TDiagramSideLine* link : SelectedLinks()) {
        if (Removable(*link, copyableOnly)) {
            links.push_back(link);
        }
    }
    std::vector<TCustomDiagramBlock*> blocks;
    for (TCustomDiagramBlock* block : SelectedBlocks()) {
        if (Removable(*block, copyableOnly)) {
            blocks.push_back(block);
        }
    }
    if (links.empty() && blocks.empty()) {
        return;
    }
    DropMove();
    history_.Record();
    for (TDiagramSideLine* link : links) {
        page_.DeleteLink(*link);
    }
    for (TCustomDiagramBlock* block : blocks) {
        page_.DeleteBlock(*block);
    }
    RemoveDanglingLinks(page_);
}

void PageEditor::BringToFront() {
    Reorder(&TatDiagram::BringToFront);
}

void PageEditor::SendToBack() {
    Reorder(&TatDiagram::SendToBack);
}

// Selected blocks are collected first because each move changes the block order. Sending A then B
// to the back leaves B before A. No selection, no step.
void PageEditor::Reorder(void (TatDiagram::*move)(TCustomDiagramBlock&)) {
    const auto selected = SelectedBlocks();
    if (selected.empty()) {
        return;
    }
    history_.Record();
    for (TCustomDiagramBlock* block : selected) {
        (page_.*move)(*block);
    }
}

// Blocks with crNoMove stay behind; with nothing to move no snapshot is taken and beforeMove_ is
// emptied.
void PageEditor::BeginMove() {
    moving_.clear();
    for (TCustomDiagramBlock* block : SelectedBlocks()) {
        if ((block->Restrictions & crNoMove) == 0) {
            moving_.push_back({block, {block->Left, block->Top}});
        }
    }
    beforeMove_ = moving_.empty() ? std::string() : history_.Snapshot();
}

// The first remembered block is snapped and all others shift by the same amount, keeping their
// spacing. Example: lead at X 23 with dx 5 gives 28, snapped to 30, so every block moves by 7.
void PageEditor::MoveTo(double dx, double dy) {
    if (moving_.empty()) {
        return;
    }
    const Point lead = moving_.front().start;
    dx = Snap(lead.X + dx) - lead.X;
    dy = Snap(lead.Y + dy) - lead.Y;
    for (const Moving& m : moving_) {
        m.block->Left = m.start.X + dx;
        m.block->Top = m.start.Y + dy;
    }
    std::vector<const TCustomDiagramBlock*> moved;
    moved.reserve(moving_.size());
    for (const Moving& m : moving_) {
        moved.push_back(m.block);
    }
    RerouteAround(page_, moved);
    page_.Changed();
}

void PageEditor::EndMove() {
    bool moved = false;
    for (const Moving& m : moving_) {
        moved = moved || m.block->Left != m.start.X || m.block->Top != m.start.Y;
    }
    if (moved) {
        history_.Record(std::move(beforeMove_));
    }
    DropMove();
}

void PageEditor::MoveSelection(double dx, double dy) {
    BeginMove();
    MoveTo(dx, dy);
    EndMove();
}

bool PageEditor::MayLink(const PinRef& from, const PinRef& to) const {
    // A block that has left the page is never looked into.
    if (!OnPage(from.block) || !OnPage(to.block)) {
        return false;
    }
    const TLinkPoint* source = from.block->PinAt(from.pin);
    const TLinkPoint* target = to.block->PinAt(to.pin);
    return source != nullptr && target != nullptr && vexa::MayLink(*source, *target);
}

// Rechecks the rules at release, records the step, names the link, then routes only the new link.
TDiagramSideLine* PageEditor::FinishLink(const PinRef& from, const PinRef& to) {
    if (!MayLink(from, to)) {
        return nullptr;
    }
    history_.Record();
    TDiagramSideLine& link = page_.DrawLink(*from.block, from.pin, *to.block, to.pin);
    link.Name = ElementNamer(namesInUse_()).Next(page_.FCName(), kLinkClassName);
    TDiagramSideLine* const made[] = {&link};
    RouteLinks(page_, made);
    return &link;
}

// Rerouting runs inside the change, so the snapshot comparison counts it and it undoes with the
// same step.
void PageEditor::Edit(TCustomDiagramBlock& block, const std::function<void()>& change) {
    Edit([&] {
        change();
        RerouteLinksOf(page_, block);
    });
}

// A change that fails records no step, nor does one that leaves the page as it was (an edit
// cancelled or confirmed unchanged): every step undoes something visible.
void PageEditor::Edit(const std::function<void()>& change) {
    std::string before = history_.Snapshot();
    change();
    if (history_.Snapshot() != before) {
        history_.Record(std::move(before));
    }
    FinishEdit();
}

void PageEditor::FinishEdit() {
    RemoveDanglingLinks(page_);
    page_.Changed();
}

std::string PageEditor::CopyText() const {
    return ClipboardText(page_);
}

std::string PageEditor::Cut() {
    std::string text = CopyText();
    DeleteWhere(true);
    return text;
}

// The text is read into a separate page; a throwing read or one without blocks leaves the page,
// history and paste count unchanged.
bool PageEditor::Paste(std::string_view text) {
    std::unique_ptr<TatDiagram> pasted;
    std::vector<std::string> droppedLinks;
    try {
        pasted = ReadFunctionText(text, environment_, {}, &droppedLinks);
    } catch (const std::exception&) {
        return false;
    }
    if (pasted->BlockCount() == 0) {
        return false;
    }
    if (OnMessage) {
        for (const std::string& why : droppedLinks) {
            OnMessage(std::string(kLinkNotPasted) + why);
        }
    }
    RefreshAddressStatus(*pasted);
    // The first paste of a text shifts by 20, a repeat of it by 40, then 60.
    pasteCount_ = text == lastPasted_ ? pasteCount_ + 1 : 1;
    lastPasted_ = text;
    const double offset = kPasteOffset * pasteCount_;
    // Nothing is selected on a running page.
    const bool select = page_.RunMode() == 0;

    DropMove();
    history_.Record();
    ElementNamer names(namesInUse_());
    for (std::size_t i = 0; i < pasted->BlockCount(); ++i) {
        TCustomDiagramBlock& block = pasted->Block(i);
        block.Name = names.Next(page_.FCName(), block.ClassName());
        block.Left += offset;
        block.Top += offset;
        block.Selected = select;
    }
    for (std::size_t i = 0; i < pasted->LinkCount(); ++i) {
        TDiagramSideLine& link = pasted->Link(i);
        link.Name = names.Next(page_.FCName(), kLinkClassName);
        for (Point& p : link.RoutePoints) {
            p = {p.X + offset, p.Y + offset};
        }
        link.Selected = select;
    }
    // Cleared before the pasted controls, already marked, move in, so only they end up selected.
    ClearSelection();
    page_.TakeContentsOf(*pasted);
    RemoveDanglingLinks(page_);
    return true;
}

} // namespace vexa
