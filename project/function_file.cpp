/*
 * Converts a function page to and from a text object notation, and saves or loads that text as a
 * file. Writing goes through PageText, which sends the page properties, each kept block and then
 * each kept link to an OutlineWriter; the block and link writers choose extra properties by the
 * object's dynamic type. Reading parses the text into a NotationObject tree and hands it to a
 * PageReader. The reader claims every name, creates and fills each block from the registry, and
 * reads links only after all blocks exist, because a link end names its block. A link the
 * connection rules refuse either fails the read or is recorded as dropped; links stored with ends
 * only that run diagonally are routed last.
 */
#include "function_file.h"

#include "address_blocks.h"
#include "connection_rules.h"
#include "function_block.h"
#include "gates.h"
#include "link_router.h"
#include "object_notation.h"
#include "osc_pen.h"
#include "registry.h"
#include "text.h"
#include "text_file.h"
#include "timer.h"

#include <limits>
#include <map>
#include <optional>

namespace vexa {

namespace {

// The outer object's class: PageText writes it first, and Read refuses a root of any other class,
// compared case-insensitively.
constexpr const char* kRootClass = "TatDiagram";

// Characters the code page cannot hold are written as #nnn codes, so nothing is lost.
bool UnsafeInCodePage(char32_t code) {
    return !InCodePage(code);
}

std::string Quote(std::string_view text) {
    return QuoteNotationString(text, UnsafeInCodePage);
}

// BooleanOf reads these identifiers back case-insensitively, so "true" in a hand-edited file also
// loads.
const char* Boolean(bool value) {
    return value ? "True" : "False";
}

// Collects the whole text in one string; Take moves it out, so one writer serves one page.
class OutlineWriter {
public:
    void Line(int depth, const std::string& text) {
        // Two spaces per depth: 0 for the root, 1 for page properties and child objects, 2 for
        // their properties, 3 and 4 for link point items. Depth 2, for example, gives four spaces.
        out_.append(static_cast<std::size_t>(depth) * 2, ' ');
        out_ += text;
        out_ += "\r\n";
    }
    void Property(int depth, std::string_view name, const std::string& value) {
        Line(depth, std::string(name) + " = " + value);
    }
    std::string Take() { return std::move(out_); }

private:
    std::string out_;
};

// An unnamed object is written without "name:"; it reads back with an empty name, which ClaimName
// skips and ReadBlock keeps out of blocks_, so no link end can anchor to it.
std::string ObjectHeader(const std::string& name, std::string_view className) {
    return name.empty() ? "object " + std::string(className)
                        : "object " + name + ": " + std::string(className);
}

// An integer is written without its width; PinValueOf chooses S32 or S64 again from the value's
// range. Empty gives an empty string, which WriteBlock avoids by testing StoredValue first.
std::string PinValueNotation(const PinValue& value) {
    switch (value.kind()) {
    case PinValue::Kind::Boolean:
        return Boolean(value.BooleanValue());
    case PinValue::Kind::Integer:
        return std::to_string(value.IntegerValue());
    case PinValue::Kind::Real:
        return FormatNotationReal(value.RealValue());
    case PinValue::Kind::Empty:
        break;
    }
    return {};
}

void WriteBlock(OutlineWriter& out, const TCustomDiagramBlock& block) {
    out.Line(1, ObjectHeader(block.Name, block.ClassName()));
    // A zero Tag is left out of the text.
    if (block.Tag != 0) {
        out.Property(2, "Tag", std::to_string(block.Tag));
    }
    // Properties are applied on reading in the order written here, so EN and the geometry come
    // before the class-specific properties.
    out.Property(2, "EN", Boolean(block.EN()));
    out.Property(2, "Left", FormatNotationNumber(block.Left));
    out.Property(2, "Top", FormatNotationNumber(block.Top));
    out.Property(2, "Width", FormatNotationNumber(block.Width));
    out.Property(2, "Height", FormatNotationNumber(block.Height));
    // Each cast writes a property only for blocks of that class; ApplyBlockProperty accepts the
    // same names for the same classes, so the two must change together.
    if (const auto* function = dynamic_cast<const TFunction*>(&block)) {
        out.Property(2, "FunName", Quote(function->FunName()));
    }
    if (const auto* io = dynamic_cast<const TAddressBlock*>(&block);
        io && !io->StrAddress.empty()) {
        out.Property(2, "StrAddress", Quote(io->StrAddress));
    }
    if (const auto* output = dynamic_cast<const TbOUT*>(&block)) {
        out.Property(2, "ActionType", std::to_string(output->ActionType));
    }
    if (const auto* gate = dynamic_cast<const TGate*>(&block)) {
        out.Property(2, "Num", std::to_string(gate->Num()));
    }
    if (const auto* timer = dynamic_cast<const TpTimer*>(&block)) {
        out.Property(2, "Mode", std::to_string(timer->Mode));
    }
    if (const auto* pen = dynamic_cast<const TOscPen*>(&block)) {
        out.Property(2, "PenIndex", std::to_string(pen->PenIndex));
        // The pen's value comes from StoredValue; reading sets both Value and StoredValue from it.
        if (!pen->StoredValue.IsEmpty()) {
            out.Property(2, "Value", PinValueNotation(pen->StoredValue));
        }
    }
    // An empty DControlID, or one equal to the class name, is not written, and the block then
    // keeps what CreateBlock gave it.
    if (!block.DControlID.empty() && block.DControlID != block.ClassName()) {
        out.Property(2, "DControlID", Quote(block.DControlID));
    }
    out.Property(2, "Collapsed", Boolean(block.Collapsed));
    out.Line(1, "end");
}

// Each point is an "item"; the last closes with "end>", which also closes the "LinkPoints = <"
// list. Anchor and AnchorIndex appear only for an end attached to a block, so route points pass a
// null end.
void WriteLinkPoint(OutlineWriter& out, Point position, const LinkEnd* end, bool last) {
    out.Line(3, "item");
    out.Property(4, "X", FormatNotationNumber(position.X));
    out.Property(4, "Y", FormatNotationNumber(position.Y));
    if (end != nullptr && end->Anchor != nullptr) {
        // The anchor is written as a bare name, not quoted, because LinkPointsOf requires an
        // identifier there.
        out.Property(4, "Anchor", end->Anchor->Name);
        out.Property(4, "AnchorIndex", std::to_string(end->AnchorIndex));
    }
    out.Line(3, last ? "end>" : "end");
}

void WriteLink(OutlineWriter& out, const TDiagramSideLine& link) {
    out.Line(1, ObjectHeader(link.Name, kLinkClassName));
    if (link.Tag != 0) {
        out.Property(2, "Tag", std::to_string(link.Tag));
    }
    out.Property(2, "EN", Boolean(link.EN()));
    out.Line(2, "LinkPoints = <");
    // Source end, route points, target end: always at least two items, which LinkPointsOf
    // requires. It reads the first and last as the ends and the rest as RoutePoints.
    WriteLinkPoint(out, link.EndPoint(LinkSide::Source), &link.Source(), false);
    for (const Point& point : link.RoutePoints) {
        WriteLinkPoint(out, point, nullptr, false);
    }
    WriteLinkPoint(out, link.EndPoint(LinkSide::Target), &link.Target(), true);
    // Any shape other than asNone is written as asRectangle, since ArrowOf knows only these two.
    if (link.SourceArrow != ArrowShape::asNone) {
        out.Property(2, "SourceArrow", "asRectangle");
    }
    if (link.TargetArrow != ArrowShape::asNone) {
        out.Property(2, "TargetArrow", "asRectangle");
    }
    // Shaped is written only when true; reading leaves it unchanged when absent.
    if (link.Shaped) {
        out.Property(2, "Shaped", "True");
    }
    out.Property(2, "Collapsed", Boolean(link.Collapsed));
    out.Line(1, "end");
}

// --- reading ---

std::string AtLine(int line, const std::string& what) {
    // Gives "Line N: what", the form of both thrown errors and dropped-link reports.
    return "Line " + std::to_string(line) + ": " + what;
}

// Never returns, so the value readers below may end on a Fail call with no return after it.
[[noreturn]] void Fail(int line, const std::string& what) {
    throw FunctionFileError(AtLine(line, what));
}

std::int64_t IntegerOf(const NotationProperty& property) {
    if (property.value.kind != NotationValue::Kind::Integer) {
        Fail(property.line, property.name + " must be an integer");
    }
    return property.value.integer;
}

// Values outside int fail rather than wrap: 3000000000 stops the read with "is out of range".
int SmallIntegerOf(const NotationProperty& property) {
    const std::int64_t value = IntegerOf(property);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        Fail(property.line, property.name + " is out of range");
    }
    return static_cast<int>(value);
}

// An integer is accepted where a number is expected: "Left = 10" gives 10.0.
double NumberOf(const NotationProperty& property) {
    if (property.value.kind == NotationValue::Kind::Real) {
        return property.value.real;
    }
    return static_cast<double>(IntegerOf(property));
}

bool BooleanOf(const NotationProperty& property) {
    if (property.value.kind == NotationValue::Kind::Identifier) {
        if (EqualsIgnoringCase(property.value.text, "True")) {
            return true;
        }
        if (EqualsIgnoringCase(property.value.text, "False")) {
            return false;
        }
    }
    Fail(property.line, property.name + " must be True or False");
}

// The reference points into the property, so it lives only as long as the parsed tree.
const std::string& StringOf(const NotationProperty& property) {
    if (property.value.kind != NotationValue::Kind::String) {
        Fail(property.line, property.name + " must be a string");
    }
    return property.value.text;
}

ArrowShape ArrowOf(const NotationProperty& property) {
    if (property.value.kind == NotationValue::Kind::Identifier) {
        if (EqualsIgnoringCase(property.value.text, "asNone")) {
            return ArrowShape::asNone;
        }
        if (EqualsIgnoringCase(property.value.text, "asRectangle")) {
            return ArrowShape::asRectangle;
        }
    }
    Fail(property.line, property.name + " must be asNone or asRectangle");
}

// 2147483647 stays S32 while 2147483648 becomes S64. Only True or False pass as identifiers, and
// strings or lists fail.
PinValue PinValueOf(const NotationProperty& property) {
    switch (property.value.kind) {
    case NotationValue::Kind::Integer: {
        const std::int64_t value = property.value.integer;
        const bool fits = value >= std::numeric_limits<std::int32_t>::min() &&
                          value <= std::numeric_limits<std::int32_t>::max();
        return PinValue::Integer(value, fits ? IntWidth::S32 : IntWidth::S64);
    }
    case NotationValue::Kind::Real:
        return PinValue::Real(property.value.real);
    case NotationValue::Kind::Identifier:
        return PinValue::Boolean(BooleanOf(property));
    default:
        Fail(property.line, "Value must be a number or a boolean");
    }
}

// The properties every control has; false when the name is none of them.
bool ApplyControlProperty(TDiagramControl& control, const NotationProperty& property) {
    const std::string& name = property.name;
    if (EqualsIgnoringCase(name, "Tag")) {
        control.Tag = IntegerOf(property);
    } else if (EqualsIgnoringCase(name, "EN")) {
        control.SetEN(BooleanOf(property));
    } else if (EqualsIgnoringCase(name, "Collapsed")) {
        control.Collapsed = BooleanOf(property);
    } else {
        return false;
    }
    return true;
}

// Class-specific names are tried only on blocks of that class. A name none of the branches take,
// including one meant for another class, falls to ApplyControlProperty and, failing that, returns
// false so ReadBlock can report it.
bool ApplyBlockProperty(TCustomDiagramBlock& block, const NotationProperty& property) {
    const std::string& name = property.name;
    if (EqualsIgnoringCase(name, "Left")) {
        block.Left = NumberOf(property);
    } else if (EqualsIgnoringCase(name, "Top")) {
        block.Top = NumberOf(property);
    } else if (EqualsIgnoringCase(name, "Width")) {
        block.Width = NumberOf(property);
    } else if (EqualsIgnoringCase(name, "Height")) {
        block.Height = NumberOf(property);
    } else if (EqualsIgnoringCase(name, "DControlID")) {
        block.DControlID = StringOf(property);
    } else if (EqualsIgnoringCase(name, "FunName") && dynamic_cast<TFunction*>(&block)) {
        // FunName is checked to be a string, then discarded.
        StringOf(property); // the class decides its catalogue entry
    } else if (auto* io = dynamic_cast<TAddressBlock*>(&block);
               io && EqualsIgnoringCase(name, "StrAddress")) {
        io->StrAddress = StringOf(property);
    } else if (auto* output = dynamic_cast<TbOUT*>(&block);
               output && EqualsIgnoringCase(name, "ActionType")) {
        output->ActionType = SmallIntegerOf(property);
    } else if (auto* gate = dynamic_cast<TGate*>(&block); gate && EqualsIgnoringCase(name, "Num")) {
        gate->SetNum(SmallIntegerOf(property));
    } else if (auto* timer = dynamic_cast<TpTimer*>(&block);
               timer && EqualsIgnoringCase(name, "Mode")) {
        timer->Mode = SmallIntegerOf(property);
    } else if (auto* pen = dynamic_cast<TOscPen*>(&block);
               pen && EqualsIgnoringCase(name, "PenIndex")) {
        pen->PenIndex = SmallIntegerOf(property);
    } else if (auto* probe = dynamic_cast<TOscPen*>(&block);
               probe && EqualsIgnoringCase(name, "Value")) {
        probe->Value = PinValueOf(property);
        probe->StoredValue = probe->Value;
    } else {
        return ApplyControlProperty(block, property);
    }
    return true;
}

// A link point as read, before its anchor is looked up; an empty anchor marks a free end, and
// anchorIndex stays -1 when not given.
struct PendingEnd {
    std::string anchor;
    int anchorIndex = -1;
    Point position;
    int line = 0;
};

// Fewer than two items, or a value that is not a list, leaves a link without both ends.
std::vector<PendingEnd> LinkPointsOf(const NotationProperty& property) {
    if (property.value.kind != NotationValue::Kind::Items || property.value.items.size() < 2) {
        Fail(property.line, "LinkPoints must hold at least two points");
    }
    std::vector<PendingEnd> points;
    for (const auto& item : property.value.items) {
        PendingEnd point;
        point.line = property.line;
        for (const NotationProperty& field : item) {
            // Errors about this point cite the line of its last field; an empty item keeps the
            // LinkPoints line.
            point.line = field.line;
            if (EqualsIgnoringCase(field.name, "X")) {
                point.position.X = NumberOf(field);
            } else if (EqualsIgnoringCase(field.name, "Y")) {
                point.position.Y = NumberOf(field);
            } else if (EqualsIgnoringCase(field.name, "Anchor")) {
                if (field.value.kind != NotationValue::Kind::Identifier) {
                    Fail(field.line, "Anchor must name a block");
                }
                point.anchor = field.value.text;
            } else if (EqualsIgnoringCase(field.name, "AnchorIndex")) {
                point.anchorIndex = SmallIntegerOf(field);
            } else {
                Fail(field.line, "unknown link point property " + field.name);
            }
        }
        points.push_back(std::move(point));
    }
    return points;
}

// The pin a link end names: no block for a free end, no pin when the block has none at the index.
struct NamedPin {
    TCustomDiagramBlock* block = nullptr;
    TLinkPoint* pin = nullptr;
    int index = -1;
    int line = 0;
};

// Only called for ends with a pin, and PinOf sets a pin only together with its block, so block is
// never null here.
std::string PinText(const NamedPin& end) {
    return "pin " + std::to_string(end.index) + " of " + end.block->Name;
}

std::string PinWithCode(const NamedPin& end) {
    return "pin " + std::to_string(end.index) + " (code " + std::to_string(end.pin->AnchorIndex) +
           ") of " + end.block->Name;
}

struct RuleBreak {
    int line;
    std::string reason;
};

// The connection rules as the canvas applies them to a new link: a named pin must exist and take
// the link, and two pins must be ones the user could have joined.
std::optional<RuleBreak> BrokenRule(int linkLine, const NamedPin& source, const NamedPin& target) {
    // A block named without a pin at that index fails first, before any pair check.
    for (const NamedPin* end : {&source, &target}) {
        if (end->block != nullptr && end->pin == nullptr) {
            return RuleBreak{end->line,
                             end->block->Name + " has no pin " + std::to_string(end->index)};
        }
    }
    // With pins at both ends RefuseLink alone decides; None returns at once and skips the check
    // below.
    if (source.pin != nullptr && target.pin != nullptr) {
        switch (RefuseLink(*source.pin, *target.pin)) {
        case LinkRefusal::None:
            return std::nullopt;
        case LinkRefusal::SamePin:
            return RuleBreak{linkLine, "the link joins " + PinText(source) + " to itself"};
        case LinkRefusal::SourceTaken:
            return RuleBreak{source.line, PinText(source) + " has a link already"};
        case LinkRefusal::TargetTaken:
            return RuleBreak{target.line, PinText(target) + " has a link already"};
        case LinkRefusal::TypesDiffer:
            return RuleBreak{linkLine,
                             PinWithCode(source) + " may not be linked to " + PinWithCode(target)};
        }
    }
    // Reached with at most one pinned end: that pin must have LinkConstraint lcAll, and any other
    // constraint is reported as the pin already having a link.
    for (const NamedPin* end : {&source, &target}) {
        if (end->pin != nullptr && end->pin->LinkConstraint != PinLinkConstraint::lcAll) {
            return RuleBreak{end->line, PinText(*end) + " has a link already"};
        }
    }
    return std::nullopt;
}

// Used for one Read. It holds references to the environment, the names in use and, through links_,
// the parsed root's children, so all of them must outlive it.
class PageReader {
public:
    PageReader(const BlockEnvironment& environment, const std::set<std::string>& namesInUse,
               std::vector<std::string>* droppedLinks)
        : environment_(environment), namesInUse_(namesInUse), droppedLinks_(droppedLinks) {}

