/*
 * Keeps a copy of a project with unsaved changes in a session folder that only this designer
 * holds, and finds the copies left by designers that died. The constructor names the session and
 * starts the timer. `Touch` and `Tick` write the copy into one of two slot folders, and an info
 * file names the current slot. `FindOrphan`, `Recover` and `DropOrphan` work on other sessions,
 * and take each session's lock before reading or removing anything in it.
 */
#include "crash_recovery.h"

#include "project.h"
#include "text_file.h"

#include <QLockFile>
#include <QStandardPaths>
#include <QUuid>

#include <stdexcept>
#include <string_view>
#include <system_error>
#include <vector>

namespace vexa {

namespace {

// `FindOrphan` only looks at directories whose names start with this.
constexpr std::string_view kSessionPrefix = "session-";
constexpr const char* kInfoFile = "recovery.info";
// The copy is written into the slot the info file does not name, and the info file is replaced
// last: a crash while writing leaves the previous copy whole.
constexpr const char* kSlots[] = {"a", "b"};

// The lock file sits beside the session folder, not inside it, so removing the folder does not
// release the lock.
std::filesystem::path LockPath(const std::filesystem::path& session) {
    return session.string() + ".lock";
}

// The lock of a session: taken when no running designer holds it. Staleness is judged by the
// holder's process only, never by age, since a designer runs for hours.
std::unique_ptr<QLockFile> TakeLock(const std::filesystem::path& session) {
    auto lock = std::make_unique<QLockFile>(QString::fromStdString(LockPath(session).string()));
    // A stale time of 0 turns off staleness by age, and a wait of 0 makes `tryLock` return at
    // once.
    lock->setStaleLockTime(0);
    return lock->tryLock(0) ? std::move(lock) : nullptr;
}

// One key=value line each. The copy path is relative to the session, and `ReadInfo` joins it back
// onto the session folder.
std::string InfoText(const std::filesystem::path& copy, const std::filesystem::path& original,
                     const QDateTime& written) {
    return "copy=" + copy.string() + "\noriginal=" + original.string() +
           "\nwritten=" + written.toString(Qt::ISODateWithMs).toStdString() + "\n";
}

// The copy a session holds; none when it holds none that can be opened.
std::optional<RecoveredCopy> ReadInfo(const std::filesystem::path& session) {
    std::string text;
    try {
        text = ReadFileBytes(session / kInfoFile);
    } catch (const FileError&) {
        return std::nullopt;
    }
    // Unknown keys are ignored. A line without '=' gets an empty value.
    RecoveredCopy copy{session, {}, {}, {}};
    for (const std::string& line : SplitLines(text)) {
        const std::size_t equals = line.find('=');
        const std::string key = line.substr(0, equals);
        const std::string value = equals == std::string::npos ? "" : line.substr(equals + 1);
        // An empty copy value leaves `projectFile` empty, and the info is then rejected below.
        if (key == "copy" && !value.empty()) {
            copy.projectFile = session / value;
        } else if (key == "original") {
            copy.originalProject = value;
        } else if (key == "written") {
            copy.written = QDateTime::fromString(QString::fromStdString(value), Qt::ISODateWithMs);
        }
    }
    std::error_code error;
    // `FindOrphan` removes a session that gets nullopt here.
    if (copy.projectFile.empty() || !std::filesystem::is_regular_file(copy.projectFile, error)) {
        return std::nullopt;
    }
    return copy;
}

QString Describe(const std::exception& error) {
    return QString("The recovery copy could not be written: %1").arg(error.what());
}

} // namespace

CrashRecovery::CrashRecovery(DesignerSession& designer, std::filesystem::path baseFolder,
                             int delayMs, QObject* parent)
    : QObject(parent), project_(designer.CurrentProject()), base_(std::move(baseFolder)),
      delayMs_(delayMs), stored_(designer.Stored.Subscribe([this] { MarkSaved(); })),
      pagesChanged_(designer.PagesChanged.Subscribe([this] { Touch(); })) {
    // The UUID gives each running designer a folder of its own.
    session_ = base_ / (std::string(kSessionPrefix) +
                        QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString());
    StartSession();
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &CrashRecovery::Tick);
    // The first tick comes after the idle interval; `Touch` brings it forward.
    timer_.start(kIdleInterval);
}

CrashRecovery::~CrashRecovery() = default;

std::filesystem::path CrashRecovery::DefaultFolder() {
    return std::filesystem::path(
               QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)
                   .toStdString()) /
           "recovery";
}

// The lock comes before the folder, so no other designer ever sees this folder unlocked.
bool CrashRecovery::StartSession() {
    // `Tick` calls this again before each write, so a session that failed to start is retried.
    if (lock_) {
        return true;
    }
    std::error_code error;
    std::filesystem::create_directories(base_, error);
    if (!error) {
        lock_ = TakeLock(session_);
        if (lock_) {
            std::filesystem::create_directories(session_, error);
            if (!error) {
                return true;
            }
            // The lock is given up when its folder could not be made.
            lock_.reset();
        }
    }
    SetProblem(QString("The recovery folder %1 cannot be used%2")
                   .arg(QString::fromStdString(base_.string()),
                        error ? QString(": ") + QString::fromStdString(error.message()) : ""));
    return false;
}

