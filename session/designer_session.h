#pragma once

#include "build_job.h"
#include "notice.h"
#include "page_editor.h"
#include "project.h"
#include "simulation_run.h"
#include "workbench.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vexa {

// What a person can ask of the designer, as far as a running simulation matters to it.
enum class Command {
    NewProject,
    OpenProject, // also a recent project
    SaveProject,
    SaveAs,
    ExportDiagram,
    NewFunction,
    AddFunction,
    DeleteFunction,
    FunctionProperty,
    EditMenu,        // Undo to Send to Back, from the menu or the toolbar
    WindowKey,       // Ctrl+N, Ctrl+D and Esc, wherever the focus is
    DiagramKey,      // a key on a focused diagram
    DiagramRelease,  // a mouse release on a diagram, with its context menu and hint
    TabStripRelease, // a mouse release on the tabs, with the context menu
    LibraryInsert,   // a click on a library entry starts inserting its block
    Compile,
    SymbolSwitch,
    Zoom,
    Modify, // the symbol table writes the memory
};

// Whether a command acts while a simulation runs. The keys and mouse releases of the editor,
// inserting from the library, Compile, Open and Add function wait for the stop; the menus'
// editing and function commands act on the running project, whose engine takes in the change.
bool AllowedWhileRunning(Command command);

// Opening a project: whether it was read, and what the person should be told (the catalogue's
// damage, the files that could not be read), one line each.
struct OpenResult {
    bool opened = false;
    std::vector<std::string> problems;
};

// The designer without its windows: the program's workbench, the open project with one editor
// (and undo history) per page, the simulation run and the build job. The main window, the
// command-line tool and the tests drive the same object; the windows subscribe to its notices
// and to the run's.
class DesignerSession {
public:
    // `programFolder` holds the catalogue files, the new-page template and the controller
    // library; `wall` is needed only by a run that follows wall time.
    DesignerSession(std::filesystem::path programFolder, Prompts& prompts,
                    const WallClock* wall = nullptr);
    // For tests: the build's scripts are started by `starter`.
    DesignerSession(std::filesystem::path programFolder, Prompts& prompts, ScriptStarter starter,
                    const WallClock* wall = nullptr);
    DesignerSession(const DesignerSession&) = delete;
    DesignerSession& operator=(const DesignerSession&) = delete;

    Workbench& Bench() { return bench_; }
    const Workbench& Bench() const { return bench_; }
    Project& CurrentProject() { return project_; }
    const Project& CurrentProject() const { return project_; }
    SimulationRun& Run() { return run_; }
    const SimulationRun& Run() const { return run_; }
    BuildJob& Build() { return build_; }
    Prompts& Questions() { return prompts_; }

    // The one answer to "may this be done now?".
    bool May(Command command) const { return !run_.Running() || AllowedWhileRunning(command); }

    // Opens a project file: the catalogue beside the program is checked first, and a damaged one
    // opens nothing. A project whose function or table files could not all be read is open with
    // what was read; its problems say what was not.
    OpenResult Open(const std::filesystem::path& path);
    // The commands of the File menu, with their dialogs; each tells whether it went through.
    bool OpenWithDialog();
    bool NewProject();
    bool Save();
    bool SaveAs();
    // Before another project replaces this one: the close question; false when the user keeps
    // the changes.
    bool SaveChangesFirst();
    // The window is about to close: the run stops, then the close question.
    bool CloseQuery();
    void NewFunction();
    void AddFunction();
    void DeleteFunction();
    void FunctionProperty();
    // What the last command could not read or write, taken once.
    std::vector<std::string> TakeFileProblems();

    // The editor of a page of the project; null for a page that is not (or no longer) one.
    PageEditor* EditorOf(const TatDiagram& page) const;
    PageEditor* ActiveEditor() const;
    // Another page becomes the active one: undo never reaches back past it.
    void SetActivePage(std::size_t index);
    // A tab dragged along the strip: the page order is the file's and the program's order.
    void MovePage(std::size_t from, std::size_t to);
    // Starts a compile unless the rule says no; the findings stay with the build job.
    CompileOutcome Compile();

    // The set of pages or their order changed; every page has its editor by now.
    Notice<> PagesChanged;
    Notice<std::size_t> ActivePageChanged;
    // The project is as on disk: opened, saved or made new.
    Notice<> Stored;
    // A simulation started with a program whose blocks will not fit the controller's memory
    // (MemoryWarning): the warning, for the output pane.
    Notice<const std::string&> Warned;

private:
    void SyncPages();
    bool Told(bool done);

    Workbench bench_;
    Prompts& prompts_;
    Project project_;
    SimulationRun run_;
    BuildJob build_;
    std::vector<std::unique_ptr<PageEditor>> editors_;
    std::vector<std::string> fileProblems_;
    Subscription started_;
};

} // namespace vexa