    std::unique_ptr<TatDiagram> Read(const NotationObject& root) {
        if (!EqualsIgnoringCase(root.className, kRootClass)) {
            Fail(root.line, "a function file starts with object TatDiagram");
        }
        // A name that is not written is empty, not the canvas's default.
        auto page = std::make_unique<TatDiagram>();
        page->SetFCName("");
        for (const NotationProperty& property : root.properties) {
            if (EqualsIgnoringCase(property.name, "FCName")) {
                page->SetFCName(StringOf(property));
            } else if (EqualsIgnoringCase(property.name, "FCComment")) {
                page->SetFCComment(StringOf(property));
            } else if (EqualsIgnoringCase(property.name, "FCTypes")) {
                page->SetFCTypes(SmallIntegerOf(property));
            } else if (EqualsIgnoringCase(property.name, "InsertType")) {
                SmallIntegerOf(property); // editor state: a loaded page inserts nothing
            }
        }
        // Links are claimed here with the blocks, so a link cannot share a block's name, but they
        // are read only after every block. A link may therefore name a block written after it.
        for (const NotationObject& child : root.children) {
            ClaimName(child);
            if (EqualsIgnoringCase(child.className, kLinkClassName)) {
                links_.push_back(&child);
            } else {
                ReadBlock(*page, child);
            }
        }
        for (const NotationObject* link : links_) {
            ReadLink(*page, *link);
        }
        // A link stored with its ends only is right-angled all the same.
        RouteLinks(*page, unrouted_);
        return page;
    }

private:
    void ClaimName(const NotationObject& object) {
        if (object.name.empty()) {
            return;
        }
        // Example: a second object named "Main_And1" in the file, or one already among namesInUse,
        // stops the read at its own line.
        if (namesInUse_.contains(object.name) || !names_.insert(object.name).second) {
            Fail(object.line, "a component named " + object.name + " already exists");
        }
    }

