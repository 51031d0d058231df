/*
 * Drives the project layer through scripted prompts. A fixture supplies a project with symbol,
 * hardware and panel tables, a temporary folder, and prompt queues (answers, files, functions)
 * that reply in place of dialogs and record the messages and questions shown. Saving writes a .prg
 * index that lists one .pou per page, in page order, beside Symbol.pdb, HW.pdb and Indicate.pdb.
 * Opening reads these back, reporting each missing or damaged function and loading the rest.
 * Further tests cover function commands, ContentText as the change tracker, copies for recovery,
 * and the element namer.
 */
#include "block_test_support.h"
#include "element_names.h"
#include "function_file.h"
#include "numeric_blocks.h"
#include "project.h"
#include "project_fixture.h"
#include "scripted_prompts.h"
#include "table_files.h"
#include "temp_folder.h"
#include "text_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace vexa {
namespace {

using Answer = Prompts::Answer;

using Fixture = test::ProjectFixture;

TEST(Project, SaveWritesTheProjectFileInPageOrder) {
    Fixture f;
    // Fill gives two pages, MAIN and LAMPS, and filled tables. Later checks rely on its values:
    // Пуск in symbol row 1, DI8-24V in hardware row 2, and the display strings Hello and World.
    f.Fill();
    f.project.SaveProjectTo(f.folder / "plant.prg");
    // Lines end in CR LF. FC_Count equals the page count, SymbolSwitch is 0 until set, and the
    // FUNCTION entries run FC0, FC1 in page order.
    EXPECT_EQ(ReadFileBytes(f.folder / "plant.prg"),
              "[MAIN]\r\nFC_Count=2\r\nSymbolSwitch=0\r\n---------=---------\r\n"
              "[FUNCTION]\r\nFC0=MAIN.pou\r\nFC1=LAMPS.pou\r\n");
    for (const char* file : {"MAIN.pou", "LAMPS.pou", "Symbol.pdb", "HW.pdb", "Indicate.pdb"}) {
        EXPECT_TRUE(std::filesystem::exists(f.folder / file)) << file;
    }
    // A saved project shows its path in the caption after two spaces.
    EXPECT_EQ(f.project.Caption(), "VexaPLC Designer  " + (f.folder / "plant.prg").string());
}

TEST(Project, OpenRestoresEverythingAndSavesTheSameBytes) {
    Fixture first;
    first.Fill();
    // The switch is turned on so that its non-default value goes through the file and back.
    first.project.SetSymbolSwitch(true);
    first.project.SaveProjectTo(first.folder / "plant.prg");

    Fixture second;
    ASSERT_TRUE(second.project.OpenProjectFile(first.folder / "plant.prg"));
    EXPECT_TRUE(second.prompts.messages.empty());
    ASSERT_EQ(second.project.PageCount(), 2u);
    EXPECT_EQ(second.project.Page(0).FCName(), "MAIN");
    EXPECT_EQ(second.project.Page(1).FCName(), "LAMPS");
    EXPECT_EQ(second.project.Page(1).FCTypes(), Every1s);
    EXPECT_EQ(second.symbols.Cell(SymbolColumn::Symbol, 1), "Пуск");
    EXPECT_EQ(second.hardware.Cell(HardwareColumn::Module, 2), "DI8-24V");
    EXPECT_EQ(second.panel.DisplayStrings(), (std::vector<std::string>{"Hello", "World"}));
    EXPECT_TRUE(second.project.SymbolSwitch());
    EXPECT_EQ(second.project.Output(),
              std::vector<std::string>{"Open project: " + (first.folder / "plant.prg").string()});

    // A second save from the reopened project must reproduce all six files byte for byte.
    second.project.SaveProjectTo(second.folder / "plant.prg");
    for (const char* file :
         {"plant.prg", "MAIN.pou", "LAMPS.pou", "Symbol.pdb", "HW.pdb", "Indicate.pdb"}) {
        EXPECT_EQ(ReadFileBytes(second.folder / file), ReadFileBytes(first.folder / file)) << file;
    }
}

TEST(Project, OpenReportsMissingAndDamagedFunctionsAndLoadsTheRest) {
    Fixture first;
    first.Fill();
    first.NewFunction("third");
    first.project.SaveProjectTo(first.folder / "plant.prg");
    // One function is deleted, one is cut off after an unknown class, and the symbol table is
    // removed.
    std::filesystem::remove(first.folder / "LAMPS.pou");
    WriteFileAtomic(first.folder / "THIRD.pou", "object TatDiagram\r\n  object X: TNoSuch\r\n");
    std::filesystem::remove(first.folder / "Symbol.pdb");

    Fixture second;
    // A symbol left in the opening fixture must be cleared when the project has no symbol table.
    second.symbols.SetCell(SymbolColumn::Symbol, 5, "left over");
    ASSERT_TRUE(second.project.OpenProjectFile(first.folder / "plant.prg"));
    // Only the two functions give messages, in list order; the missing Symbol.pdb gives none.
    EXPECT_EQ(second.prompts.messages,
              (std::vector<std::string>{"File not found", "File format fault."}));
    ASSERT_EQ(second.project.PageCount(), 1u);
    EXPECT_EQ(second.project.Page(0).FCName(), "MAIN");
    EXPECT_EQ(second.symbols.Cell(SymbolColumn::Symbol, 5), ""); // no table of another project
    EXPECT_EQ(second.panel.DisplayStrings().size(), 2u);         // the others still load

    EXPECT_FALSE(second.project.OpenProjectFile(first.folder / "nothing.prg"));
}

// A refused Open leaves the open project whole, so a later Save cannot write a mix.
TEST(Project, AFileThatIsNoProjectChangesNothing) {
    Fixture f;
    f.Fill();
    f.project.SaveProjectTo(f.folder / "plant.prg");
    // The length argument 24 keeps the bytes after the embedded zero, which a plain C string would
    // cut off.
    WriteFileAtomic(f.folder / "garbage.prg", std::string("\x7f"
                                                          "ELF\0\x01\x02[FUNCTION]\nFC0=MAIN.pou",
                                                          24));
    // FC_Count under a section other than [MAIN] does not make a project file.
    WriteFileAtomic(f.folder / "notes.prg", "[NOTES]\r\nFC_Count=1\r\n");
    // Each refusal, including an absent file, must leave plant.prg's pages, file name, panel and
    // symbols untouched.
    for (const char* file : {"garbage.prg", "notes.prg", "absent.prg"}) {
        EXPECT_FALSE(f.project.OpenProjectFile(f.folder / file)) << file;
        EXPECT_EQ(f.project.PageCount(), 2u) << file;
        EXPECT_EQ(f.project.FileName(), f.folder / "plant.prg") << file;
        EXPECT_EQ(f.panel.DisplayStrings().size(), 2u) << file;
        EXPECT_EQ(f.symbols.Cell(SymbolColumn::Symbol, 1), "Пуск") << file;
    }
}

TEST(Project, OpenTrustsNoCountAndLoadsNoFunctionTwice) {
    Fixture first;
    first.Fill();
    first.project.SaveProjectTo(first.folder / "plant.prg");
    // A second function named MAIN, a function named like no identifier, a byte order mark, and
    // a count far beyond the entries.
    const std::string lamps = ReadFileBytes(first.folder / "LAMPS.pou");
    std::string copy = lamps;
    // 7 is the length of 'LAMPS' with its quotes, so the whole FCName value is replaced; main
    // differs from MAIN only in letter case.
    WriteFileAtomic(first.folder / "COPY.pou", copy.replace(copy.find("'LAMPS'"), 7, "'main'"));
    std::string odd = lamps;
    WriteFileAtomic(first.folder / "ODD.pou", odd.replace(odd.find("'LAMPS'"), 7, "'2 LAMPS'"));
    // The entries stop at FC3 and resume at FC5, so FC4 is absent.
    WriteFileAtomic(first.folder / "plant.prg",
                    "\xEF\xBB\xBF[MAIN]\r\nFC_Count=2000000000\r\nSymbolSwitch=0\r\n"
                    "[FUNCTION]\r\nFC0=MAIN.pou\r\nFC1=COPY.pou\r\nFC2=ODD.pou\r\n"
                    "FC3=GONE.pou\r\nFC5=LAMPS.pou\r\n");

    Fixture second;
    ASSERT_TRUE(second.project.OpenProjectFile(first.folder / "plant.prg"));
    // COPY and ODD are refused by name and GONE is not found. Loading then stops at the missing
    // FC4, so LAMPS under FC5 is never read, whatever the count says.
    EXPECT_EQ(second.prompts.messages,
              (std::vector<std::string>{"Error:   Bad function name or function already exist!",
                                        "Error:   Bad function name or function already exist!",
                                        "File not found"}));
    ASSERT_EQ(second.project.PageCount(), 1u) << "the list ends at the first absent entry";
    EXPECT_EQ(second.project.Page(0).FCName(), "MAIN");
}

TEST(Project, NewFunctionNames) {
    Fixture f;
    f.NewFunction("my func");
    // The name is upper-cased and its space becomes an underscore.
    EXPECT_EQ(f.project.Page(0).FCName(), "MY_FUNC");
    // In use in another letter case, empty, or no identifier (the file could not be read back).
    for (const char* refused : {"My_Func", "", "1ST", "НАСОС", "A-B"}) {
        f.NewFunction(refused);
    }
    EXPECT_EQ(f.project.PageCount(), 1u);
    EXPECT_EQ(f.prompts.messages,
              std::vector<std::string>(5, "Error:   Bad function name or function already exist!"));
    // With no scripted function left, the dialog counts as cancelled.
    f.prompts.functions.clear();
    f.project.NewFunction(); // cancelled
    EXPECT_EQ(f.project.PageCount(), 1u);
}

TEST(Project, AddFunctionRefusesAnOpenName) {
    Fixture f;
    f.Fill();
    // A file whose FCName matches an open page is refused, and the message quotes its FCName line.
    SaveFunctionFile(f.project.Page(0), f.folder / "copy.pou");
    f.project.AddFunctionFile(f.folder / "copy.pou");
    ASSERT_EQ(f.prompts.messages.size(), 1u);
    EXPECT_EQ(f.prompts.messages[0],
              "Can not add function. Function already exist (  FCName = 'MAIN').");

    TatDiagram other;
    other.SetFCName("PUMPS");
    SaveFunctionFile(other, f.folder / "pumps.pou");
    f.prompts.files.push_back(f.folder / "pumps.pou");
    // The file comes from the scripted file dialog; the new page is appended and made active.
    f.project.AddFunction();
    ASSERT_EQ(f.project.PageCount(), 3u);
    EXPECT_EQ(f.project.Page(2).FCName(), "PUMPS");
    EXPECT_EQ(f.project.ActivePage(), 2u);

    // Here a path that does not exist reports a format fault, not File not found as Open does.
    f.project.AddFunctionFile(f.folder / "missing.pou");
    EXPECT_EQ(f.prompts.messages.back(), "File format fault.");
}

TEST(Project, DeleteFunctionAsksAndMakesPageZeroActive) {
    Fixture f;
    f.Fill();
    // The first question is answered No and removes nothing; the second, answered Yes, removes a
    // page.
    f.prompts.answers = {Answer::No, Answer::Yes};
    f.project.DeleteFunction();
    EXPECT_EQ(f.project.PageCount(), 2u);
    f.project.DeleteFunction();
    EXPECT_EQ(f.project.PageCount(), 1u);
    EXPECT_EQ(f.project.ActivePage(), 0u);
    EXPECT_EQ(f.prompts.questions,
              std::vector<std::string>(2, "Are you sure remove function from project?"));
}

TEST(Project, SaveOfANeverSavedProjectAsksForAFile) {
    Fixture f;
    f.Fill();
    f.project.SaveProject(); // the dialog is cancelled: nothing written
    EXPECT_TRUE(f.project.FileName().empty());
    f.prompts.files.push_back(f.folder / "sub.prg");
    f.project.SaveProject();
    EXPECT_EQ(f.project.FileName(), f.folder / "sub.prg");
    // MAIN.pou is removed so the next save can be seen writing it again in the folder chosen
    // earlier.
    std::filesystem::remove(f.folder / "MAIN.pou");
    f.project.SaveProject(); // later saves go to the same folder
    EXPECT_TRUE(std::filesystem::exists(f.folder / "MAIN.pou"));
}

// The text stands for the project's content: an open project gives the text it was saved from,
// and any change a save would write changes it.
TEST(Project, ContentTextFollowsEverythingASaveWrites) {
    Fixture saved;
    saved.Fill();
    saved.project.SaveProjectTo(saved.folder / "plant.prg");
    Fixture opened;
    ASSERT_TRUE(opened.project.OpenProjectFile(saved.folder / "plant.prg"));
    EXPECT_EQ(opened.project.ContentText(), saved.project.ContentText());

    // Each change is applied to a fresh fixture opened from the same file, so exactly one change
    // separates it from the saved text.
    const std::vector<std::pair<const char*, std::function<void(Fixture&)>>> changes = {
        {"a block moved", [](Fixture& f) { f.project.Page(0).Block(0).Left += 8; }},
        {"a comment", [](Fixture& f) { f.project.Page(1).SetFCComment("lights"); }},
        {"a page removed",
         [](Fixture& f) {
             f.prompts.answers = {Answer::Yes};
             f.project.DeleteFunction();
         }},
        {"a symbol", [](Fixture& f) { f.symbols.SetCell(SymbolColumn::Comment, 1, "start"); }},
        {"a module", [](Fixture& f) { f.hardware.SetCell(HardwareColumn::Module, 3, "AI4"); }},
        {"a display string", [](Fixture& f) { f.panel.SetDisplayStrings({"Hello"}); }},
        {"the symbol switch", [](Fixture& f) { f.project.SetSymbolSwitch(true); }},
    };
    for (const auto& [change, apply] : changes) {
        Fixture f;
        ASSERT_TRUE(f.project.OpenProjectFile(saved.folder / "plant.prg"));
        apply(f);
        EXPECT_NE(f.project.ContentText(), saved.project.ContentText()) << change;
    }
}

TEST(Project, ACopyWritesWhatASaveWritesAndLeavesTheProjectAsItWas) {
    Fixture f;
    f.Fill();
    f.project.SaveProjectTo(f.folder / "plant.prg");
    // This change comes after the save, so matching bytes below show that the copy writes the
    // current content.
    f.project.Page(0).SetFCComment("changed since");
    const std::string caption = f.project.Caption();
    test::TempFolder copy;
    // The copy keeps the project file's name, plant.prg, places it in the given folder and returns
    // its path.
    EXPECT_EQ(f.project.SaveCopyTo(copy.Path()), copy / "plant.prg");
    EXPECT_EQ(f.project.FileName(), f.folder / "plant.prg");
    EXPECT_EQ(f.project.Caption(), caption);

    test::TempFolder saved;
    f.project.SaveProjectTo(saved / "plant.prg");
    for (const char* file :
         {"plant.prg", "MAIN.pou", "LAMPS.pou", "Symbol.pdb", "HW.pdb", "Indicate.pdb"}) {
        EXPECT_EQ(ReadFileBytes(copy / file), ReadFileBytes(saved / file)) << file;
    }

    Fixture unsaved;
    unsaved.Fill();
    // A project that was never saved is copied as Project.prg.
    EXPECT_EQ(unsaved.project.SaveCopyTo(copy.Path()), copy / "Project.prg");
    EXPECT_TRUE(unsaved.project.FileName().empty());
}

// A copy is written behind the user's back: it asks nothing, and a file it cannot write stops it
// before a project file lists what is not there.
TEST(Project, ACopyThatCannotBeWrittenThrowsWithoutAsking) {
    Fixture f;
    f.Fill();
    // A folder in MAIN.pou's place makes that write fail.
    std::filesystem::create_directories(f.folder / "MAIN.pou" / "blocked");
    EXPECT_THROW(f.project.SaveCopyTo(f.folder.Path()), FileError);
    EXPECT_TRUE(f.prompts.messages.empty());
    EXPECT_FALSE(std::filesystem::exists(f.folder / "Project.prg"));
    // A destination folder that does not exist is not created, and the copy throws.
    EXPECT_THROW(f.project.SaveCopyTo(f.folder / "absent" / "folder"), FileError);
}

TEST(Project, ARecoveredCopyOpensAsTheOriginalProject) {
    Fixture f;
    f.Fill();
    f.project.SaveProjectTo(f.folder / "plant.prg");
    f.project.Page(0).SetFCComment("not saved yet");
    test::TempFolder recovery;
    const auto copy = f.project.SaveCopyTo(recovery.Path());

    Fixture next;
    // The second path says where the project lives, so the recovered project takes that file name
    // and caption.
    ASSERT_TRUE(next.project.OpenRecoveredCopy(copy, f.folder / "plant.prg"));
    EXPECT_EQ(next.project.ContentText(), f.project.ContentText());
    EXPECT_EQ(next.project.FileName(), f.folder / "plant.prg");
    EXPECT_EQ(next.project.Caption(), f.project.Caption());
    // Saving then writes to plant.prg's folder, and MAIN.pou gets the recovered comment.
    next.project.SaveProject();
    EXPECT_NE(ReadFileBytes(f.folder / "MAIN.pou").find("not saved yet"), std::string::npos);
    EXPECT_FALSE(next.project.OpenRecoveredCopy(recovery / "absent.prg", f.folder / "plant.prg"));

    // Never saved: the copy opens without a file name, and Save asks for one.
    Fixture never;
    // An empty original path leaves the project unnamed, with the bare caption.
    ASSERT_TRUE(never.project.OpenRecoveredCopy(copy, {}));
    EXPECT_TRUE(never.project.FileName().empty());
    EXPECT_EQ(never.project.Caption(), "VexaPLC Designer");
    never.prompts.files.push_back(never.folder / "new.prg");
    never.project.SaveProject();
    EXPECT_EQ(never.project.FileName(), never.folder / "new.prg");
    EXPECT_TRUE(std::filesystem::exists(never.folder / "MAIN.pou"));
}

// The message names neither file nor cause, so the output does; and a project saved in part would
// open as a mix of old and new functions, so nothing is replaced.
TEST(Project, AFunctionFileThatCannotBeWrittenIsNamedAndNothingIsWritten) {
    Fixture f;
    f.Fill();
    std::vector<std::string> problems;
    f.project.OnFileProblem = [&](const std::string& problem) { problems.push_back(problem); };
    std::filesystem::create_directories(f.folder / "MAIN.pou" / "blocked");
    EXPECT_FALSE(f.project.SaveProjectTo(f.folder / "plant.prg"));
    // The message shown ends with a space and carries no path; the path and the cause go to
    // OnFileProblem instead.
    EXPECT_EQ(f.prompts.messages, std::vector<std::string>{"Can not save POU "});
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0],
              "Can not save POU \"" + (f.folder / "MAIN.pou").string() + "\": Is a directory");
    EXPECT_EQ(f.folder.EntryCount(), 1) << "only the folder in MAIN.pou's place";
    // A failed first save keeps the project unnamed and its changes unsaved.
    EXPECT_TRUE(f.project.FileName().empty());
    EXPECT_TRUE(f.project.HasUnsavedChanges());
}

