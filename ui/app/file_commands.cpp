#include "file_commands.h"

#include "crash_recovery.h"
#include "page_export.h"
#include "page_tabs.h"
#include "recent_projects.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>

namespace vexa {

namespace {

constexpr const char* kStartCaption = "Vexa PLC Designer";

// What a recovery copy holds, for the question that offers it: " (functions MAIN, LAMPS)".
std::string FunctionsOf(const std::filesystem::path& projectFile) {
    const auto read = ReadProjectListing(projectFile);
    const auto* listing = std::get_if<ProjectListing>(&read);
    if (listing == nullptr) {
        return {};
    }
    std::string names;
    for (const std::string& entry : listing->functionFiles) {
        names += (names.empty() ? "" : ", ") + std::filesystem::path(entry).stem().string();
    }
    return names.empty() ? " (no functions)" : " (functions " + names + ")";
}

} // namespace

FileCommands::FileCommands(DesignerSession& session, QtPrompts& prompts, PageTabs& tabs,
                           QPlainTextEdit& memo, QSettings& settings, QMainWindow& window)
    : QObject(&window), session_(session), prompts_(prompts), tabs_(tabs), memo_(memo),
      window_(window), recent_(std::make_unique<RecentProjects>(settings)),
      recovery_(new CrashRecovery(session, CrashRecovery::DefaultFolder(),
                                  CrashRecovery::kDefaultDelay, this)) {
    connect(recovery_, &CrashRecovery::ProblemChanged, this,
            [this](const QString& problem) { window_.statusBar()->showMessage(problem); });
    window_.setWindowTitle(kStartCaption);
}

FileCommands::~FileCommands() = default;

void FileCommands::AddMenu(QMenuBar& bar) {
    QMenu* file = bar.addMenu("File");
    file->addAction("New project", tabs_.AfterEdits([this] {
        const bool made = session_.NewProject();
        ShowFileProblems();
        if (made) {
            emit ProjectShown();
            UpdateCaption();
        }
    }));
    file->addAction("Open project", tabs_.AfterEdits([this] { OpenCommand(); }));
    QMenu* recent = file->addMenu("Recent projects");
    // Filled as it opens: an action never rebuilds the menu it sits in.
    connect(recent, &QMenu::aboutToShow, this, [this, recent] {
        recent_->FillMenu(*recent, [this](const std::filesystem::path& path) {
            if (!session_.May(Command::OpenProject) || !SaveChangesFirst()) {
                return;
            }
            if (!OpenProjectFile(path)) {
                recent_->Remove(path);
            }
        });
    });
    file->addAction("Save project", tabs_.AfterEdits([this] { SaveCommand(false); }));
    file->addAction("Save As...", tabs_.AfterEdits([this] { SaveCommand(true); }));
    file->addAction("Export diagram...", tabs_.AfterEdits([this] { ExportDiagram(); }));
    QMenu* function = file->addMenu("Function");
    function->addAction("New", tabs_.AfterEdits([this] { session_.NewFunction(); }))
        ->setToolTip("New Function");
    function->addAction("Add", tabs_.AfterEdits([this] { session_.AddFunction(); }))
        ->setToolTip("Add function");
    function->addAction("Delete", tabs_.AfterEdits([this] { session_.DeleteFunction(); }))
        ->setToolTip("Delete function");
    function->addAction("Property", tabs_.AfterEdits([this] { session_.FunctionProperty(); }))
        ->setToolTip("Function property");
    file->addAction("Exit", [this] { window_.close(); });
}

void FileCommands::OpenCommand() {
    if (session_.OpenWithDialog()) {
        ProjectStored(session_.TakeFileProblems());
    } else {
        ShowFileProblems();
    }
}

bool FileCommands::OpenProjectFile(const std::filesystem::path& path) {
    tabs_.FinishEdits();
    const OpenResult result = session_.Open(path);
    if (!result.opened) {
        ShowLines({}, result.problems);
        return false;
    }
    ProjectStored(result.problems);
    return true;
}

bool FileCommands::SaveChangesFirst() {
    tabs_.FinishEdits();
    const bool goOn = session_.SaveChangesFirst();
    // A Save As on the way names the file.
    UpdateCaption();
    ShowFileProblems();
    return goOn;
}

void FileCommands::SaveCommand(bool saveAs) {
    if (saveAs ? session_.SaveAs() : session_.Save()) {
        ProjectStored(session_.TakeFileProblems());
    } else {
        ShowFileProblems();
    }
}

// File › Export diagram...: the active page as an SVG or PDF picture, at the zoom and with the
// symbols it shows in the window.
void FileCommands::ExportDiagram() {
    TatDiagram* page = tabs_.ActiveDiagram();
    if (page == nullptr) {
        return;
    }
    const std::optional<std::filesystem::path> file = prompts_.SaveFile(".svg", kExportFilter, {});
    if (!file) {
        return;
    }
    QString problem;
    if (!ExportPage(*page, *file, page->Zoom, session_.CurrentProject().SymbolSwitch(), &problem)) {
        prompts_.ShowError(problem.toStdString());
    }
}

// After an open or a save: the caption names the file, the file heads the recent projects, and
// the output pane shows the project's output lines, then whatever could not be read.
void FileCommands::ProjectStored(const std::vector<std::string>& problems) {
    UpdateCaption();
    emit ProjectShown();
    ShowLines(session_.CurrentProject().Output(), problems);
    recent_->Add(session_.CurrentProject().FileName());
}

// A command that stopped on a file: what it could not read or write replaces the output.
void FileCommands::ShowFileProblems() {
    if (const std::vector<std::string> problems = session_.TakeFileProblems(); !problems.empty()) {
        ShowLines({}, problems);
    }
}

void FileCommands::ShowLines(const std::vector<std::string>& first,
                             const std::vector<std::string>& problems) {
    QStringList lines;
    for (const std::vector<std::string>* list : {&first, &problems}) {
        for (const std::string& line : *list) {
            lines << QString::fromStdString(line);
        }
    }
    memo_.setPlainText(lines.join('\n'));
}

void FileCommands::UpdateCaption() {
    const Project& project = session_.CurrentProject();
    window_.setWindowTitle(project.FileName().empty() ? QString(kStartCaption)
                                                      : QString::fromStdString(project.Caption()));
}

// A clean exit: the recovery copy goes. The close stays refused until the query says yes, so a
// save that fails on the way (its error goes to the application's handler) keeps the window and
// the work.
bool FileCommands::CloseQuery() {
    const bool mayClose = session_.CloseQuery();
    ShowFileProblems();
    if (mayClose) {
        recovery_->Discard();
    }
    return mayClose;
}

bool FileCommands::OfferRecovery() {
    const std::optional<RecoveredCopy> orphan = recovery_->FindOrphan();
    if (!orphan) {
        return false;
    }
    const std::string name = orphan->originalProject.empty()
                                 ? std::string("a project never saved")
                                 : "\"" + orphan->originalProject.string() + "\"";
    const std::string when =
        orphan->written.toLocalTime().toString("yyyy-MM-dd HH:mm:ss").toStdString();
    const std::string question = "VexaPLC Designer did not close properly. Unsaved changes to " +
                                 name + " were kept at " + when + FunctionsOf(orphan->projectFile) +
                                 ". Open them?";
    if (prompts_.Confirm(question, false) != Prompts::Answer::Yes) {
        recovery_->DropOrphan(*orphan);
        return false;
    }
    if (!recovery_->Recover(*orphan)) {
        return false;
    }
    UpdateCaption();
    emit ProjectShown();
    memo_.setPlainText(
        QString::fromStdString("Recovered unsaved changes of " + name + ". Save to keep them."));
    return true;
}

} // namespace vexa
