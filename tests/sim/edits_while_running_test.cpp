/*
 * Checks that edits made while the simulation runs take effect from the next scan. A block added
 * mid-run comes up at once in run mode with its pins reset, and a link drawn to it carries a value
 * on the following scan. Deleting a block and pins mid-run raises no error and stops nothing. Tags
 * loaded from a file still let an input run before the output it feeds.
 */
#include "arithmetic_blocks.h"
#include "connection_rules.h"
#include "numeric_blocks.h"
#include "test_project.h"

#include <gtest/gtest.h>

namespace vexa {
namespace {

using Project = test::TestProject;

TEST(EditsWhileRunning, BlocksAndLinksAddedBetweenScansRunInTheNextScan) {
    Project project;
    test::DiagramBuilder page = project.AddPage("MAIN", FreeCycle);
    auto& source = page.Io<TiIN>("7", 0, 0);
    ASSERT_TRUE(project.driver.Start());
    // The run is already going before the sink exists, so the sink is placed into a running page.
    project.driver.AdvanceTo(10);

    auto& sink = page.Io<TiOUT>("MW0", 200, 0);
    EXPECT_EQ(sink.RunMode, 1) << "the run look at once";
    EXPECT_EQ(sink.Pins()[0].AnchorValue, PinValue::ResetZero()) << "and the reset state";
    // Linking after the sink came up shows that a link added mid-run is picked up too, not only
    // the block.
    page.Link(source, 0, sink, 0);
    // One more 10 ms scan carries the constant 7 through the new link into MW0.
    project.driver.AdvanceTo(20);
    EXPECT_EQ(project.Word("MW0"), 7);
    // Width 1 matches how the engine draws a non-boolean link while running; boolean links get
    // width 2.
    EXPECT_EQ(project.pages[0]->Link(0).PenWidth, 1) << "the new link is coloured by the scan";
}

TEST(EditsWhileRunning, DeletedBlocksAndPinsAreNeverTouchedAgain) {
    Project project;
    test::DiagramBuilder page = project.AddPage("MAIN", FreeCycle);
    auto& source = page.Io<TiIN>("7", 0, 0);
    auto& add = page.Add<TiADD>(100, 0);
    auto& sink = page.Io<TiOUT>("MW0", 200, 0);
    page.Link(source, 0, add, 0);
    page.Link(source, 0, add, 1);
    page.Link(add, 2, sink, 0);
    add.SetEN(true);
    ASSERT_TRUE(project.driver.Start());
    project.driver.AdvanceTo(10);

    TatDiagram& diagram = *project.pages[0];
    add.SetEN(false); // the EN and ENO pins go away
    diagram.DeleteBlock(source);
    // Deleting the source leaves its two links into the adder's inputs dangling; removing them
    // leaves only adder to sink, hence one link.
    RemoveDanglingLinks(diagram);
    ASSERT_EQ(diagram.LinkCount(), 1u);
    // Two further scans run over the edited page; no error and a running engine show the deleted
    // block and pins were not reached.
    project.driver.AdvanceTo(30);
    EXPECT_TRUE(project.errors.empty());
    EXPECT_TRUE(project.engine.SimulationRunning());
}

// Stale tags from a file: one order pass would run the output before its input; the settled
// order, which a drawing of the page shows, runs the input first.
TEST(EditsWhileRunning, StaleTagsRunInTheSettledOrder) {
    Project project;
    test::DiagramBuilder page = project.AddPage("MAIN", FreeCycle);
    auto& input = page.Io<TiIN>("7", 50, 0);
    auto& output = page.Io<TiOUT>("MW0", 60, 0);
    // This block is linked to nothing and only carries a tag.
    auto& other = page.Io<TiIN>("1", 90, 0);
    page.Link(input, 0, output, 0);
    output.Tag = 6;
    other.Tag = 5;
    ASSERT_TRUE(project.driver.Start());
    project.driver.AdvanceTo(10);
    EXPECT_EQ(project.Word("MW0"), 7);
    // MW0 holding 7 after a single scan shows the input ran before the output in that scan,
    // whatever tags were given.
    EXPECT_LT(input.OrderNumber, output.OrderNumber);
}

} // namespace
} // namespace vexa
