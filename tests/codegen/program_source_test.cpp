/*
 * Tests GenerateProgram, which turns an ordered list of pages and the hardware table into a
 * ProgramSource, and ProgramFileBytes, which renders that source as the file's bytes. A Fixture
 * owns the pages and hands out builders for them, and the hardware table starts from
 * MakeHardwareTable and is changed cell by cell. The cases cover the whole file text, the
 * identifiers that choose library parts, refusal at the first invalid block, and
 * HardwareTableDamage's checks on the cells that become arguments of IO_Read and IO_Write.
 */
#include "block_test_support.h"
#include "diagram_builder.h"
#include "numeric_blocks.h"
#include "osc_pen.h"
#include "program_source.h"
#include "text_file.h"
#include "timer.h"

#include <gtest/gtest.h>

namespace vexa {
namespace {

using test::DiagramBuilder;

struct Fixture {
    test::BlockBench bench;
    // Each page lives behind a unique_ptr, so a TatDiagram keeps its address while the vector
    // grows; the builders from Page and the pointers from All depend on that.
    std::vector<std::unique_ptr<TatDiagram>> pages;
    TextGrid hardware = MakeHardwareTable();

    // Adds a page with the given name and event type and returns a builder bound to it. The
    // builder stays usable as long as the fixture lives.
    DiagramBuilder Page(const std::string& name, int event) {
        auto& page = *pages.emplace_back(std::make_unique<TatDiagram>());
        page.SetFCName(name);
        page.SetFCTypes(event);
        return DiagramBuilder(page, bench.environment);
    }
    // Returns the pages in the order they were created, which is the page order GenerateProgram
    // sees and the order check.page counts in.
    std::vector<TatDiagram*> All() const {
        std::vector<TatDiagram*> all;
        for (const auto& page : pages) {
            all.push_back(page.get());
        }
        return all;
    }
};

TEST(ProgramSource, WholeFileByteForByte) {
    Fixture f;
    DiagramBuilder main = f.Page("MAIN", FreeCycle);
    auto& in = main.Io<TbIN>("I0.0", 0, 0);
    auto& out = main.Io<TbOUT>("Q0.0", 100, 0);
    main.Link(in, 0, out, 0);
    main.Add<TOscPen>(200, 0);
    f.Page("SLOW", Every1s);
    f.hardware.SetCell(HardwareColumn::InputArea, 2, "0");
    f.hardware.SetCell(HardwareColumn::Length, 2, "2");
    f.hardware.SetCell(HardwareColumn::OutputArea, 3, "2");
    f.hardware.SetCell(HardwareColumn::Length, 3, "1");

    // MAIN, with event FreeCycle, is called from FreeCycle, and SLOW, with Every1s, is called from
    // Int_T1s. The pen gets no variable, and the empty SLOW page still gets its own empty
    // function.
    const ProgramSource source = GenerateProgram(f.All(), f.hardware);
    ASSERT_TRUE(source.check.passed);
    const std::string expected =
        "#include <function.h>\r\n#include <io.h>\r\n\r\n"
        "//--------Create all variable----------\r\n"
        "xdata struct sTbIN MAIN_bIN1;\r\nxdata struct sTbOUT MAIN_bOUT1;\r\n"
        "//**************************************\r\n \r\n"
        "//--------Create all function----------\r\n"
        "//***** Task MAIN*****\r\nvoid FC_MAIN(void)\r\n{\r\n"
        "    fTbIN(&MAIN_bIN1,0,0,0);\r\n    MAIN_bOUT1.IN=MAIN_bIN1.OUT;\r\n"
        "    fTbOUT(&MAIN_bOUT1,1,0,0,0);\r\n}\r\n \r\n"
        "//***** Task SLOW*****\r\nvoid FC_SLOW(void)\r\n{\r\n}\r\n \r\n"
        "//***********End all Task***************\r\n \r\n"
        "//-------------Free cycle-------------\r\nvoid FreeCycle(void)\r\n{\r\n"
        "    FC_MAIN();\r\n}\r\n \r\n"
        "//-------------Int_OnStart-------------\r\nvoid Int_OnStart(void)\r\n{\r\n}\r\n \r\n"
        "//-------------Int_T100ms-------------\r\nvoid Int_T100ms(void)\r\n{\r\n}\r\n \r\n"
        "//-------------Int_T1s-------------\r\nvoid Int_T1s(void)\r\n{\r\n    FC_SLOW();\r\n"
        "}\r\n \r\n"
        "//-------\xD4\xF3\xED\xEA\xF6\xE8\xFE main------\r\nvoid main(void)\r\n{\r\n"
        "\tinitialize_system();\r\n\tInt_OnStart(); \t\t// OnStartUp function\r\n"
        "\twhile(1)\r\n\t{\r\n"
        "            // *******IO_Read(mAddr, sAddr, Len)   Read from input module*******\r\n"
        "\t\tIO_Read(2, 0, 2);\r\n \t\tFreeCycle();\t// Free cycle function\r\n"
        "\t      // *******IO_Write(mAddr, sAddr, Len);  Write to output module*******\r\n"
        "\t\tIO_Write(3, 2, 1);\r\n\t}\r\n}\r\n";
    // The comparison is byte for byte, including the CRLF endings and the lines made of a single
    // space.
    EXPECT_EQ(ProgramFileBytes(source), expected);
}

// The library compiles only the structures the program declares: each identifier once, sorted,
// as the blocks name them (a control identifier before the class name); pens declare none.
TEST(ProgramSource, NamesTheIdentifiersItDeclares) {
    Fixture f;
    DiagramBuilder main = f.Page("MAIN", FreeCycle);
    main.Io<TbOUT>("Q0.0", 0, 0);
    main.Io<TbIN>("I0.0", 0, 50);
    main.Add<TpTimer>(0, 100);
    main.Add<TOscPen>(0, 150);
    DiagramBuilder slow = f.Page("SLOW", Every1s);
    slow.Io<TbIN>("I0.1", 0, 0);
    // This timer has a control identifier, while MAIN's timer keeps its class name, so both
    // TpTIMER and TpTimer appear in the list.
    slow.Add<TpTimer>(0, 50).DControlID = "TpTIMER";
    const ProgramSource source = GenerateProgram(f.All(), f.hardware);
    ASSERT_TRUE(source.check.passed);
    // TbIN is on both pages but is listed once. TpTIMER sorts before TpTimer because 'I' comes
    // before 'i' in byte order.
    EXPECT_EQ(source.identifiers,
              (std::vector<std::string>{"TbIN", "TbOUT", "TpTIMER", "TpTimer"}));
}

TEST(ProgramSource, TheFirstInvalidBlockRefuses) {
    Fixture f;
    // Page A comes first, but its word block with a meaningless address is not checked, so it does
    // not stop generation.
    f.Page("A", FreeCycle).Io<TwIN>("nonsense", 0, 0); // word blocks are not validated
    DiagramBuilder second = f.Page("B", FreeCycle);
    // The first invalid block that is checked is this real output with a word address. Generation
    // stops here, so B's I99.0 and page C's "junk" are never reported.
    second.Io<TrOUT>("MW0", 0, 0);
    second.Io<TbIN>("I99.0", 0, 50);
    f.Page("C", FreeCycle).Io<TiIN>("junk", 0, 0);
    const ProgramSource source = GenerateProgram(f.All(), f.hardware);
    EXPECT_FALSE(source.check.passed);
    EXPECT_EQ(source.check.message,
              "Integer variable has an invalid interface. Example: ID0 or MD5 or QD20 etc.");
    // This is the zero-based index of page B in the order returned by All.
    EXPECT_EQ(source.check.page, 1u);
    EXPECT_EQ(source.check.block->Name, "B_rOUT1");
    // A refusal produces no source lines at all.
    EXPECT_TRUE(source.lines.empty());
}

// The I area, Q area and Length of a row with an area go into main as they stand, so each must
// be a byte number of the process image, written as the configurator writes it.
TEST(ProgramSource, HardwareCellsThatReachMainMustBeBytesOfTheImage) {
    const struct {
        const char* input;
        const char* output;
        const char* length;
        // The cases show the rules: an area start is a decimal number from 0 to 86 with no sign,
        // no leading zero and no spaces; a length is a number from 1 to 255; and a row with
        // neither area is not checked. When two cells in one row are bad, the Q area line comes
        // before the Length line.
        std::vector<std::string> damage;
    } cases[] = {
        {"0", "", "2", {}},
        {"", "42", "8", {}},
        {"49", "0", "1", {}},
        {"86", "", "8", {}},  // the last analogue window, beyond the image: the controller skips it
        {"", "", "junk", {}}, // no area: the row reaches nothing
        {"0",
         "",
         "1); P1 = 0xFF; while(1); (0",
         {"HW.pdb row 2, Length '1); P1 = 0xFF; while(1); (0': not a byte count (1 to 255)"}},
        {"0); P1 = 0", "", "1", {"HW.pdb row 2, I area '0); P1 = 0': not an area start (0 to 86)"}},
        {"", "87", "1", {"HW.pdb row 2, Q area '87': not an area start (0 to 86)"}},
        {"-1", "", "1", {"HW.pdb row 2, I area '-1': not an area start (0 to 86)"}},
        {"010", "", "1", {"HW.pdb row 2, I area '010': not an area start (0 to 86)"}},
        {" 1", "", "1", {"HW.pdb row 2, I area ' 1': not an area start (0 to 86)"}},
        {"0", "", "", {"HW.pdb row 2, Length '': not a byte count (1 to 255)"}},
        {"0", "", "0", {"HW.pdb row 2, Length '0': not a byte count (1 to 255)"}},
        {"0", "", "256", {"HW.pdb row 2, Length '256': not a byte count (1 to 255)"}},
        {"0",
         "",
         "99999999999",
         {"HW.pdb row 2, Length '99999999999': not a byte count (1 to 255)"}},
        {"2",
         "x",
         "0x1",
         {"HW.pdb row 2, Q area 'x': not an area start (0 to 86)",
          "HW.pdb row 2, Length '0x1': not a byte count (1 to 255)"}},
    };
    for (const auto& c : cases) {
        TextGrid hardware = MakeHardwareTable();
        // Only row 2 is filled, so every damage line names row 2.
        hardware.SetCell(HardwareColumn::InputArea, 2, c.input);
        hardware.SetCell(HardwareColumn::OutputArea, 2, c.output);
        hardware.SetCell(HardwareColumn::Length, 2, c.length);
        EXPECT_EQ(HardwareTableDamage(hardware), c.damage)
            << c.input << " | " << c.output << " | " << c.length;
    }
    // Every row is looked at, also rows the file added beyond the slots.
    TextGrid hardware = MakeHardwareTable();
    // The resize gives the table a row 11, beyond the rows MakeHardwareTable makes.
    hardware.Resize(6, 12);
    hardware.SetCell(HardwareColumn::InputArea, 11, "0");
    hardware.SetCell(HardwareColumn::Length, 11, "1 ");
    EXPECT_EQ(HardwareTableDamage(hardware),
              std::vector<std::string>{"HW.pdb row 11, Length '1 ': not a byte count (1 to 255)"});
}

} // namespace
} // namespace vexa
