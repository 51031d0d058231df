/*
 * Drives HardwareWarnings through a table of cases. Each case drops modules from the catalog's
 * HW.ini into a fresh hardware table, places address blocks on a MAIN page and a SLOW page, and
 * compares the warning lines in full. The expected lists fix the order: module-range warnings come
 * first, then block warnings page by page in the order the pages are passed, so SLOW's warning
 * follows MAIN's even when its block was listed first.
 */
#include "block_test_support.h"
#include "hardware_catalog.h"
#include "hardware_warnings.h"
#include "program_source.h"
#include "registry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vexa {
namespace {

// A slot number and a catalog section name, handed to DropModule.
struct Module {
    int slot;
    const char* name; // a section of the real HW.ini, dropped as the configurator drops it
};

// One address block: the page it goes on (MAIN, and SLOW for any other text), the class name for
// CreateBlock, its element name and its address text.
struct Io {
    const char* page;
    const char* className;
    const char* name;
    const char* address;
};

// Each case drops its modules into an empty table and places its blocks on the pages MAIN and
// SLOW, in that order.
TEST(HardwareWarnings, AddressesAgainstTheModulesOfTheTable) {
    // Expected exactly once for any table without modules, however many blocks the pages hold, and
    // even when they hold none.
    const std::string empty =
        "warning: the hardware table is empty: the program reads no inputs and writes no outputs";
    // For example, in the wide-address case ID2 spans four bytes across neighbouring modules and
    // passes, while ID3 reaches one byte further and is warned, as is IW0.
    const struct {
        const char* what;
        std::vector<Module> modules;
        std::vector<Io> blocks;
        std::vector<std::string> lines;
    } cases[] = {
        {"an empty table says so once, whatever the diagram holds",
         {},
         {{"MAIN", "TbIN", "MAIN_bIN1", "I0.0"}, {"MAIN", "TbOUT", "MAIN_bOUT1", "Q0.0"}},
         {empty}},
        {"an empty table with no I/O blocks at all", {}, {}, {empty}},
        {"addresses outside every module, in page order",
         {{1, "CPU-51"}, {2, "DI8-24V"}, {3, "DO8-24V"}},
         {{"SLOW", "TbOUT", "SLOW_bOUT1", "Q3.1"},
          {"MAIN", "TbIN", "MAIN_bIN1", "I0.3"},
          {"MAIN", "TbIN", "MAIN_bIN2", "I1.0"},
          {"MAIN", "TbOUT", "MAIN_bOUT1", "Q2.7"},
          {"MAIN", "TbOUT", "MAIN_bOUT2", "Q0.0"}},
         {"warning: MAIN/MAIN_bIN2: I1.0 is not on any configured module",
          "warning: MAIN/MAIN_bOUT2: Q0.0 is not on any configured module",
          "warning: SLOW/SLOW_bOUT1: Q3.1 is not on any configured module"}},
        {"the CPU alone is a table, but it transfers no byte",
         {{1, "CPU-51"}},
         {{"MAIN", "TbIN", "MAIN_bIN1", "I0.0"}},
         {"warning: MAIN/MAIN_bIN1: I0.0 is not on any configured module"}},
        {"a wide address needs every byte, from one module or from neighbours",
         {{2, "DI8-24V"}, {3, "DI16-24V"}, {4, "DI16-24V"}},
         {{"MAIN", "TiIN", "MAIN_iIN1", "IW0"},
          {"MAIN", "TwIN", "MAIN_wIN1", "IB0"},
          {"MAIN", "TwIN", "MAIN_wIN2", "IW3"},
          {"MAIN", "TrIN", "MAIN_rIN1", "ID2"},
          {"MAIN", "TrIN", "MAIN_rIN2", "ID3"},
          {"MAIN", "TiOUT", "MAIN_iOUT1", "ID1"}},
         {"warning: MAIN/MAIN_iIN1: IW0 is not on any configured module",
          "warning: MAIN/MAIN_rIN2: ID3 is not on any configured module",
          "warning: MAIN/MAIN_iOUT1: ID1 is not on any configured module"}},
        {"M addresses need no module",
         {{1, "CPU-51"}},
         {{"MAIN", "TbIN", "MAIN_bIN1", "M0.0"},
          {"MAIN", "TiOUT", "MAIN_iOUT1", "MW10"},
          {"MAIN", "TrOUT", "MAIN_rOUT1", "MD96"}},
         {}},
        {"constants are no addresses",
         {{1, "CPU-51"}},
         {{"MAIN", "TbIN", "MAIN_bIN1", "TRUE"},
          {"MAIN", "TiIN", "MAIN_iIN1", "13"},
          {"MAIN", "TwIN", "MAIN_wIN1", "-1"},
          {"MAIN", "TrIN", "MAIN_rIN1", "0.5"}},
         {}},
        {"a module beyond the image is told and covers nothing, not even its bytes inside",
         {{3, "AI4-10V"}, {4, "AO4-10V"}, {9, "AI4-20MA"}},
         {{"MAIN", "TrIN", "MAIN_rIN1", "ID38"}, {"MAIN", "TwOUT", "MAIN_wOUT1", "QW46"}},
         {"warning: module AO4-10V in slot 4: Q bytes 46-53 lie beyond the output image",
          "warning: module AI4-20MA in slot 9: I bytes 86-93 lie beyond the input image",
          "warning: MAIN/MAIN_wOUT1: QW46 is not on any configured module"}},
        {"a table that covers every address says nothing",
         {{1, "CPU-52RT"}, {2, "AI4-10V"}, {3, "DO16-24V"}, {4, "AO2-20MA"}, {5, "DI16-24V"}},
         {{"MAIN", "TrIN", "MAIN_rIN1", "ID34"},
          {"MAIN", "TbOUT", "MAIN_bOUT1", "Q3.7"},
          {"MAIN", "TiOUT", "MAIN_iOUT1", "QD46"},
          {"SLOW", "TbIN", "SLOW_bIN1", "I7.7"},
          {"SLOW", "TwIN", "SLOW_wIN1", "IW6"}},
         {}},
    };
    // Read once and shared by every case; each case builds its own bench, table and pages, so
    // nothing carries over from one case to the next.
    const Catalog hardwareIni = Catalog::FromFile(VEXA_CATALOG_DIR "/HW.ini");
    for (const auto& c : cases) {
        test::BlockBench bench;
        TextGrid hardware = MakeHardwareTable();
        for (const Module& module : c.modules) {
            DropModule(hardware, module.slot, module.name, hardwareIni);
        }
        TatDiagram main;
        main.SetFCName("MAIN");
        TatDiagram slow;
        slow.SetFCName("SLOW");
        for (const Io& io : c.blocks) {
            // A dynamic_cast to a reference throws std::bad_cast if the created class is not a
            // TAddressBlock, so a wrong class name fails the case loudly.
            auto& block = dynamic_cast<TAddressBlock&>(
                (std::string(io.page) == "MAIN" ? main : slow)
                    .AddBlock(CreateBlock(io.className, bench.environment)));
            block.Name = io.name;
            block.StrAddress = io.address;
        }
        // Each case first requires an undamaged table, so the warnings compared below come only
        // from addresses and module ranges; c.what names the case that failed.
        ASSERT_TRUE(HardwareTableDamage(hardware).empty()) << c.what;
        // MAIN is passed before SLOW, and this gives the page order of the expected lines.
        EXPECT_EQ(HardwareWarnings({&main, &slow}, hardware), c.lines) << c.what;
    }
}

} // namespace
} // namespace vexa
