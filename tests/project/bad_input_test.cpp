/*
 * Checks the project's file handling against oversized and failing input: a symbol table far
 * larger than its grid, display strings with very long text and line breaks, and a save into a
 * folder that cannot be written. Each test confirms either that data comes back and writes out
 * byte for byte, or that a failed save reports itself and leaves the earlier saved project
 * untouched.
 */
#include "block_test_support.h"
#include "panel_model.h"
#include "project.h"
#include "scripted_prompts.h"
#include "table_files.h"
#include "temp_folder.h"
#include "text_file.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace vexa {
namespace {

// Far more than the grid's 300 rows: every row is kept and written back as it was read.
TEST(BadInput, AHugeSymbolTableLoadsAndSavesWhole) {
    test::TempFolder folder;
    // 100000 / 6 gives 16666 rows, written as 6 columns after a column count and a row count.
    constexpr int kRows = 100'000 / 6;
    std::vector<std::string> lines = {"6", std::to_string(kRows)};
    for (int column = 0; column < 6; ++column) {
        // Cells are written column by column; row 0 of the first column and all other columns are
        // empty, and every other first-column cell cycles through 98 names.
        for (int row = 0; row < kRows; ++row) {
            lines.push_back(column == 0 && row > 0 ? "MW" + std::to_string(row % 98) : "");
        }
    }
    const std::string bytes = JoinLinesCrLf(lines);
    WriteFileAtomic(folder / "Symbol.pdb", bytes);
    TextGrid symbols = MakeSymbolTable();
    LoadGridTable(symbols, folder / "Symbol.pdb");
    EXPECT_EQ(symbols.RowCount(), kRows);
    // Cell(column, row): the last row of the first column holds MW plus 16665 % 98.
    EXPECT_EQ(symbols.Cell(0, kRows - 1), "MW" + std::to_string((kRows - 1) % 98));
    SaveGridTable(symbols, folder / "Again.pdb");
    EXPECT_EQ(ReadFileBytes(folder / "Again.pdb"), bytes);
}

TEST(BadInput, LongDisplayStringsKeepTheirNumbers) {
    test::TempFolder folder;
    PanelModel panel;
    const std::string longText(10'000, 'A');
    panel.SetDisplayStrings({longText, "two\r\nlines", "last"});
    // The line break inside a display string becomes two spaces.
    EXPECT_EQ(panel.DisplayStrings()[1], "two  lines");
    SaveDisplayStrings(panel.DisplayStrings(), folder / "Indicate.pdb");
    const std::vector<std::string> read = LoadDisplayStrings(folder / "Indicate.pdb");
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0], longText);
    EXPECT_EQ(read[2], "last");
}

// A save that cannot write its folder says so and leaves the saved project as it was.
TEST(BadInput, AnUnwritableFolderLosesNothing) {
    test::TempFolder folder;
    test::BlockBench bench;
    TextGrid hardware = MakeHardwareTable();
    PanelModel panel;
    test::ScriptedPrompts prompts;
    Project project(bench.environment, bench.symbols, hardware, panel, prompts, VEXA_CATALOG_DIR);
    prompts.functions.push_back({"MAIN", "", FreeCycle});
    // The first function is saved and kept as the reference for the failed save.
    project.NewFunction();
    project.SaveProjectTo(folder / "plant.prg");
    const std::string saved = ReadFileBytes(folder / "plant.prg");

    prompts.functions.push_back({"MORE", "", FreeCycle});
    project.NewFunction();
    // Root writes anywhere: a folder that is gone stands in for a read-only one.
    const bool root = ::geteuid() == 0;
    const std::filesystem::path target =
        root ? folder / "gone" / "plant.prg" : folder / "plant.prg";
    if (!root) {
        std::filesystem::permissions(folder.Path(), std::filesystem::perms::owner_read |
                                                        std::filesystem::perms::owner_exec);
    }
    EXPECT_THROW(project.SaveProjectTo(target), FileError);
    if (!root) {
        // Write permission is given back right after the attempt, so nothing is left read-only.
        std::filesystem::permissions(folder.Path(), std::filesystem::perms::owner_all);
    }
    // One message per function, MAIN and MORE.
    EXPECT_EQ(prompts.messages.size(), 2u) << "Can not save POU, for each function";
    EXPECT_EQ(ReadFileBytes(folder / "plant.prg"), saved);
    EXPECT_FALSE(std::filesystem::exists(folder / "MORE.pou"));
}

} // namespace
} // namespace vexa