    void ReadBlock(TatDiagram& page, const NotationObject& object) {
        auto created = CreateBlock(object.className, environment_);
        // A null result means the registry has no such class.
        if (created == nullptr) {
            Fail(object.line, "class " + object.className + " is not registered");
        }
        // The block joins the page before its properties are applied; if one fails, the exception
        // drops the whole page.
        TCustomDiagramBlock& block = page.AddBlock(std::move(created));
        block.Name = object.name;
        for (const NotationProperty& property : object.properties) {
            if (!ApplyBlockProperty(block, property)) {
                Fail(property.line, "property " + property.name + " does not exist in " +
                                        std::string(block.ClassName()));
            }
        }
        // Blocks must be leaf objects; any nested object fails at the first child's line.
        if (!object.children.empty()) {
            Fail(object.children.front().line, "a block holds no objects");
        }
        if (!block.Name.empty()) {
            blocks_[block.Name] = &block;
        }
    }

    void ReadLink(TatDiagram& page, const NotationObject& object) {
        // The link is owned by `read` until AddLink, so a refused link is destroyed on return and
        // never reaches the page. `link` still refers to the same object after the move.
        auto read = std::make_unique<TDiagramSideLine>();
        TDiagramSideLine& link = *read;
        link.Name = object.name;
        std::vector<PendingEnd> points;
        for (const NotationProperty& property : object.properties) {
            if (EqualsIgnoringCase(property.name, "LinkPoints")) {
                points = LinkPointsOf(property);
            } else if (EqualsIgnoringCase(property.name, "SourceArrow")) {
                link.SourceArrow = ArrowOf(property);
            } else if (EqualsIgnoringCase(property.name, "TargetArrow")) {
                link.TargetArrow = ArrowOf(property);
            } else if (EqualsIgnoringCase(property.name, "Shaped")) {
                link.Shaped = BooleanOf(property);
            } else if (!ApplyControlProperty(link, property)) {
                Fail(property.line,
                     "property " + property.name + " does not exist in " + kLinkClassName);
            }
        }
        // Without a LinkPoints property the link has no ends.
        if (points.empty()) {
            Fail(object.line, "a link needs its LinkPoints");
        }
        const NamedPin source = PinOf(points.front());
        const NamedPin target = PinOf(points.back());
        // Without a droppedLinks list a refused link fails the whole read; with one it is reported
        // and skipped while the rest loads.
        if (const std::optional<RuleBreak> broken = BrokenRule(object.line, source, target)) {
            if (droppedLinks_ == nullptr) {
                Fail(broken->line, broken->reason);
            }
            droppedLinks_->push_back(AtLine(broken->line, broken->reason));
            return;
        }
        page.AddLink(std::move(read));
        // Every point between the first and the last becomes a route point, in order.
        for (std::size_t i = 1; i + 1 < points.size(); ++i) {
            link.RoutePoints.push_back(points[i].position);
        }
        // Ends attach only after AddLink, once the page owns the link.
        Attach(page, link, LinkSide::Source, points.front(), source);
        Attach(page, link, LinkSide::Target, points.back(), target);
        const Point from = link.EndPoint(LinkSide::Source);
        const Point to = link.EndPoint(LinkSide::Target);
        // Only links with no route points and ends that differ in both X and Y are queued: (0,0)
        // to (10,0) stays straight, while (0,0) to (10,5) is routed.
        if (link.RoutePoints.empty() && from.X != to.X && from.Y != to.Y) {
            unrouted_.push_back(&link);
        }
    }

