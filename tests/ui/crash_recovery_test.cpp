/*
 * Tests the designer's crash recovery on real folders: each Designer holds a session and a
 * CrashRecovery under a shared base folder, and later Designers on that base look for copies that
 * earlier ones left. Tick, and the timer that Touch starts, write a copy only of content that
 * differs from the last saved or copied content, and always into the recovery's session folder. A
 * following Designer finds such a copy with FindOrphan and then restores it with Recover or
 * deletes it with DropOrphan. Write failures surface through LastProblem and ProblemChanged rather
 * than as exceptions.
 */
#include "block_test_support.h"
#include "crash_recovery.h"
#include "project.h"
#include "scripted_prompts.h"
#include "temp_folder.h"
#include "text_file.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <map>
#include <memory>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace vexa {
namespace {

// One running designer: a project on its own tables and the recovery watching it.
struct Designer {
    test::ScriptedPrompts prompts;
    // prompts must be declared before session, because members are built in declaration order,
    // session takes prompts, and bench and project bind to references that session hands out.
    DesignerSession session{VEXA_CATALOG_DIR, prompts};
    Workbench& bench = session.Bench();
    Project& project = session.CurrentProject();
    // Held by pointer so that Crash can end the recovery alone while the session and its project
    // stay.
    std::unique_ptr<CrashRecovery> recovery;

    explicit Designer(const std::filesystem::path& base, int delay = CrashRecovery::kDefaultDelay)
        : recovery(std::make_unique<CrashRecovery>(session, base, delay)) {}

    // Queues the scripted answer that the project's NewFunction prompt consumes, so the call adds
    // a free-cycle function with this name.
    void NewFunction(const std::string& name) {
        prompts.functions.push_back({name, "", FreeCycle});
        project.NewFunction();
    }
    void Crash() { recovery.reset(); }
};

// Snapshots every regular file below the folder, recursively, with its bytes; two equal snapshots
// mean nothing there was written, added or removed.
std::map<std::filesystem::path, std::string> FolderBytes(const std::filesystem::path& folder) {
    std::map<std::filesystem::path, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files[entry.path()] = ReadFileBytes(entry.path());
        }
    }
    return files;
}

// False for a folder that is gone or is a file, so it tells an emptied session folder apart from a
// removed one.
bool IsEmptyFolder(const std::filesystem::path& folder) {
    return std::filesystem::is_directory(folder) && std::filesystem::is_empty(folder);
}

TEST(CrashRecovery, TheNextStartRecoversTheWorkOfADesignerThatCrashed) {
    test::TempFolder base;
    test::TempFolder user;
    Designer crashed(base.Path());
    crashed.NewFunction("MAIN");
    crashed.project.SaveProjectTo(user / "plant.prg");
    // Records the just-saved content, so the changes made below are what the copy has to hold.
    crashed.recovery->MarkSaved();
    const auto saved = FolderBytes(user.Path());

    crashed.NewFunction("pumps");
    crashed.project.Page(0).SetFCComment("changed after the save");
    crashed.bench.symbols.SetCell(SymbolColumn::Symbol, 1, "Пуск");
    // Tick writes the copy at once; the copy carries the project's file name but lies in the
    // session folder.
    crashed.recovery->Tick();
    ASSERT_TRUE(crashed.recovery->CopyFile().has_value());
    EXPECT_EQ(crashed.recovery->CopyFile()->filename(), "plant.prg");
    EXPECT_TRUE(crashed.recovery->CopyFile()->string().starts_with(
        crashed.recovery->SessionFolder().string()));
    EXPECT_EQ(FolderBytes(user.Path()), saved) << "the user's project is never written";
    // The content at the moment of the crash, which the recovery must reproduce exactly.
    const std::string lost = crashed.project.ContentText();
    crashed.Crash();

    Designer next(base.Path());
    const std::optional<RecoveredCopy> orphan = next.recovery->FindOrphan();
    ASSERT_TRUE(orphan.has_value());
    EXPECT_EQ(orphan->originalProject, user / "plant.prg");
    EXPECT_TRUE(orphan->written.isValid());
    ASSERT_TRUE(next.recovery->Recover(*orphan));
    EXPECT_EQ(next.project.ContentText(), lost);
    ASSERT_EQ(next.project.PageCount(), 2u);
    EXPECT_EQ(next.project.Page(1).FCName(), "PUMPS");
    // The recovered project takes over the user's file name, so SaveProject below writes the
    // user's files, as the MAIN.pou check shows.
    EXPECT_EQ(next.project.FileName(), user / "plant.prg");
    EXPECT_FALSE(std::filesystem::exists(orphan->session)) << "dropped once recovered";
    EXPECT_TRUE(next.recovery->CopyFile().has_value()) << "the recovered work keeps a copy";

    next.project.SaveProject();
    next.recovery->MarkSaved();
    EXPECT_FALSE(next.recovery->CopyFile().has_value());
    EXPECT_TRUE(IsEmptyFolder(next.recovery->SessionFolder()));
    EXPECT_NE(ReadFileBytes(user / "MAIN.pou").find("changed after the save"), std::string::npos);
    next.recovery->Discard();
    EXPECT_FALSE(std::filesystem::exists(next.recovery->SessionFolder()));
    // The crashed session was dropped at recovery and this one is discarded, so a new designer
    // finds nothing.
    EXPECT_FALSE(Designer(base.Path()).recovery->FindOrphan().has_value());
}

