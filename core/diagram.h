#pragma once

#include "geometry.h"
#include "painter.h"
#include "pin_value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vexa {

// Two-digit pin type code: tens digit 1 input, 2 output; units digit 1 boolean, 2 integer,
// 3 real, 9 any type.
namespace PinCode {
inline constexpr int Input = 1, Output = 2;
inline constexpr int Boolean = 1, Integer = 2, Real = 3, Any = 9;
constexpr int Direction(int code) {
    return code / 10;
}
constexpr int Type(int code) {
    return code % 10;
}
} // namespace PinCode

enum class PinOrientation : std::uint8_t { aoLeft, aoRight };
enum class PinLinkConstraint : std::uint8_t { lcAll, lcNone };
enum class ArrowShape : std::uint8_t { asNone, asRectangle };

// The canvas restriction set.
enum Restriction : unsigned {
    crNoMove = 1u << 0,
    crNoResize = 1u << 1,
    crNoRotation = 1u << 2,
    crNoSelect = 1u << 3,
    crNoDelete = 1u << 4,
    crNoEdit = 1u << 5,
    crNoCopy = 1u << 6,
};
using RestrictionSet = unsigned;

// A connection point of a block. AnchorIndex carries the pin's type code.
struct TLinkPoint {
    double OrX = 0.0; // percent of the block's width
    double OrY = 0.0; // percent of the block's height
    PinOrientation Orientation = PinOrientation::aoLeft;
    int AnchorIndex = 0;
    PinLinkConstraint LinkConstraint = PinLinkConstraint::lcAll;
    std::string AnchorName;
    bool AnchorNameVisible = false;
    PinValue AnchorValue;

    bool IsInput() const { return PinCode::Direction(AnchorIndex) == PinCode::Input; }
    bool IsOutput() const { return PinCode::Direction(AnchorIndex) == PinCode::Output; }
    // A pin on the top edge (the pen's) is reached from above, whatever side it names.
    bool OnTop() const { return OrY <= 0 && OrX > 0 && OrX < 100; }
};

class TatDiagram;

// The base of blocks and links.
class TDiagramControl {
    // First, beside the vtable, what a scan reads of every block: its enable and where its pins
    // are (a block keeps these up to date with its pin list), so that a scan of thousands of
    // blocks touches one cache line of each besides the pins.
    bool en_ = false;

protected:
    std::uint32_t pinCount_ = 0;
    TLinkPoint* pinData_ = nullptr;

public:
    TDiagramControl() = default;
    TDiagramControl(const TDiagramControl&) = delete;
    TDiagramControl& operator=(const TDiagramControl&) = delete;
    virtual ~TDiagramControl() = default;

    bool InputEnabled = false;
    bool Selected = false;
    bool Collapsed = false;
    int RunMode = 0;
    RestrictionSet Restrictions = 0;
    std::int64_t Tag = 0;
    std::string Name;

    bool EN() const { return en_; }
    // Stores a different value and raises OnENChange; the same value does nothing.
    void SetEN(bool value);
    std::function<void(TDiagramControl&)> OnENChange;
};

class TCustomDiagramBlock : public TDiagramControl {
    std::vector<TLinkPoint> pins_;

public:
    // The registered class name ("TbAND", "TpTimer").
    virtual std::string_view ClassName() const { return "TCustomDiagramBlock"; }
    // The control identifier the block was inserted with; empty means the class name.
    std::string DControlID;
    std::string Hint;

    double Left = 0.0;
    double Top = 0.0;
    double Width = 0.0;
    double Height = 0.0;
    double MinWidth = 0.0;
    double MinHeight = 0.0;
    int OrderNumber = 0;
    // While simulating, once the controller's value of this block parted from the simulation's:
    // how ("simulation 4294967296, controller 0"). The page drawing marks the block.
    std::string ControllerDifference;

    // The pins can be changed in place; only AddPin and RemovePinsFrom change how many there are,
    // so that the page hears of it.
    std::span<TLinkPoint> Pins() { return {pinData_, pinCount_}; }
    std::span<const TLinkPoint> Pins() const { return {pinData_, pinCount_}; }
    TLinkPoint* PinAt(int index) {
        return index >= 0 && static_cast<std::uint32_t>(index) < pinCount_ ? pinData_ + index
                                                                           : nullptr;
    }
    const TLinkPoint* PinAt(int index) const {
        return index >= 0 && static_cast<std::uint32_t>(index) < pinCount_ ? pinData_ + index
                                                                           : nullptr;
    }
    TLinkPoint& AddPin(PinOrientation orientation, double orX, double orY);
    // Deletes the pins from `index` on. Link ends on them are detached first, as when a block is
    // deleted, so a pin that comes back later never revives an old link.
    void RemovePinsFrom(std::size_t index);
    // The pin's position on the canvas, from its percent position inside the block.
    Point PinPosition(int index) const;
    Rect Bounds() const { return {Left, Top, Left + Width, Top + Height}; }

