// The paths around a failure: a save that fails at any step, an Open that meets a path it cannot
// look at or a damaged project file, and the commands that would replace unsaved work.
#include "project_fixture.h"
#include "text_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace vexa {
namespace {

using Answer = Prompts::Answer;
using Fixture = test::ProjectFixture;

// Every file of a folder with its bytes.
std::map<std::string, std::string> FolderBytes(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        files[entry.path().filename().string()] = ReadFileBytes(entry.path());
    }
    return files;
}

// A saved project, then edits to a function, a table and the panel.
struct EditedProject : Fixture {
    std::map<std::string, std::string> saved;
    std::string edited;

    EditedProject() {
        Fill();
        project.SaveProjectTo(folder / "plant.prg");
        saved = FolderBytes(folder.Path());
        project.Page(1).SetFCComment("edited");
        symbols.SetCell(SymbolColumn::Symbol, 2, "Stop");
        panel.SetDisplayStrings({"Edited"});
        edited = project.ContentText();
    }
};

// The writes of a save fail at each step in turn, as a full disk would fail them: the folder
// keeps the old project byte for byte, it opens as the old project, and the project in memory
// keeps the edits; the same save then succeeds.
TEST(FailedSave, AFailureAtAnyStepChangesNothingOnDiskAndKeepsTheEdits) {
    const std::vector<std::string> steps = {"MAIN.pou", "LAMPS.pou",    "Symbol.pdb",
                                            "HW.pdb",   "Indicate.pdb", "plant.prg"};
    for (const std::string& failing : steps) {
        EditedProject f;
        std::vector<std::string> written;
        f.project.BeforeWrite = [&](const std::filesystem::path& file) {
            written.push_back(file.filename().string());
            if (file.filename() == failing) {
                throw FileError("\"" + file.string() + "\": No space left on device");
            }
        };
        try {
            EXPECT_FALSE(f.project.SaveProject()) << failing;
        } catch (const FileError& error) {
            EXPECT_NE(std::string(error.what()).find(failing), std::string::npos) << failing;
        }
        // A function file that fails is named and the others are still tried; a table that
        // fails ends the save.
        const auto last = failing.ends_with(".pou")
                              ? steps.end()
                              : std::find(steps.begin(), steps.end(), failing) + 1;
        EXPECT_EQ(written, std::vector<std::string>(steps.begin(), last)) << failing;
        EXPECT_EQ(FolderBytes(f.folder.Path()), f.saved) << failing;
        EXPECT_EQ(f.project.ContentText(), f.edited) << failing;
        EXPECT_TRUE(f.project.HasUnsavedChanges()) << failing;

        Fixture reopened;
        ASSERT_TRUE(reopened.project.OpenProjectFile(f.folder / "plant.prg")) << failing;
        EXPECT_EQ(reopened.project.Page(1).FCComment(), "") << failing;
        EXPECT_EQ(reopened.panel.DisplayStrings(), (std::vector<std::string>{"Hello", "World"}));

        f.project.BeforeWrite = nullptr;
        EXPECT_TRUE(f.project.SaveProject()) << failing;
        EXPECT_FALSE(f.project.HasUnsavedChanges()) << failing;
    }
}

// A function file or a table that cannot even be looked at is reported like an unreadable one,
// and the rest of the project opens.
TEST(FailedOpen, PathsThatCannotBeCheckedAreUnreadableFiles) {
    Fixture saved;
    saved.Fill();
    saved.NewFunction("third");
    saved.project.SaveProjectTo(saved.folder / "plant.prg");
    const std::string longName = std::string(300, 'L') + ".pou";
    WriteFileAtomic(saved.folder / "plant.prg",
                    ProjectFileText({"MAIN.pou", "LOOP.pou", longName, "THIRD.pou"}, false));
    std::filesystem::create_symlink("LOOP.pou", saved.folder / "LOOP.pou");
    std::filesystem::remove(saved.folder / "Symbol.pdb");
    std::filesystem::create_symlink("Symbol.pdb", saved.folder / "Symbol.pdb");
    std::filesystem::remove(saved.folder / "HW.pdb");
    std::filesystem::create_symlink("/dev/zero", saved.folder / "HW.pdb");

    Fixture f;
    std::vector<std::string> problems;
    f.project.OnFileProblem = [&](const std::string& problem) { problems.push_back(problem); };
    ASSERT_TRUE(f.project.OpenProjectFile(saved.folder / "plant.prg"));
    EXPECT_EQ(f.prompts.messages,
              (std::vector<std::string>{"File format fault.", "File format fault."}));
    ASSERT_EQ(f.project.PageCount(), 2u);
    EXPECT_EQ(f.project.Page(1).FCName(), "THIRD");
    const std::vector<std::string> expected = {
        "\"" + (saved.folder / "Symbol.pdb").string() + "\": Too many levels of symbolic links",
        "\"" + (saved.folder / "HW.pdb").string() + "\": not a regular file",
        "\"" + (saved.folder / "LOOP.pou").string() + "\": Too many levels of symbolic links",
        "\"" + (saved.folder / longName).string() + "\": File name too long",
    };
    EXPECT_EQ(problems, expected);
}