void CrashRecovery::Touch() {
    // Touch only brings a pending tick forward, never pushes it back. With a 2000 ms delay, a
    // touch at 0 starts 2000 ms; a touch at 1500 finds 500 ms left and keeps it, so the copy is
    // written at 2000.
    if (!discarded_ && (!timer_.isActive() || timer_.remainingTime() > delayMs_)) {
        timer_.start(delayMs_);
    }
}

void CrashRecovery::Tick() {
    if (discarded_) {
        return;
    }
    // The timer is re-armed before the write, so a write that throws is still retried at the next
    // tick.
    timer_.start(kIdleInterval);
    try {
        const std::string content = project_.ContentText();
        if (!project_.HasUnsavedChanges()) {
            RemoveCopy();
            SetProblem({});
        } else if (content != copiedContent_ && StartSession()) {
            WriteCopy(content);
            SetProblem({});
        }
    } catch (const std::exception& error) {
        SetProblem(Describe(error));
    } catch (...) {
        SetProblem(Describe(std::runtime_error("unknown error")));
    }
}

void CrashRecovery::WriteCopy(const std::string& content) {
    // Picks the slot that does not hold the current copy: a current copy in "a" means writing "b";
    // no copy, or one in "b", means writing "a".
    const bool inFirst = copyFile_.has_value() &&
                         copyFile_->parent_path().filename() == std::filesystem::path(kSlots[0]);
    const std::filesystem::path slot = session_ / kSlots[inFirst ? 1 : 0];
    std::filesystem::remove_all(slot);
    std::filesystem::create_directory(slot);
    const std::filesystem::path copy = project_.SaveCopyTo(slot);
    // The info file changes only after the new copy is complete, and the old slot goes only after
    // that.
    WriteFileAtomic(session_ / kInfoFile,
                    InfoText(copy.lexically_relative(session_), project_.FileName(),
                             QDateTime::currentDateTimeUtc()));
    if (copyFile_) {
        std::error_code ignored;
        std::filesystem::remove_all(copyFile_->parent_path(), ignored);
    }
    copyFile_ = copy;
    copiedContent_ = content;
}

// The info file goes first, so a half-removed copy is never offered.
void CrashRecovery::RemoveCopy() {
    std::error_code ignored;
    // The info file goes before the slots.
    std::filesystem::remove(session_ / kInfoFile, ignored);
    for (const char* slot : kSlots) {
        std::filesystem::remove_all(session_ / slot, ignored);
    }
    copyFile_.reset();
    copiedContent_.reset();
}

void CrashRecovery::MarkSaved() {
    RemoveCopy();
    SetProblem({});
}

void CrashRecovery::Discard() {
    timer_.stop();
    discarded_ = true;
    std::error_code ignored;
    // The folder goes while the lock is still held.
    std::filesystem::remove_all(session_, ignored);
    lock_.reset();
    orphanLock_.reset();
}

std::optional<RecoveredCopy> CrashRecovery::FindOrphan() {
    // Any orphan held from an earlier search is let go.
    orphanLock_.reset();
    std::optional<RecoveredCopy> newest;
    std::error_code error;
    std::vector<std::filesystem::path> sessions;
    for (const auto& entry : std::filesystem::directory_iterator(base_, error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(kSessionPrefix) && entry.is_directory(error) &&
            entry.path() != session_) {
            sessions.push_back(entry.path());
        }
    }
    for (const auto& session : sessions) {
        std::unique_ptr<QLockFile> lock = TakeLock(session);
        if (!lock) {
            continue; // a running designer's
        }
        std::optional<RecoveredCopy> copy = ReadInfo(session);
        if (!copy) {
            // Its lock is held here, so no other designer is using the folder.
            std::filesystem::remove_all(session, error);
            continue;
        }
        // Replacing `orphanLock_` releases the lock of the orphan that was newest before.
        if (!newest || newest->written < copy->written) {
            newest = std::move(copy);
            orphanLock_ = std::move(lock);
        }
    }
    return newest;
}

bool CrashRecovery::Recover(const RecoveredCopy& orphan) {
    if (!project_.OpenRecoveredCopy(orphan.projectFile, orphan.originalProject)) {
        return false;
    }
    // `Tick` writes this session's copy now, and the orphan goes only when a copy exists.
    Tick();
    if (copyFile_) {
        DropOrphan(orphan);
    }
    return true;
}

void CrashRecovery::DropOrphan(const RecoveredCopy& orphan) {
    std::unique_ptr<QLockFile> lock = std::move(orphanLock_);
    // The held lock is reused only when it is this orphan's. If the orphan's lock cannot be taken,
    // a running designer holds it and the folder stays.
    if (!lock || lock->fileName().toStdString() != LockPath(orphan.session).string()) {
        lock = TakeLock(orphan.session);
    }
    if (lock) {
        std::error_code ignored;
        std::filesystem::remove_all(orphan.session, ignored);
    }
}

void CrashRecovery::SetProblem(const QString& problem) {
    // The signal fires only on a change; an empty string clears the problem.
    if (problem != lastProblem_) {
        lastProblem_ = problem;
        emit ProblemChanged(problem);
    }
}

} // namespace vexa