    // An anchor naming no block fails the read even when droppedLinks is given; a missing pin is
    // left to BrokenRule.
    NamedPin PinOf(const PendingEnd& end) const {
        if (end.anchor.empty()) {
            return {};
        }
        const auto block = blocks_.find(end.anchor);
        if (block == blocks_.end()) {
            Fail(end.line, "Anchor " + end.anchor + " names no block of this function");
        }
        return {block->second, block->second->PinAt(end.anchorIndex), end.anchorIndex, end.line};
    }

    // A free end stays where it was stored.
    static void Attach(TatDiagram& page, TDiagramSideLine& link, LinkSide side,
                       const PendingEnd& end, const NamedPin& pin) {
        link.SetEndPosition(side, end.position);
        if (pin.block != nullptr) {
            page.AttachLinkEnd(link, side, *pin.block, pin.index);
        }
    }

    const BlockEnvironment& environment_;
    const std::set<std::string>& namesInUse_;
    std::vector<std::string>* droppedLinks_;
    std::set<std::string> names_;
    std::map<std::string, TCustomDiagramBlock*> blocks_;
    std::vector<const NotationObject*> links_;
    std::vector<TDiagramSideLine*> unrouted_;
};

} // namespace

namespace {

// The page's properties, then the blocks and links that `keepBlock` and `keepLink` take.
template <class KeepBlock, class KeepLink>
std::string PageText(const TatDiagram& page, KeepBlock keepBlock, KeepLink keepLink) {
    OutlineWriter out;
    // The root's properties are written at depth 1; FCName and FCComment only when not empty,
    // FCTypes always.
    out.Line(0, std::string("object ") + kRootClass);
    if (!page.FCName().empty()) {
        out.Property(1, "FCName", Quote(page.FCName()));
    }
    if (!page.FCComment().empty()) {
        out.Property(1, "FCComment", Quote(page.FCComment()));
    }
    out.Property(1, "FCTypes", std::to_string(page.FCTypes()));
    // Always the idle state: a block chosen in the library tree is no change to the function.
    out.Property(1, "InsertType", "0");
    // All blocks come first, then all links, each in the page's list order.
    for (std::size_t i = 0; i < page.BlockCount(); ++i) {
        if (keepBlock(page.Block(i))) {
            WriteBlock(out, page.Block(i));
        }
    }
    for (std::size_t i = 0; i < page.LinkCount(); ++i) {
        if (keepLink(page.Link(i))) {
            WriteLink(out, page.Link(i));
        }
    }
    out.Line(0, "end");
    return out.Take();
}

// A block is copied when it is selected and its restrictions lack crNoCopy.
bool Copied(const TCustomDiagramBlock* block) {
    return block != nullptr && block->Selected && (block->Restrictions & crNoCopy) == 0;
}

} // namespace

