// The main window's project commands and what it keeps between runs: the recent projects, the
// window's layout and the recovery copy of unsaved work.
#include "crash_recovery.h"
#include "main_window.h"
#include "recent_projects.h"

#include <QDateTime>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>

namespace vexa {

namespace {

// Keys for the window geometry and the three splitter states; SaveLayout writes and ShowAsLeft
// reads under these same keys, so renaming one loses the layout stored by an earlier run.
constexpr const char* kGeometryKey = "window/geometry";
constexpr const char* kPanesKey = "window/panes";
constexpr const char* kUpperKey = "window/upper";
constexpr const char* kLowerKey = "window/lower";

// What a recovery copy holds, for the question that offers it: " (functions MAIN, LAMPS)".
std::string FunctionsOf(const std::filesystem::path& projectFile) {
    // Any result other than a ProjectListing, such as an unreadable copy, gives an empty string,
    // so the question simply leaves out the functions.
    const auto read = ReadProjectListing(projectFile);
    const auto* listing = std::get_if<ProjectListing>(&read);
    if (listing == nullptr) {
        return {};
    }
    std::string names;
    // Each entry adds its stem, the name without folder or extension: entries "f/MAIN.x" and
    // "f/LAMPS.x" give " (functions MAIN, LAMPS)".
    for (const std::string& entry : listing->functionFiles) {
        names += (names.empty() ? "" : ", ") + std::filesystem::path(entry).stem().string();
    }
    return names.empty() ? " (no functions)" : " (functions " + names + ")";
}

} // namespace

// Every project and function command is wrapped in AfterEdits, so an open in-place edit on any
// page is finished before the session reads or replaces the pages; Exit is the only action not
// wrapped.
void TFormMain::BuildFileMenu() {
    QMenu* file = menuBar()->addMenu("File");
    file->addAction("New project", AfterEdits([this] {
                        // File problems are shown even when no project was made; the symbol table
                        // and caption change only on success.
                        const bool made = session_->NewProject();
                        ShowFileProblems();
                        if (made) {
                            ShowSymbolTable();
                            UpdateCaption();
                        }
                    }));
    file->addAction("Open project", AfterEdits([this] { OpenCommand(); }));
    QMenu* recent = file->addMenu("Recent projects");
    // Filled as it opens: an action never rebuilds the menu it sits in.
    connect(recent, &QMenu::aboutToShow, this, [this, recent] {
        recent_->FillMenu(*recent, [this](const std::filesystem::path& path) {
            // Nothing happens when the session forbids opening now, or when the user cancels at
            // the question about unsaved changes.
            if (!session_->May(Command::OpenProject) || !SaveChangesFirst()) {
                return;
            }
            // A file that fails to open is dropped, so the menu stops offering it the next time it
            // fills.
            if (!OpenProjectFile(path)) {
                recent_->Remove(path);
            }
        });
    });
    file->addAction("Save project", AfterEdits([this] { SaveCommand(false); }));
    file->addAction("Save As...", AfterEdits([this] { SaveCommand(true); }));
    file->addAction("Export diagram...", AfterEdits([this] { ExportDiagram(); }));
    QMenu* function = file->addMenu("Function");
    function->addAction("New", AfterEdits([this] { session_->NewFunction(); }))
        ->setToolTip("New Function");
    function->addAction("Add", AfterEdits([this] { session_->AddFunction(); }))
        ->setToolTip("Add function");
    function->addAction("Delete", AfterEdits([this] { session_->DeleteFunction(); }))
        ->setToolTip("Delete function");
    function->addAction("Property", AfterEdits([this] { session_->FunctionProperty(); }))
        ->setToolTip("Function property");
    file->addAction("Exit", [this] { close(); });
}

// Problems from a successful open follow the project's output; after a failed or cancelled open
// they replace the output only if there are any.
void TFormMain::OpenCommand() {
    if (session_->OpenWithDialog()) {
        ProjectStored(session_->TakeFileProblems());
    } else {
        ShowFileProblems();
    }
}

// Opens without asking for a file and returns whether it worked, so the caller can drop a path
// that no longer opens; on failure the output pane shows only the problems.
bool TFormMain::OpenProjectFile(const std::filesystem::path& path) {
    FinishEdits();
    const OpenResult result = session_->Open(path);
    if (!result.opened) {
        ShowWithFileProblems({}, result.problems);
        return false;
    }
    ProjectStored(result.problems);
    return true;
}

// Returns false when the user cancels, and the caller must then stop.
bool TFormMain::SaveChangesFirst() {
    FinishEdits();
    const bool goOn = session_->SaveChangesFirst();
    // A Save As on the way names the file.
    UpdateCaption();
    ShowFileProblems();
    return goOn;
}

// Passing true asks for a new file name; passing false saves under the current one.
void TFormMain::SaveCommand(bool saveAs) {
    if (saveAs ? session_->SaveAs() : session_->Save()) {
        ProjectStored(session_->TakeFileProblems());
    } else {
        ShowFileProblems();
    }
}

// After an open or a save: the caption names the file, the file heads the recent projects, and
// the output pane shows the project's output lines, then whatever could not be read.
void TFormMain::ProjectStored(const std::vector<std::string>& problems) {
    UpdateCaption();
    ShowSymbolTable();
    ShowWithFileProblems(CurrentProject().Output(), problems);
    recent_->Add(CurrentProject().FileName());
}

// A command that stopped on a file: what it could not read or write replaces the output.
void TFormMain::ShowFileProblems() {
    if (const std::vector<std::string> problems = session_->TakeFileProblems(); !problems.empty()) {
        ShowWithFileProblems({}, problems);
    }
}

// The first lines come, then the problems, one per line; with both lists empty the pane is
// emptied.
void TFormMain::ShowWithFileProblems(const std::vector<std::string>& first,
                                     const std::vector<std::string>& problems) {
    QStringList lines;
    for (const std::vector<std::string>* list : {&first, &problems}) {
        for (const std::string& line : *list) {
            lines << QString::fromStdString(line);
        }
    }
    memo_->setPlainText(lines.join('\n'));
}

// Returns true only when a copy was recovered. Answering No discards the copy, so it is not
// offered again, and no Cancel is offered in the question.
bool TFormMain::OfferRecovery() {
    const std::optional<RecoveredCopy> orphan = recovery_->FindOrphan();
    if (!orphan) {
        return false;
    }
    // An empty original path means the unsaved work had never been saved to a file.
    const std::string name = orphan->originalProject.empty()
                                 ? std::string("a project never saved")
                                 : "\"" + orphan->originalProject.string() + "\"";
    // The stored time is shown in local time.
    const std::string when =
        orphan->written.toLocalTime().toString("yyyy-MM-dd HH:mm:ss").toStdString();
    const std::string question = "VexaPLC Designer did not close properly. Unsaved changes to " +
                                 name + " were kept at " + when + FunctionsOf(orphan->projectFile) +
                                 ". Open them?";
    if (prompts_->Confirm(question, false) != Prompts::Answer::Yes) {
        recovery_->DropOrphan(*orphan);
        return false;
    }
    if (!recovery_->Recover(*orphan)) {
        return false;
    }
    UpdateCaption();
    ShowSymbolTable();
    memo_->setPlainText(
        QString::fromStdString("Recovered unsaved changes of " + name + ". Save to keep them."));
    return true;
}

// restoreGeometry fails when nothing is stored, as on a first start; the window then covers the
// screen's available area. The splitters are restored after showing, and an empty stored state
// leaves their default sizes.
void TFormMain::ShowAsLeft() {
    if (!restoreGeometry(settings_->value(kGeometryKey).toByteArray())) {
        // The whole screen also where no window manager maximises.
        setGeometry(screen()->availableGeometry());
        showMaximized();
    } else {
        show();
    }
    panes_->restoreState(settings_->value(kPanesKey).toByteArray());
    upper_->restoreState(settings_->value(kUpperKey).toByteArray());
    lower_->restoreState(settings_->value(kLowerKey).toByteArray());
}

// The counterpart of ShowAsLeft, written under the same four keys.
void TFormMain::SaveLayout() const {
    settings_->setValue(kGeometryKey, saveGeometry());
    settings_->setValue(kPanesKey, panes_->saveState());
    settings_->setValue(kUpperKey, upper_->saveState());
    settings_->setValue(kLowerKey, lower_->saveState());
}

} // namespace vexa
