/*
 * Tests the text-file helpers. SplitLines and JoinLinesCrLf convert between bytes and lines.
 * WriteFileAtomic and StagedFiles replace files through temporaries that must not outlive the
 * call. ReadFileBytes refuses anything but a regular file of bounded size. Each failure is
 * expected as a FileError whose message carries the path. Each test works in its own TempFolder,
 * and many end by counting its entries to show that no temporary survived; FileSizeLimit lowers
 * the file-size limit for one scope so that a write fails partway through.
 */
#include "temp_folder.h"
#include "text_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vexa {
namespace {

using test::TempFolder;
using testing::HasSubstr;

TEST(Lines, SplitOnCrLfOrLf) {
    // Each case pairs raw bytes with the lines SplitLines must return. A final line ending adds no
    // empty line, so "a\r\nb\r\n" gives two lines and "\r\n" gives one empty line.
    const struct {
        const char* bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\r\n\r\nb\n", {"a", "", "b"}},
        {"\r\n", {""}},
        {"a\rb\n", {"a\rb"}}, // a lone CR ends no line
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SplitLines(c.bytes), c.lines) << c.bytes;
    }
    const std::vector<std::string> lines = {"x", "", " y "};
    // JoinLinesCrLf ends every line with CRLF, the last one included, so the empty middle line
    // becomes a bare CRLF and the spaces round y survive; splitting the result gives back the same
    // three lines.
    EXPECT_EQ(JoinLinesCrLf(lines), "x\r\n\r\n y \r\n");
    EXPECT_EQ(SplitLines(JoinLinesCrLf(lines)), lines);
}

TEST(Files, AtomicWriteReplacesAndLeavesNoTemporary) {
    TempFolder folder;
    const auto path = folder / "Symbol.pdb";
    WriteFileAtomic(path, "old\r\n");
    // The length is passed because the content holds a NUL byte, which would otherwise end the
    // string after "new"; the 0xff byte checks that the bytes are not treated as text.
    WriteFileAtomic(path, std::string("new\0\xff\r\n", 7));
    EXPECT_EQ(ReadFileBytes(path), std::string("new\0\xff\r\n", 7));
    // One entry means the second write replaced the file and left no temporary beside it.
    EXPECT_EQ(folder.EntryCount(), 1);
}

TEST(Files, MissingFilesAndFoldersAreFileErrors) {
    TempFolder folder;
    const auto missingFolder = folder / "missing" / "HW.pdb";
    try {
        WriteFileAtomic(missingFolder, "x");
        FAIL() << "no error";
    } catch (const FileError& error) {
        // The message must name the path and carry the system's error text.
        EXPECT_THAT(error.what(), HasSubstr(missingFolder.string()));
        EXPECT_THAT(error.what(), HasSubstr("No such file or directory"));
    }
    EXPECT_THROW(ReadFileBytes(folder / "Indicate.pdb"), FileError);
    // Reading the folder itself must fail as well instead of returning bytes.
    EXPECT_THROW(ReadFileBytes(folder.Path()), FileError);
}

// The target is a folder, so the rename fails after a complete write.
TEST(Files, FailedRenameKeepsTheTargetAndRemovesTheTemporary) {
    TempFolder folder;
    const auto target = folder / "HW.pdb";
    std::filesystem::create_directory(target);
    EXPECT_THROW(WriteFileAtomic(target, "x"), FileError);
    EXPECT_TRUE(std::filesystem::is_directory(target));
    // The single entry is the untouched folder, so the temporary written before the failed rename
    // was deleted.
    EXPECT_EQ(folder.EntryCount(), 1);
}

// A file size limit makes the disk "full" partway through the write, even for root.
class FileSizeLimit {
public:
    // Only the soft limit is lowered, and the hard limit stays as it was so the destructor can
    // raise the soft limit back. SIGXFSZ is ignored first, so going over the limit makes the write
    // fail instead of ending the test process.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved_;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    // Restores the saved limit and the previous handler when the scope ends, so later writes have
    // no size cap.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    // Copying is deleted because each copy would restore the limit and the handler again from its
    // own saved state.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    // The limits in force before construction, put back by the destructor.
    rlimit saved_{};
    void (*oldHandler_)(int) = nullptr;
};

TEST(Files, FullDiskKeepsTheOldFile) {
    TempFolder folder;
    const auto path = folder / "Symbol.pdb";
    WriteFileAtomic(path, "old content");
    {
        const FileSizeLimit limit(1024);
        try {
            // 8192 bytes cannot fit under the 1024-byte cap, so the write fails after part of the
            // temporary has been written.
            WriteFileAtomic(path, std::string(8192, 'x'));
            FAIL() << "no error";
        } catch (const FileError& error) {
            EXPECT_THAT(error.what(), HasSubstr(path.string()));
        }
    }
    // Read after the limit has been lifted. The old content and the single entry show that the
    // partial temporary was removed and the target was not replaced.
    EXPECT_EQ(ReadFileBytes(path), "old content");
    EXPECT_EQ(folder.EntryCount(), 1);
}