    bool ShowSymbol() const { return showSymbol_; }
    // A different value calls SymbolChanged, which input and output blocks use to refresh
    // their display text.
    void SetShowSymbol(bool value);

    virtual void DoubleClick() {}
    // Draws the block into `rect`, its place on the page in pixels at `zoom` percent. The base
    // draws a plain white rectangle.
    virtual void Draw(Painter& painter, const PixelRect& rect, int zoom);
    virtual void Execute() {}
    // Whether Execute sets the outputs from the input pins and the enable alone, keeping nothing
    // else and writing none of its input pins: run again on inputs that did not change, it
    // would write what the outputs hold.
    virtual bool Stateless() const { return false; }
    // Whether a force holds the value at the address the block reads or writes.
    virtual bool Forced() const { return false; }
    // Every pin's value becomes the integer 0.
    virtual void Reset();

protected:
    virtual void SymbolChanged() {}

private:
    friend class TatDiagram;

    bool showSymbol_ = false;
    TatDiagram* owner_ = nullptr;
};

// The identifier of the block's structure and routine in the controller library.
inline std::string ControlIdentifier(const TCustomDiagramBlock& block) {
    return block.DControlID.empty() ? std::string(block.ClassName()) : block.DControlID;
}

inline void ResetBlock(TCustomDiagramBlock& block) {
    block.Reset();
}

// One end of a link: attached to the pin AnchorIndex of the block Anchor, or free.
struct LinkEnd {
    TCustomDiagramBlock* Anchor = nullptr;
    int AnchorIndex = -1;
    Point Position;
};

enum class LinkSide : std::uint8_t { Source, Target };

// A right-angled link from its source end (where drawing started) to its target end.
class TDiagramSideLine : public TDiagramControl {
public:
    static constexpr std::uint32_t kBlack = 0x000000;

    const LinkEnd& End(LinkSide side) const { return side == LinkSide::Source ? source_ : target_; }
    const LinkEnd& Source() const { return source_; }
    const LinkEnd& Target() const { return target_; }
    void SetEndPosition(LinkSide side, Point position);
    // The pin an end is attached to; null when the end is free or its pin no longer exists.
    TLinkPoint* EndPin(LinkSide side) const;
    // Where an end is: on its pin as the block is now, or where it was left when free.
    Point EndPoint(LinkSide side) const;
    // The source end, the route points and the target end.
    std::vector<Point> Path() const;
    // The end the link's value comes from: the one on an output pin (drawing may start at either).
    LinkSide DrivingSide() const;

    std::uint32_t PenColor = kBlack; // 0xRRGGBB
    int PenWidth = 1;
    ArrowShape SourceArrow = ArrowShape::asNone;
    ArrowShape TargetArrow = ArrowShape::asNone;
    // Keeps both ends attached while blocks or the link are moved.
    bool FixedConnection = false;
    // Middle points of the route, from the source end towards the target end.
    std::vector<Point> RoutePoints;
    // The user moved a run of the route by hand: the route stays as shaped until an end moves.
    bool Shaped = false;

private:
    friend class TatDiagram;
    LinkEnd& MutableEnd(LinkSide side) { return side == LinkSide::Source ? source_ : target_; }

    LinkEnd source_;
    LinkEnd target_;
};

// Events that run the function pages: 0 free cycle, 1 start-up, 2 100 ms, 3 1 s.
enum FunctionEvent : int { FreeCycle = 0, StartUp = 1, Every100ms = 2, Every1s = 3 };

inline constexpr const char* kLinkClassName = "TDiagramSideLine";

// What the page is inserting: nothing, a block of the chosen class, or a link. A function file
// always keeps the idle state, "InsertType = 0".
enum class InsertMode : std::uint8_t { None, Block, Link };

// One function page: its blocks and links, with the mechanics of attaching link ends. The
// connection rules decide through the events that the page raises.
class TatDiagram {
public:
    TatDiagram() = default;
    TatDiagram(const TatDiagram&) = delete;
    TatDiagram& operator=(const TatDiagram&) = delete;
    ~TatDiagram();