// A designer killed outright leaves its lock behind: the lock of a process that is gone is stale.
TEST(CrashRecovery, AKilledDesignerLeavesAStaleLockAndItsCopy) {
    test::TempFolder base;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // _exit skips every destructor, so the child ends as a killed process would, with its lock and
    // copy in place; the exit code tells the parent whether the copy existed.
    if (child == 0) {
        Designer killed(base.Path());
        killed.NewFunction("MAIN");
        killed.recovery->Tick();
        ::_exit(killed.recovery->CopyFile() ? 0 : 1); // no destructor runs
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    Designer next(base.Path());
    const auto orphan = next.recovery->FindOrphan();
    ASSERT_TRUE(orphan.has_value());
    ASSERT_TRUE(next.recovery->Recover(*orphan));
    ASSERT_EQ(next.project.PageCount(), 1u);
    EXPECT_EQ(next.project.Page(0).FCName(), "MAIN");
    EXPECT_TRUE(next.project.FileName().empty());
}

// Copies only of content that is neither saved nor copied already; a moment after the user did
// something the timer writes them too.
TEST(CrashRecovery, ACopyIsWrittenOnlyForUnsavedChanges) {
    test::TempFolder base;
    // A short delay, so the timer that Touch starts fires well within the five-second wait below.
    Designer designer(base.Path(), 20);
    CrashRecovery& recovery = *designer.recovery;
    recovery.Tick();
    EXPECT_TRUE(IsEmptyFolder(recovery.SessionFolder())) << "an unchanged project writes nothing";

    designer.NewFunction("MAIN");
    recovery.Touch();
    QElapsedTimer waited;
    waited.start();
    // Processing events lets the Qt timer fire; the loop gives up after 5000 ms, so a timer that
    // never fires fails the assertion instead of hanging the test.
    while (!recovery.CopyFile() && waited.elapsed() < 5000) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(recovery.CopyFile().has_value()) << "the timer writes the copy";
    EXPECT_EQ(recovery.CopyFile()->filename(), "Project.prg") << "never saved";
    const std::filesystem::path first = *recovery.CopyFile();
    recovery.Tick();
    EXPECT_EQ(recovery.CopyFile(), first) << "the same content is not written again";

    designer.project.Page(0).SetFCComment("more");
    recovery.Tick();
    ASSERT_TRUE(recovery.CopyFile().has_value());
    // A changed content is written to a new subfolder, and the older copy is removed.
    EXPECT_NE(recovery.CopyFile()->parent_path(), first.parent_path());
    EXPECT_FALSE(std::filesystem::exists(first)) << "the older copy goes once the new one is whole";

    // The scripted Yes confirms the deletion, which brings back the content of the never-saved
    // project, so the copy is removed.
    designer.prompts.answers = {Prompts::Answer::Yes};
    designer.project.DeleteFunction();
    recovery.Tick();
    EXPECT_FALSE(recovery.CopyFile().has_value()) << "back to the saved content";
    EXPECT_TRUE(IsEmptyFolder(recovery.SessionFolder()));
}

TEST(CrashRecovery, OnlyDeadDesignersLeaveOrphansAndTheNewestComesFirst) {
    test::TempFolder base;
    const auto crashWith = [&](const std::string& function) {
        // The designer ends normally at the lambda's end without Discard, and its copy is then an
        // orphan.
        Designer designer(base.Path());
        designer.NewFunction(function);
        designer.recovery->Tick();
        // The pause gives the two copies distinct times, so newest-first can be decided.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    };
    crashWith("OLDER");
    crashWith("NEWER");
    Designer empty(base.Path());
    empty.Crash(); // dead, but with nothing to offer

    Designer running(base.Path());
    running.NewFunction("RUNNING");
    running.recovery->Tick();
    Designer clean(base.Path());
    clean.recovery->Discard();

    Designer next(base.Path());
    std::vector<std::string> offered;
    while (const auto orphan = next.recovery->FindOrphan()) {
        // Bounds the loop in case DropOrphan leaves an orphan behind or extra ones turn up.
        ASSERT_LT(offered.size(), 2u);
        const std::filesystem::path copy = orphan->projectFile.parent_path();
        // The function file a copy holds shows which crashed designer it came from.
        for (const char* function : {"NEWER", "OLDER"}) {
            if (std::filesystem::exists(copy / (std::string(function) + ".pou"))) {
                offered.emplace_back(function);
            }
        }
        EXPECT_TRUE(orphan->originalProject.empty());
        next.recovery->DropOrphan(*orphan);
        EXPECT_FALSE(std::filesystem::exists(orphan->session));
    }
    EXPECT_EQ(offered, (std::vector<std::string>{"NEWER", "OLDER"}));
    EXPECT_TRUE(running.recovery->CopyFile() &&
                std::filesystem::exists(*running.recovery->CopyFile()))
        << "a running designer's copy is no orphan";
    std::size_t sessions = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(base.Path())) {
        sessions += entry.is_directory() ? 1 : 0;
    }
    EXPECT_EQ(sessions, 2u) << "only the running designers' folders are left";
}

// The copy is written behind the user's back: a folder it cannot use is a status message, and
// the next tick tries again.
TEST(CrashRecovery, AFolderThatCannotBeWrittenIsReportedAndNothingThrows) {
    test::TempFolder temp;
    // A regular file where a folder must go makes the recovery folder impossible to create, and
    // the problem is already known after construction.
    WriteFileAtomic(temp / "file", "not a folder");
    Designer blocked(temp / "file" / "recovery");
    EXPECT_FALSE(blocked.recovery->LastProblem().isEmpty());
    blocked.NewFunction("MAIN");
    EXPECT_NO_THROW(blocked.recovery->Tick());
    EXPECT_FALSE(blocked.recovery->CopyFile().has_value());
    EXPECT_FALSE(blocked.recovery->LastProblem().isEmpty());
    EXPECT_FALSE(blocked.recovery->FindOrphan().has_value());

    Designer designer(temp / "recovery");
    QString reported;
    QObject::connect(designer.recovery.get(), &CrashRecovery::ProblemChanged,
                     [&](const QString& problem) { reported = problem; });
    const std::filesystem::path session = designer.recovery->SessionFolder();
    // remove works here only because the fresh session folder is still empty; a file in its place
    // makes the next write fail.
    std::filesystem::remove(session);
    WriteFileAtomic(session, "in the way");
    designer.NewFunction("MAIN");
    EXPECT_NO_THROW(designer.recovery->Tick());
    EXPECT_FALSE(designer.recovery->CopyFile().has_value());
    EXPECT_TRUE(reported.startsWith("The recovery copy could not be written"))
        << reported.toStdString();
    EXPECT_EQ(designer.recovery->LastProblem(), reported);

    std::filesystem::remove(session);
    std::filesystem::create_directory(session);
    // With the folder back, the next Tick writes the copy and clears the problem.
    designer.recovery->Tick();
    EXPECT_TRUE(designer.recovery->CopyFile().has_value());
    EXPECT_TRUE(designer.recovery->LastProblem().isEmpty());
}

} // namespace
} // namespace vexa
