/*
 * Tests ClickLibraryEntry and LibraryEntryPicture against the bench catalog. A click returns the
 * entry's help text. It also starts repeated block insertion on the active editor, but only for a
 * block entry, with a page open, while not simulating. Each other case returns the help without
 * changing the page's insert mode.
 */
#include "block_test_support.h"
#include "library_click.h"

#include <gtest/gtest.h>

namespace vexa {
namespace {

TEST(LibraryClick, ShowsHelpAndStartsRepeatedInsertionOnTheActivePage) {
    test::BlockBench bench;
    TatDiagram page;
    page.SetFCName("MAIN");
    PageEditor editor(page, bench.environment, [] { return std::set<std::string>(); });

    LibraryClick click = ClickLibraryEntry(bench.catalog, "pTIMER", &editor, false);
    // The expected help is read straight from the catalog's "pTIMER_Help" entry, under the key
    // VAR0.
    EXPECT_EQ(click.help, bench.catalog.ReadString("pTIMER_Help", "VAR0", ""));
    EXPECT_FALSE(click.help.empty());
    ASSERT_TRUE(click.inserting);
    TCustomDiagramBlock* placed = editor.PlaceBlock({0, 0});
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->ClassName(), "TpTimer");
    EXPECT_EQ(placed->DControlID, "TpTIMER");
    // Placing a block keeps Block insert mode, so each further click places another timer.
    EXPECT_EQ(page.InsertType(), InsertMode::Block) << "again and again until Esc";
    // Cancelling returns the page to no insert mode, so the cases below start from None.
    editor.CancelInsert();

    struct Case {
        const char* entry;
        TatDiagram* active;
        bool running;
    };
    const Case nothing[] = {
        {"Bit logic", &page, false}, // a group
        {"bAND", nullptr, false},    // no active page
        {"bAND", &page, true},       // simulating: help only
    };
    for (const Case& c : nothing) {
        // A null editor stands for having no active page.
        PageEditor* active = c.active != nullptr ? &editor : nullptr;
        click = ClickLibraryEntry(bench.catalog, c.entry, active, c.running);
        EXPECT_FALSE(click.inserting) << c.entry;
        EXPECT_EQ(page.InsertType(), InsertMode::None) << c.entry;
    }
    // click now holds the result of the last row, the click made while simulating.
    EXPECT_FALSE(click.help.empty()) << "help is shown while simulating";
    EXPECT_EQ(LibraryEntryPicture(bench.catalog, "pTIMER"), 5);
    EXPECT_EQ(LibraryEntryPicture(bench.catalog, "Bit logic"), 0);
}

} // namespace
} // namespace vexa
