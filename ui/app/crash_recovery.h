#pragma once

#include "designer_session.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

class QLockFile;

namespace vexa {

// A copy of the project left by a designer that did not exit cleanly.
struct RecoveredCopy {
    std::filesystem::path session;         // the dead designer's folder, copy and all
    std::filesystem::path projectFile;     // the copy's project file
    std::filesystem::path originalProject; // empty when the project had never been saved
    QDateTime written;
};

// Keeps a copy of a project with unsaved changes in a recovery folder of the user's, so that a
// crash loses at most the last few seconds of work: the copy is written a moment after the user
// did something (`Touch`), however long the user goes on, and now and then in any case. Each
// running designer writes into a session folder of its own, held by a lock file: a session whose
// lock is gone or stale belonged to a designer that died, and its copy is offered at the next
// start. Writing the copy never disturbs the user: a failure is kept for the status bar and tried
// again at the next tick.
class CrashRecovery : public QObject {
    Q_OBJECT

public:
    // Typing a few keys or placing a few blocks is one copy, not one each.
    static constexpr int kDefaultDelay = 2000; // ms
    // For changes that no input of the user preceded.
    static constexpr int kIdleInterval = 60000; // ms

    // Copies are written while the session's project has unsaved changes; an open, a save or a
    // new project needs none, and a change of the pages is written as the user's input is.
    explicit CrashRecovery(DesignerSession& designer,
                           std::filesystem::path baseFolder = DefaultFolder(),
                           int delayMs = kDefaultDelay, QObject* parent = nullptr);
    // Leaves the copy behind, as a crash would: only Discard removes it.
    ~CrashRecovery() override;

    // "recovery" in the application's local data folder.
    static std::filesystem::path DefaultFolder();

    // The user did something that may have changed the project: the copy follows within the
    // delay; what the user does meanwhile goes into the same copy.
    void Touch();
    // What the timer does: writes the copy when the project differs from its saved content and
    // from the last copy, and removes the copy when the project is saved content again.
    void Tick();
    // After an open, a save, a save as or a new project: the content is saved, no copy is needed.
    void MarkSaved();
    // On a clean exit: the session folder goes, and nothing is written any more.
    void Discard();

    // The newest copy of a dead designer, held for this designer until it is recovered or
    // dropped; sessions of dead designers without a copy are removed on the way.
    std::optional<RecoveredCopy> FindOrphan();
    // Opens the copy as the original project and writes this session's copy of it before the
    // orphan goes, so the recovered work is never without a copy. False (the orphan kept) when
    // the copy would not open.
    bool Recover(const RecoveredCopy& orphan);
    // The user declined it, or it is recovered: the dead designer's folder goes.
    void DropOrphan(const RecoveredCopy& orphan);

    const std::filesystem::path& SessionFolder() const { return session_; }
    // The copy this session holds now; none when the project is saved.
    const std::optional<std::filesystem::path>& CopyFile() const { return copyFile_; }
    // Why the last copy could not be written; empty after a copy that was.
    QString LastProblem() const { return lastProblem_; }

signals:
    void ProblemChanged(const QString& problem);

private:
    bool StartSession();
    void WriteCopy(const std::string& content);
    void RemoveCopy();
    void SetProblem(const QString& problem);

    Project& project_;
    std::filesystem::path base_;
    std::filesystem::path session_;
    std::unique_ptr<QLockFile> lock_;
    std::unique_ptr<QLockFile> orphanLock_;
    QTimer timer_;
    int delayMs_;
    std::optional<std::string> copiedContent_;
    std::optional<std::filesystem::path> copyFile_;
    bool discarded_ = false;
    QString lastProblem_;
    Subscription stored_;
    Subscription pagesChanged_;
};

} // namespace vexa