    const std::string& FCName() const { return fcName_; }
    const std::string& FCComment() const { return fcComment_; }
    int FCTypes() const { return fcTypes_; }
    // Each setter stores a different value and then raises OnChangeProperty.
    void SetFCName(const std::string& value);
    void SetFCComment(const std::string& value);
    void SetFCTypes(int value);
    std::function<void(TatDiagram&)> OnChangeProperty;

    // Drawing scale in percent: 100 is one canvas unit per pixel. The zoom commands step by 20
    // between 40 and 400; a value set elsewhere steps from where it is.
    int Zoom = 100;
    void ZoomIn() {
        if (Zoom < 400) {
            Zoom += 20;
        }
    }
    void ZoomOut() {
        if (Zoom > 40) {
            Zoom -= 20;
        }
    }

    InsertMode InsertType() const { return insertType_; }
    void StartInsert(const std::string& className);
    void CancelInsert() { insertType_ = InsertMode::None; }
    // Deletes every block and link without raising link events.
    void Clear();

    // Counts the changes of what a compiled scan of the page depends on: blocks or links added or
    // removed, link ends attached or detached, pins added or removed, the drawing order or a
    // block's place changed by an editing command. Whoever holds pointers into the page compares
    // it before using them.
    std::uint64_t Revision() const { return revision_; }
    void Changed() { ++revision_; }

    // 1 while a simulation runs the page: every block, also one added later, is in run mode.
    int RunMode() const { return runMode_; }
    void SetRunMode(int mode);
    // The snap grid shows while the page is edited and hides while it runs.
    bool SnapGridVisible() const { return runMode_ == 0; }

    std::size_t BlockCount() const { return blocks_.size(); }
    TCustomDiagramBlock& Block(std::size_t index) const { return *blocks_[index]; }
    // A block added while the page runs gets the run look and its reset state.
    template <class T> T& AddBlock(std::unique_ptr<T> block) {
        T& added = *block;
        blocks_.push_back(std::move(block));
        Adopt(added);
        return added;
    }
    // Deletes a block; the link ends attached to it become free.
    void DeleteBlock(TCustomDiagramBlock& block);
    // Moves a block to the end of the drawing order (front) or its start (back).
    void BringToFront(TCustomDiagramBlock& block);
    void SendToBack(TCustomDiagramBlock& block);
    // Moves every block and link of `other` to the end of this page's lists, keeping their links.
    void TakeContentsOf(TatDiagram& other);
    // Deletes every block and link without raising link events, then takes those of `other`.
    // Unlike Clear it leaves the insertion going on.
    void ReplaceContents(TatDiagram& other);

    std::size_t LinkCount() const { return links_.size(); }
    TDiagramSideLine& Link(std::size_t index) const { return *links_[index]; }
    // Adds a link whose ends are attached afterwards with AttachLinkEnd (loading a page).
    TDiagramSideLine& AddLink(std::unique_ptr<TDiagramSideLine> link);
    // Detaches both ends and deletes the link.
    void DeleteLink(TDiagramSideLine& link);

    // Attaches an end to a pin unless the pin is missing or takes no further link; raises the
    // link-end-attached event. An end that was attached elsewhere is detached first.
    bool AttachLinkEnd(TDiagramSideLine& link, LinkSide side, TCustomDiagramBlock& block,
                       int pinIndex);
    void DetachLinkEnd(TDiagramSideLine& link, LinkSide side);

    // The editor's finished link drawing from one pin to another: a new link starting at the
    // source pin, whose target end attaches only when the connection rules accept the pair.
    // The link is inserted in any case; a free end is removed by the next RemoveDanglingLinks.
    TDiagramSideLine& DrawLink(TCustomDiagramBlock& sourceBlock, int sourcePin,
                               TCustomDiagramBlock& targetBlock, int targetPin);

private:
    friend class TCustomDiagramBlock;
    void Adopt(TCustomDiagramBlock& block);
    void PinsRemoved(TCustomDiagramBlock& block, std::size_t from);

    std::string fcName_ = "FC1";
    std::string fcComment_;
    int fcTypes_ = FreeCycle;
    InsertMode insertType_ = InsertMode::None;
    std::uint64_t revision_ = 0;
    int runMode_ = 0;
    std::vector<std::unique_ptr<TCustomDiagramBlock>> blocks_;
    std::vector<std::unique_ptr<TDiagramSideLine>> links_;
};

} // namespace vexa
