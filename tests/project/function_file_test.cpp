/*
 * Checks the text format a function page is saved in and read from. FunctionFileText writes a
 * page, and ReadFunctionText parses one against a block environment and a set of names already
 * used elsewhere. SaveFunctionFile and LoadFunctionFile put that text in a file and read it back.
 * A page holding a block of each registered class and links of each shape is round-tripped and its
 * fixed text shapes are checked. Hand-written text checks the notation the reader accepts, and
 * tables of bad texts check that each FunctionFileError names the line and the reason, including
 * links the connection rules forbid.
 */
#include "block_test_support.h"
#include "connection_rules.h"
#include "diagram_builder.h"
#include "function_file.h"
#include "gates.h"
#include "numeric_blocks.h"
#include "osc_pen.h"
#include "registry.h"
#include "text_file.h"
#include "timer.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace vexa {
namespace {

using test::BlockBench;
using test::DiagramBuilder;

// A page with one block of every class and links of every shape.
std::unique_ptr<TatDiagram> EveryKindOfPage(const BlockEnvironment& environment) {
    auto page = std::make_unique<TatDiagram>();
    page->SetFCName("MAIN");
    // The comment holds apostrophes, so the writer's quote doubling is exercised and read back.
    page->SetFCComment("it's a 'quoted' comment");
    page->SetFCTypes(Every100ms);
    DiagramBuilder builder(*page, environment);
    double left = 0;
    // Blocks are added in the order BlockClasses() yields, so the fixed indices used below hold
    // only while that order does: 0 for TbIN, 1 for TbOUT, 8 for TbAND, 34 for TpTimer and 42 for
    // TOscPen.
    for (const BlockClass& blockClass : BlockClasses()) {
        auto& block = page->AddBlock(blockClass.create(environment));
        // The class name loses its first letter, so TiADD becomes MAIN_iADD1, the object name
        // FixedShapes looks for.
        block.Name = "MAIN_" + std::string(blockClass.name.substr(1)) + "1";
        block.Left = left;
        // Positions step by 40 and Top gets half of that plus 0.5, which is 20.5 for the second
        // block, so fractional coordinates are written and parsed too.
        block.Top = left / 2 + 0.5;
        block.Tag = static_cast<std::int64_t>(left);
        left += 40;
    }
    // A reference dynamic_cast throws std::bad_cast if the block at that index is of another
    // class.
    auto& bit = dynamic_cast<TbIN&>(page->Block(0));
    bit.StrAddress = "I0.0";
    auto& out = dynamic_cast<TbOUT&>(page->Block(1));
    out.StrAddress = "Q0.1";
    out.ActionType = TbOUT::Set;
    auto& gate = dynamic_cast<TbAND&>(page->Block(8));
    // Three inputs give the gate a pin 3, which the link from the bit input below needs.
    gate.SetNum(3);
    gate.SetEN(true);
    auto* timer = dynamic_cast<TpTimer*>(&page->Block(34));
    timer->Mode = TpTimer::SF;
    timer->DControlID = "TpTIMER";
    // Enabling before linking gives the timer the pins that make index 4 its EN pin; the loaded
    // timer must rebuild them, as the six-pin check shows.
    timer->SetEN(true);
    auto& pen = dynamic_cast<TOscPen&>(page->Block(42));
    pen.PenIndex = 7;
    // A non-default stored real shows that the pen's value survives the round trip, where it comes
    // back in Value.
    pen.StoredValue = PinValue::Real(0.25);
    builder.Link(bit, 0, gate, 3);
    builder.Link(gate, 0, *timer, 4); // the timer's EN pin
    // DrawLink returns the link, so it can be given a route with two bends and rectangle arrows at
    // both ends.
    TDiagramSideLine& routed = page->DrawLink(gate, 0, out, 0);
    routed.Name = "MAIN_DiagramSideLine3";
    routed.RoutePoints = {{200, 10}, {200, 30.5}};
    routed.SourceArrow = ArrowShape::asRectangle;
    routed.TargetArrow = ArrowShape::asRectangle;
    // Only the source of this link is anchored; its target is a bare position, which must load
    // back with no anchor.
    TDiagramSideLine& free = page->AddLink(std::make_unique<TDiagramSideLine>());
    free.Name = "MAIN_DiagramSideLine4";
    page->AttachLinkEnd(free, LinkSide::Source, bit, 0);
    free.SetEndPosition(LinkSide::Target, {500, 500});
    return page;
}

TEST(FunctionFile, SaveLoadSaveGivesTheSameText) {
    BlockBench bench;
    const auto page = EveryKindOfPage(bench.environment);
    const std::string text = FunctionFileText(*page);
    const auto loaded = ReadFunctionText(text, bench.environment, {});
    // Saving the loaded page must give the same text, so reading loses and reorders nothing. The
    // link count of 4 is the two builder links, the routed one and the free one.
    EXPECT_EQ(FunctionFileText(*loaded), text);
    EXPECT_EQ(loaded->FCComment(), "it's a 'quoted' comment");
    EXPECT_EQ(loaded->FCTypes(), Every100ms);
    ASSERT_EQ(loaded->BlockCount(), page->BlockCount());
    ASSERT_EQ(loaded->LinkCount(), 4u);

    const auto& gate = dynamic_cast<const TbAND&>(loaded->Block(8));
    EXPECT_EQ(gate.Num(), 3);
    EXPECT_EQ(gate.Pins()[3].LinkConstraint, PinLinkConstraint::lcNone);
    const auto& timer = dynamic_cast<const TpTimer&>(loaded->Block(34));
    EXPECT_EQ(timer.Pins().size(), 6u); // EN and ENO rebuilt, so the link to pin 4 attached
    // Link(1) is the gate-to-timer link, and its target resolves to the loaded timer object
    // itself.
    EXPECT_EQ(loaded->Link(1).Target().Anchor, &timer);
    EXPECT_EQ(loaded->Link(2).RoutePoints, (std::vector<Point>{{200, 10}, {200, 30.5}}));
    EXPECT_EQ(loaded->Link(3).Target().Anchor, nullptr);
    EXPECT_EQ(dynamic_cast<const TOscPen&>(loaded->Block(42)).Value, PinValue::Real(0.25));
}

TEST(FunctionFile, FixedShapes) {
    BlockBench bench;
    const std::string text = FunctionFileText(*EveryKindOfPage(bench.environment));
    // rfind from position 0 can only match at the start, so this is a prefix check; every line
    // ends in CR LF.
    EXPECT_EQ(text.rfind("object TatDiagram\r\n  FCName = 'MAIN'\r\n", 0), 0u);
    EXPECT_NE(text.find("  FCComment = 'it''s a ''quoted'' comment'\r\n"), std::string::npos);
    EXPECT_NE(text.find("    DControlID = 'TpTIMER'\r\n"), std::string::npos);
    // The timer was given a DControlID and writes it; the AND gate was given none, and no such
    // line appears for it.
    EXPECT_EQ(text.find("DControlID = 'TbAND'"), std::string::npos);
    EXPECT_NE(text.find("  object MAIN_iADD1: TiADD\r\n"), std::string::npos);
    EXPECT_NE(text.find("    FunName = 'iADD'\r\n"), std::string::npos);
    EXPECT_NE(text.find("    SourceArrow = asRectangle\r\n"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 5), "end\r\n");
}

TEST(FunctionFile, ReadsHandWrittenLinksAndNotationForms) {
    BlockBench bench;
    // The text uses LF-only line endings, page properties that nothing below checks in set and
    // brace notation, and a string split with + and a #-code, all of which must be accepted.
    const std::string text = "object TatDiagram\n"
                             "  SnapGrid.Visible = True\n"
                             "  Options = [doA, doB]\n"
                             "  Data = {00FF}\n"
                             "  FCName = 'MA' +\n"
                             "    'IN'#33\n"
                             "  FCTypes = 0\n"
                             "  object MAIN_bIN1: TbIN\n"
                             "    StrAddress = 'I0.0'\n"
                             "  end\n"
                             "  object MAIN_bAND1: tband\n"
                             "    Num = 3\n"
                             "  end\n"
                             "  object MAIN_DiagramSideLine1: TDiagramSideLine\n"
                             "    EN = False\n"
                             "    LinkPoints = <\n"
                             "      item\n"
                             "        X = 70\n"
                             "        Y = 50\n"
                             "        Anchor = MAIN_bIN1\n"
                             "        AnchorIndex = 0\n"
                             "      end\n"
                             "      item\n"
                             "        X = 100\n"
                             "        Y = 60\n"
                             "        Anchor = MAIN_bAND1\n"
                             "        AnchorIndex = 1\n"
                             "      end>\n"
                             "    TargetArrow = asRectangle\n"
                             "    Collapsed = False\n"
                             "  end\n"
                             "end\n";
    const auto page = ReadFunctionText(text, bench.environment, {});
    // 'MA' + 'IN'#33 is joined into one string; the lower-case class name tband still makes a
    // TbAND.
    EXPECT_EQ(page->FCName(), "MAIN!");
    ASSERT_EQ(page->LinkCount(), 1u);
    const TDiagramSideLine& link = page->Link(0);
    EXPECT_EQ(link.Source().Anchor, &page->Block(0));
    EXPECT_EQ(link.Target().AnchorIndex, 1);
    EXPECT_EQ(link.TargetArrow, ArrowShape::asRectangle);
    // An arrow the text leaves out reads as asNone.
    EXPECT_EQ(link.SourceArrow, ArrowShape::asNone);
    // Num = 3 gives the AND four pins, one more than the three of the default gate that
    // LinkedBlocks relies on.
    EXPECT_EQ(page->Block(1).Pins().size(), 4u);
    EXPECT_EQ(page->Block(1).Pins()[1].LinkConstraint, PinLinkConstraint::lcNone);
    EXPECT_FALSE(link.FixedConnection); // loaded links are not inserted ones

    // A page with no FCName line gets an empty name rather than an error.
    const auto unnamed = ReadFunctionText("object TatDiagram\nend\n", bench.environment, {});
    EXPECT_EQ(unnamed->FCName(), "");
}

TEST(FunctionFile, FaultsNameTheLineAndTheReason) {
    BlockBench bench;
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"object TatDiagram\n  object A: TNoSuchBlock\n  end\nend\n", "Line 2: class TNoSuchBlock"},
        {"object TatDiagram\n  object A: TbIN\n  end\n  object A: TbOUT\n  end\nend\n",
         "Line 4: a component named A already exists"},
        {"object TatDiagram\n  object USED: TbIN\n  end\nend\n", "named USED already exists"},
        {"object TatDiagram\n  FCName = 'MAIN'\n  object A: TbIN\n", "unexpected end of file"},
        {"\x01\x02garbage", "'object' expected"},
        {"object TForm\nend\n", "starts with object TatDiagram"},
        {"object TatDiagram\n  object A: TbIN\n    Colour = 5\n  end\nend\n",
         "Line 3: property Colour does not exist in TbIN"},
        {"object TatDiagram\n  object A: TbIN\n    EN = 7\n  end\nend\n", "EN must be True"},
        {"object TatDiagram\n  object L: TDiagramSideLine\n    LinkPoints = <\n      item\n"
         "        Anchor = NOBODY\n      end\n      item\n      end>\n  end\nend\n",
         "Anchor NOBODY names no block"},
        {"object TatDiagram\n  FCName = 'open\nend\n", "unterminated string"},
    };
    for (const auto& c : cases) {
        try {
            // USED is passed as a name already in use elsewhere, so a block with that name is
            // refused even though the page has no other USED.
            ReadFunctionText(c.text, bench.environment, {"USED"});
            ADD_FAILURE() << "no error for: " << c.text;
        } catch (const FunctionFileError& error) {
            // Only part of each message is required, so the check holds whatever else the message
            // adds.
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
        }
    }
}