TEST(Files, AReplacedFileKeepsItsPermissions) {
    TempFolder folder;
    const auto path = folder / "MAIN.pou";
    WriteFileAtomic(path, "old");
    // Owner read-write and group read only; the masked comparison after the rewrite expects
    // exactly these bits on the replacement.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_read);
    WriteFileAtomic(path, "new");
    EXPECT_EQ(ReadFileBytes(path), "new");
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read);
}

// A writer killed between writing and renaming leaves its temporary file; the next save takes it
// away unless its writer still runs.
TEST(Files, LeftoverTemporariesOfDeadWritersAreRemoved) {
    TempFolder folder;
    // The id of this test process, so a temporary named with it belongs to a writer that is still
    // running.
    const std::string alive = std::to_string(::getpid());
    // Each name is paired with whether it must survive. Only the dotted name whose process id does
    // not exist should go. Names without the leading dot or without the number fields are not
    // taken for temporaries.
    const std::vector<std::pair<std::string, bool>> files = {
        {".MAIN.pou.999999999.17.3.tmp", false},                          // no such process
        {".MAIN.pou." + alive + ".17.4.tmp", true}, {".notes.tmp", true}, // not one of ours
        {"MAIN.pou.999999999.1.1.tmp", true},       {"MAIN.pou", true},
    };
    for (const auto& [name, kept] : files) {
        // Writing through WriteFileAtomic makes each name a real one-byte file.
        WriteFileAtomic(folder / name, "x");
    }
    RemoveLeftoverTemporaries(folder.Path());
    for (const auto& [name, kept] : files) {
        EXPECT_EQ(std::filesystem::exists(folder / name), kept) << name;
    }
}

// What stands in a file's place may be anything; only a regular file of a sane size is read, and
// nothing waits for a writer or reads for ever.
TEST(Files, OnlyRegularFilesOfBoundedSizeAreRead) {
    TempFolder folder;
    // Opening a FIFO for reading would wait for a writer, so it has to be refused before any read.
    ASSERT_EQ(::mkfifo((folder / "fifo.pdb").c_str(), 0600), 0);
    // /dev/zero reached through a link never ends, so reading it would never stop.
    std::filesystem::create_symlink("/dev/zero", folder / "zero.pdb");
    // A link that points at itself cannot be resolved.
    std::filesystem::create_symlink("loop.pdb", folder / "loop.pdb");
    std::filesystem::create_directory(folder / "folder.pdb");
    WriteFileAtomic(folder / "huge.pdb", "");
    // Resizing makes the file one byte longer than kMaxFileBytes without writing its data.
    std::filesystem::resize_file(folder / "huge.pdb", kMaxFileBytes + 1); // sparse
    // A single name of 300 characters is rejected by the system itself, before any check of the
    // file.
    const std::filesystem::path longName = folder / (std::string(300, 'F') + ".pou");
    const std::vector<std::pair<std::filesystem::path, std::string>> cases = {
        {folder / "fifo.pdb", "not a regular file"},
        {folder / "zero.pdb", "not a regular file"},
        {folder / "loop.pdb", "Too many levels of symbolic links"},
        {folder / "folder.pdb", "not a regular file"},
        {folder / "huge.pdb", "larger than 64 MiB"},
        {longName, "File name too long"},
    };
    for (const auto& [path, why] : cases) {
        try {
            ReadFileBytes(path);
            ADD_FAILURE() << path << " was read";
        } catch (const FileError& error) {
            EXPECT_THAT(error.what(), HasSubstr(path.string()));
            EXPECT_THAT(error.what(), HasSubstr(why));
        }
    }
}

// Nothing is replaced before the commit, and what is not committed leaves no trace.
TEST(Files, StagedFilesReplaceAllOrNothing) {
    TempFolder folder;
    WriteFileAtomic(folder / "a.pou", "old a");
    WriteFileAtomic(folder / "b.pou", "old b");
    {
        StagedFiles files;
        files.Stage(folder / "a.pou", "new a");
        files.Stage(folder / "b.pou", "new b");
        // Staging alone changes nothing that can be seen.
        EXPECT_EQ(ReadFileBytes(folder / "a.pou"), "old a");
    }
    EXPECT_EQ(ReadFileBytes(folder / "a.pou"), "old a");
    // The staged set went out of scope without Commit; two entries show that its temporaries were
    // removed along with it.
    EXPECT_EQ(folder.EntryCount(), 2);

    StagedFiles files;
    files.Stage(folder / "a.pou", "new a");
    files.Stage(folder / "b.pou", "new b");
    // Commit replaces both files, and afterwards only the two targets remain.
    files.Commit();
    EXPECT_EQ(ReadFileBytes(folder / "a.pou"), "new a");
    EXPECT_EQ(ReadFileBytes(folder / "b.pou"), "new b");
    EXPECT_EQ(folder.EntryCount(), 2);
}

} // namespace
} // namespace vexa