// A count that is cut or damaged while functions are listed is damage, not an empty project: a
// save over it would write FC_Count=0. A refused Open leaves the open project as it was.
TEST(FailedOpen, ADamagedFunctionCountIsDamage) {
    const std::string functions = "[FUNCTION]\r\nFC0=MAIN.pou\r\n";
    const std::vector<std::pair<std::string, std::string>> damaged = {
        {"[MAIN]\r\nFC_C\r\n" + functions, "its function count FC_Count is missing"},
        {"[MAIN]\r\nFC_Count=-5\r\n" + functions, "FC_Count=-5 is no count"},
        {"[MAIN]\r\nFC_Count=99999999999999999999\r\n" + functions, "is no count"},
        {"[MAIN]\r\nFC_Count=two\r\n", "FC_Count=two is no count"},
    };
    for (const auto& [text, why] : damaged) {
        Fixture f;
        f.Fill();
        f.project.SaveProjectTo(f.folder / "plant.prg");
        WriteFileAtomic(f.folder / "damaged.prg", text);
        std::vector<std::string> problems;
        f.project.OnFileProblem = [&](const std::string& problem) { problems.push_back(problem); };
        EXPECT_FALSE(f.project.OpenProjectFile(f.folder / "damaged.prg")) << text;
        ASSERT_EQ(problems.size(), 1u) << text;
        EXPECT_NE(problems[0].find(why), std::string::npos) << problems[0];
        EXPECT_EQ(f.project.PageCount(), 2u) << text;
        EXPECT_EQ(f.project.FileName(), f.folder / "plant.prg") << text;
        EXPECT_FALSE(f.project.HasUnsavedChanges()) << text;
    }
    for (const char* empty : {"[MAIN]\r\nFC_Count=0\r\n[FUNCTION]\r\n", "[MAIN]\r\n"}) {
        Fixture f;
        WriteFileAtomic(f.folder / "empty.prg", empty);
        EXPECT_TRUE(f.project.OpenProjectFile(f.folder / "empty.prg")) << empty;
    }
}

// Exit, New project and Open go on only when the work is safe: a save that is cancelled or fails
// stops them with everything kept.
TEST(FailedSave, ACancelledOrFailedSaveStopsTheCommand) {
    Fixture never;
    never.Fill();
    never.prompts.answers = {Answer::Yes, Answer::Yes}; // Save As then cancelled, twice
    EXPECT_FALSE(never.project.CloseQuery());
    EXPECT_FALSE(never.project.NewProject());
    EXPECT_EQ(never.project.PageCount(), 2u);
    EXPECT_EQ(never.panel.DisplayStrings().size(), 2u);

    EditedProject failing;
    failing.project.BeforeWrite = [](const std::filesystem::path& file) {
        if (file.extension() == ".pou") {
            throw FileError("\"" + file.string() + "\": Read-only file system");
        }
    };
    failing.prompts.answers = {Answer::Yes};
    EXPECT_FALSE(failing.project.CloseQuery()) << "a function file that fails";
    failing.prompts.answers = {Answer::Yes};
    failing.project.BeforeWrite = [](const std::filesystem::path& file) {
        if (file.extension() == ".pdb") {
            throw FileError("\"" + file.string() + "\": Read-only file system");
        }
    };
    EXPECT_THROW(failing.project.CloseQuery(), FileError) << "for the error handler to show";
    EXPECT_EQ(FolderBytes(failing.folder.Path()), failing.saved);
}

// Open replaces the project: unsaved changes get the close question first, and only then.
TEST(FailedSave, OpenAsksBeforeItReplacesUnsavedChanges) {
    Fixture other;
    other.NewFunction("OTHER");
    other.project.SaveProjectTo(other.folder / "other.prg");

    EditedProject f;
    f.prompts.answers = {Answer::Cancel};
    f.prompts.files = {other.folder / "other.prg"};
    EXPECT_FALSE(f.project.OpenProject());
    EXPECT_EQ(f.prompts.questions,
              std::vector<std::string>{"VexaPLC будет закрыт. Сохранить изменения?"});
    EXPECT_EQ(f.prompts.files.size(), 1u) << "no dialog after Cancel";
    EXPECT_EQ(f.project.ContentText(), f.edited);

    f.prompts.answers = {Answer::Yes};
    EXPECT_TRUE(f.project.OpenProject());
    EXPECT_EQ(f.project.Page(0).FCName(), "OTHER");
    Fixture reopened;
    ASSERT_TRUE(reopened.project.OpenProjectFile(f.folder / "plant.prg"));
    EXPECT_EQ(reopened.project.Page(1).FCComment(), "edited") << "Yes saved the edits";

    f.prompts.files = {f.folder / "plant.prg"};
    EXPECT_TRUE(f.project.OpenProject());
    EXPECT_EQ(f.prompts.questions.size(), 2u) << "nothing unsaved, nothing asked";
}

} // namespace
} // namespace vexa