std::string FunctionFileText(const TatDiagram& page) {
    return PageText(
        page, [](const TCustomDiagramBlock&) { return true; },
        [](const TDiagramSideLine&) { return true; });
}

std::string ClipboardText(const TatDiagram& page) {
    return PageText(
        page, [](const TCustomDiagramBlock& block) { return Copied(&block); },
        [](const TDiagramSideLine& link) {
            // A link goes to the clipboard only when both ends are attached to copied blocks; a
            // free end has no anchor, so such links are always left out.
            return Copied(link.Source().Anchor) && Copied(link.Target().Anchor);
        });
}

std::unique_ptr<TatDiagram> ReadFunctionText(std::string_view text,
                                             const BlockEnvironment& environment,
                                             const std::set<std::string>& namesInUse,
                                             std::vector<std::string>* droppedLinks) {
    // Parse errors are rethrown as FunctionFileError, so callers catch a single type for syntax
    // and content errors alike.
    NotationObject root;
    try {
        root = ParseObjectNotation(text);
    } catch (const NotationError& error) {
        throw FunctionFileError(error.what());
    }
    return PageReader(environment, namesInUse, droppedLinks).Read(root);
}

void SaveFunctionFile(const TatDiagram& page, const std::filesystem::path& path) {
    // The text is built as UTF-8 and converted to Windows-1251 only for the file; quoted strings
    // already carry characters the code page lacks as codes.
    WriteFileAtomic(path, Utf8ToCp1251(FunctionFileText(page)));
}

std::unique_ptr<TatDiagram> LoadFunctionFile(const std::filesystem::path& path,
                                             const BlockEnvironment& environment,
                                             const std::set<std::string>& namesInUse) {
    // No droppedLinks list is passed, so any refused link makes the whole load fail.
    return ReadFunctionText(Cp1251ToUtf8(ReadFileBytes(path)), environment, namesInUse);
}

} // namespace vexa
