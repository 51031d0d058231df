/*
 * Ties the workbench, project, simulation run and build job together behind the designer's
 * commands. The constructor wires the project's callbacks back into the session: page changes
 * resync editors and engine, file problems collect until TakeFileProblems empties them, and a
 * simulation start brings the memory warning. File commands pass their result through Told, so
 * Stored fires only on success, and May gates what must wait for a stopped run.
 */
#include "designer_session.h"

#include "catalog_check.h"
#include "memory_estimate.h"

#include <algorithm>

namespace vexa {

// The return after the switch covers a value outside the listed enumerators.
bool AllowedWhileRunning(Command command) {
    switch (command) {
    case Command::OpenProject:
    case Command::AddFunction:
    case Command::WindowKey:
    case Command::DiagramKey:
    case Command::DiagramRelease:
    case Command::TabStripRelease:
    case Command::LibraryInsert:
    case Command::Compile:
        return false;
    case Command::NewProject:
    case Command::SaveProject:
    case Command::SaveAs:
    case Command::ExportDiagram:
    case Command::NewFunction:
    case Command::DeleteFunction:
    case Command::FunctionProperty:
    case Command::EditMenu:
    case Command::SymbolSwitch:
    case Command::Zoom:
    case Command::Modify:
        return true;
    }
    return false;
}

DesignerSession::DesignerSession(std::filesystem::path programFolder, Prompts& prompts,
                                 const WallClock* wall)
    : DesignerSession(programFolder, prompts, ShellStarter(programFolder / "runtime"), wall) {}

DesignerSession::DesignerSession(std::filesystem::path programFolder, Prompts& prompts,
                                 ScriptStarter starter, const WallClock* wall)
    : bench_(std::move(programFolder)), prompts_(prompts),
      project_(bench_.environment, bench_.symbols, bench_.hardware, bench_.panel, prompts_,
               bench_.programFolder),
      run_(bench_.memory, bench_.clock, wall), build_(std::move(starter)) {
    run_.Engine().SetSymbolTable(&bench_.symbols);
    // These callbacks capture this, so they rely on the session never being copied, which its
    // deleted copy operations ensure.
    project_.OnPagesChanged = [this] { SyncPages(); };
    project_.OnFileProblem = [this](const std::string& problem) {
        fileProblems_.push_back(problem);
    };
    project_.StopSimulation = [this] { run_.Stop(); };
    // What Compile and check would warn of the memory, told while the program is still on the PC.
    started_ = run_.StateChanged.Subscribe([this](SimulationRun::Change change) {
        if (change != SimulationRun::Change::Started) {
            return;
        }
        // An empty result from MemoryWarning means the estimate fits, and nothing is told.
        if (const auto warning = MemoryWarning(EstimatedMemoryBytes(project_.Pages()))) {
            Warned(*warning);
        }
    });
}

// New pages get their editors before anyone hears of them; the editors of pages that went are
// kept until everyone has, so that nothing showing such a page is left with a dangling editor.
void DesignerSession::SyncPages() {
    const std::vector<TatDiagram*> pages = project_.Pages();
    std::vector<std::unique_ptr<PageEditor>> kept;
    for (TatDiagram* page : pages) {
        // Matched by page address, so an editor follows its page through a reordering.
        const auto own = std::find_if(editors_.begin(), editors_.end(), [page](const auto& editor) {
            return editor && &editor->Page() == page;
        });
        // Moving an editor out leaves a null slot in editors_, which is why the search above tests
        // editor before using it.
        kept.push_back(own != editors_.end()
                           ? std::move(*own)
                           : std::make_unique<PageEditor>(*page, bench_.environment, [this] {
                                 return project_.ElementNamesInUse();
                             }));
    }
    std::swap(editors_, kept);
    // The engine's pages and active page are set before PagesChanged, so listeners find the engine
    // already updated.
    run_.Engine().SetPages(pages);
    run_.Engine().SetActivePage(project_.ActivePage());
    PagesChanged();
}

OpenResult DesignerSession::Open(const std::filesystem::path& path) {
    OpenResult result;
    const std::filesystem::path catalogFile = bench_.programFolder / "FB.ini";
    std::error_code error;
    // With an error_code, a failing filesystem query yields false and is reported as a missing
    // catalogue.
    if (!std::filesystem::is_regular_file(catalogFile, error)) {
        result.problems.push_back("The block catalogue " + catalogFile.string() + " is missing");
        return result;
    }
    for (const std::string& problem : CheckCatalog(bench_.catalog)) {
        result.problems.push_back("The block catalogue " + catalogFile.string() + ": " + problem);
    }
    if (!result.problems.empty()) {
        return result;
    }
    // Cleared first so that the problems returned belong to this file only.
    fileProblems_.clear();
    result.opened = Told(project_.OpenProjectFile(path));
    result.problems = TakeFileProblems();
    return result;
}

bool DesignerSession::Told(bool done) {
    // Passes done through unchanged; Stored fires only when the command went through.
    if (done) {
        Stored();
    }
    return done;
}

bool DesignerSession::OpenWithDialog() {
    fileProblems_.clear();
    // The list is emptied first, and during a run May stops the dialog from opening at all.
    return May(Command::OpenProject) && Told(project_.OpenProject());
}

bool DesignerSession::NewProject() {
    return Told(project_.NewProject());
}

bool DesignerSession::Save() {
    return Told(project_.SaveProject());
}

bool DesignerSession::SaveAs() {
    return Told(project_.SaveAs());
}

bool DesignerSession::SaveChangesFirst() {
    return project_.SaveChangesFirst();
}

bool DesignerSession::CloseQuery() {
    return project_.CloseQuery();
}

void DesignerSession::NewFunction() {
    project_.NewFunction();
}

void DesignerSession::AddFunction() {
    if (May(Command::AddFunction)) {
        project_.AddFunction();
    }
}

void DesignerSession::DeleteFunction() {
    project_.DeleteFunction();
}

void DesignerSession::FunctionProperty() {
    project_.FunctionProperty();
}

std::vector<std::string> DesignerSession::TakeFileProblems() {
    // std::exchange hands back the list and leaves it empty, so a second call returns nothing.
    return std::exchange(fileProblems_, {});
}

PageEditor* DesignerSession::EditorOf(const TatDiagram& page) const {
    for (const auto& editor : editors_) {
        if (&editor->Page() == &page) {
            return editor.get();
        }
    }
    return nullptr;
}

PageEditor* DesignerSession::ActiveEditor() const {
    const TatDiagram* page = project_.ActiveFunction();
    return page != nullptr ? EditorOf(*page) : nullptr;
}

void DesignerSession::SetActivePage(std::size_t index) {
    project_.SetActivePage(index);
    run_.Engine().SetActivePage(index);
    // Every editor's history is cleared, not only the previous page's, so undo starts afresh on
    // whichever page is shown.
    for (const auto& editor : editors_) {
        editor->History().Clear();
    }
    ActivePageChanged(index);
}

void DesignerSession::MovePage(std::size_t from, std::size_t to) {
    project_.MovePage(from, to);
    run_.Engine().SetPages(project_.Pages());
}

CompileOutcome DesignerSession::Compile() {
    // Compile is refused during a run, so the flag passed is true exactly when the simulation
    // runs.
    return build_.Start(project_, bench_.hardware, prompts_, !May(Command::Compile));
}

} // namespace vexa