TEST(Project, NewProjectAndCloseQuery) {
    Fixture f;
    f.Fill();
    f.project.NewProject(); // "Save preview project?" answered No
    EXPECT_EQ(f.prompts.questions, std::vector<std::string>{"Save preview project?"});
    // New empties every page and table, but the symbol table keeps its header cell Symbol in row
    // 0.
    EXPECT_EQ(f.project.PageCount(), 0u);
    EXPECT_EQ(f.symbols.Cell(SymbolColumn::Symbol, 1), "");
    EXPECT_EQ(f.symbols.Cell(SymbolColumn::Symbol, 0), "Symbol");
    EXPECT_EQ(f.hardware.Cell(HardwareColumn::Module, 2), "");
    EXPECT_TRUE(f.panel.DisplayStrings().empty());

    int stops = 0;
    f.project.StopSimulation = [&] { ++stops; };
    // Cancel refuses the close and No allows it without saving; StopSimulation runs on both calls,
    // the refused one too.
    f.prompts.answers = {Answer::Cancel, Answer::No};
    EXPECT_FALSE(f.project.CloseQuery());
    EXPECT_TRUE(f.project.CloseQuery());
    EXPECT_EQ(stops, 2);
    EXPECT_EQ(f.prompts.questions.back(), "VexaPLC будет закрыт. Сохранить изменения?");
}