// Blocks A and B (bit inputs, output pin 0), G (AND: output 0, inputs 1 and 2), O (integer
// output, input 0) and P (pen, any-type input 0), then one link per pair of ends. The first
// link's object is line 12; each link takes 11 lines.
std::string LinkedBlocks(const std::vector<std::pair<std::string, std::string>>& links) {
    std::string text = "object TatDiagram\n";
    for (const char* block : {"A: TbIN", "B: TbIN", "G: TbAND", "O: TiOUT", "P: TOscPen"}) {
        text += "  object " + std::string(block) + "\n  end\n";
    }
    // Splits a block:pin pair at the colon, so G:1 gives Anchor = G and AnchorIndex = 1.
    const auto end = [](const std::string& anchor) {
        const std::size_t colon = anchor.find(':');
        return "      item\n        Anchor = " + anchor.substr(0, colon) +
               "\n        AnchorIndex = " + anchor.substr(colon + 1) + "\n";
    };
    int number = 0;
    for (const auto& [source, target] : links) {
        text += "  object L" + std::to_string(++number) +
                ": TDiagramSideLine\n    LinkPoints = <\n" + end(source) + "      end\n" +
                end(target) + "      end>\n  end\n";
    }
    return text + "end\n";
}

// A link the connection rules refuse would make the emitter drop or double an assignment.
TEST(FunctionFile, LinksThatBreakTheConnectionRulesAreDamage) {
    BlockBench bench;
    const struct {
        std::vector<std::pair<std::string, std::string>> links;
        const char* reason;
    } cases[] = {
        {{{"A:999", "G:1"}}, "Line 16: A has no pin 999"},
        {{{"A:0", "G:-1"}}, "Line 20: G has no pin -1"},
        {{{"A:0", "B:0"}},
         "Line 12: pin 0 (code 21) of A may not be linked to pin 0 (code 21) of B"},
        {{{"G:1", "G:2"}},
         "Line 12: pin 1 (code 11) of G may not be linked to pin 2 (code 11) of G"},
        {{{"A:0", "O:0"}},
         "Line 12: pin 0 (code 21) of A may not be linked to pin 0 (code 12) of O"},
        {{{"A:0", "G:1"}, {"B:0", "G:1"}}, "Line 31: pin 1 of G has a link already"},
        {{{"P:0", "P:0"}}, "Line 12: the link joins pin 0 of P to itself"},
    };
    for (const auto& c : cases) {
        try {
            ReadFunctionText(LinkedBlocks(c.links), bench.environment, {});
            ADD_FAILURE() << "no error for: " << c.reason;
        } catch (const FunctionFileError& error) {
            // Here the whole message must match, so the line picked out is checked too, such as 16
            // for the first link's source AnchorIndex.
            EXPECT_EQ(std::string(error.what()), c.reason);
        }
    }
    // What the rules accept still loads: one output to several inputs, an output to the pen.
    const auto page = ReadFunctionText(
        LinkedBlocks({{"A:0", "G:1"}, {"A:0", "G:2"}, {"G:0", "P:0"}}), bench.environment, {});
    ASSERT_EQ(page->LinkCount(), 3u);
    // Link(2), from G:0 to P:0, must have both ends resolved to blocks 2 and 4, which are G and P
    // in the order LinkedBlocks writes them.
    EXPECT_EQ(page->Link(2).Source().Anchor, &page->Block(2));
    EXPECT_EQ(page->Link(2).Target().Anchor, &page->Block(4));
}

TEST(FunctionFile, FileIsWindows1251WithCrLf) {
    BlockBench bench;
    TatDiagram page;
    page.SetFCName("NASOS");
    // The Cyrillic letters have bytes in Windows-1251 and are written as single bytes; the check
    // mark has none there and comes out as a #-numbered character after the closing quote.
    page.SetFCComment("Насос подачи ✓");
    const auto folder = std::filesystem::temp_directory_path() / "vexa_function_file_test";
    std::filesystem::create_directories(folder);
    SaveFunctionFile(page, folder / "NASOS.pou");
    const std::string bytes = ReadFileBytes(folder / "NASOS.pou");
    EXPECT_NE(bytes.find("FCComment = '\xCD\xE0\xF1\xEE\xF1 \xEF\xEE\xE4\xE0\xF7\xE8 '#10003"),
              std::string::npos);
    // Loading converts back, so the comment compares equal to the original UTF-8 literal.
    const auto loaded = LoadFunctionFile(folder / "NASOS.pou", bench.environment, {});
    EXPECT_EQ(loaded->FCComment(), "Насос подачи ✓");
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace vexa