TEST(Project, FunctionPropertyKeepsTheName) {
    Fixture f;
    f.project.FunctionProperty(); // no page: nothing
    f.Fill();
    f.project.SetActivePage(0);
    // The dialog returns a name, a comment and a types value; the comment is applied and -1 is
    // stored as given, but the name is not applied.
    f.prompts.functions.push_back({"RENAMED", "the pumps", -1});
    f.project.FunctionProperty();
    EXPECT_EQ(f.project.Page(0).FCName(), "MAIN");
    EXPECT_EQ(f.project.Page(0).FCComment(), "the pumps");
    EXPECT_EQ(f.project.Page(0).FCTypes(), -1);
}

TEST(Project, ElementNamesAreUniqueAcrossFunctions) {
    Fixture f;
    f.Fill();
    // The namer starts from the element names of every function, so numbering in MAIN continues
    // after the names already used there.
    ElementNamer names(f.project.ElementNamesInUse());
    EXPECT_EQ(names.Next("MAIN", "TiIN"), "MAIN_iIN2");
    EXPECT_EQ(names.Next("MAIN", "TiIN"), "MAIN_iIN3") << "a name given is taken";
    // No LAMPS_bAND1 is in use, so the first gets 1; the prefix is the function name plus the
    // class name without its leading T.
    EXPECT_EQ(names.Next("LAMPS", "TbAND"), "LAMPS_bAND1");
}

} // namespace
} // namespace vexa
