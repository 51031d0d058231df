#include "project.h"

#include "function_file.h"
#include "table_files.h"
#include "text.h"
#include "text_file.h"

#include <algorithm>

namespace vexa {

namespace {

constexpr const char* kSavePreviewProject = "Save preview project?";
constexpr const char* kFileFormatFault = "File format fault.";
constexpr const char* kFileNotFound = "File not found";
constexpr const char* kCannotSavePou = "Can not save POU ";
constexpr const char* kBadFunctionName = "Error:   Bad function name or function already exist!";
constexpr const char* kRemoveFunction = "Are you sure remove function from project?";
constexpr const char* kCloseQuestion = "VexaPLC будет закрыт. Сохранить изменения?";
constexpr const char* kTemplateFile = "New.prg";
constexpr const char* kUnsavedProjectFile = "Project.prg";

std::string FunctionFileName(const TatDiagram& page) {
    return page.FCName() + ".pou";
}

// A function's name starts the names of its elements and of its C routine, and the function
// file's notation reads names as identifiers: letters, digits and '_', not starting with a
// digit.
bool IsIdentifier(const std::string& name) {
    if (name.empty() || (name.front() >= '0' && name.front() <= '9')) {
        return false;
    }
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == '_';
    });
}

std::set<std::string> ElementNamesOf(const std::vector<std::unique_ptr<TatDiagram>>& pages) {
    std::set<std::string> names;
    for (const auto& page : pages) {
        for (std::size_t i = 0; i < page->BlockCount(); ++i) {
            names.insert(page->Block(i).Name);
        }
        for (std::size_t i = 0; i < page->LinkCount(); ++i) {
            names.insert(page->Link(i).Name);
        }
    }
    names.erase("");
    return names;
}

bool FunctionNameAmong(const std::vector<std::unique_ptr<TatDiagram>>& pages,
                       const std::string& name) {
    return std::any_of(pages.begin(), pages.end(),
                       [&](const auto& page) { return EqualsIgnoringCase(page->FCName(), name); });
}

// Only a file that is certainly not there is missing; one that cannot be looked at (a link that
// goes round in circles, a name too long) is there but unreadable, and its read says why.
bool IsMissing(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::status(path, error).type() == std::filesystem::file_type::not_found;
}

// The symbol table as it is when no simulation runs: the Value column is the run's, not the
// project's, so a save during a run writes the same file as one after it.
TextGrid IdleSymbols(const TextGrid& symbols) {
    TextGrid idle = symbols;
    for (int row = 1; row < idle.RowCount(); ++row) {
        idle.SetCell(SymbolColumn::Value, row, "");
    }
    return idle;
}

} // namespace

Project::Project(const BlockEnvironment& environment, TextGrid& symbols, TextGrid& hardware,
                 PanelModel& panel, Prompts& prompts, std::filesystem::path programFolder)
    : environment_(environment), symbols_(symbols), hardware_(hardware), panel_(panel),
      prompts_(prompts), programFolder_(std::move(programFolder)), savedContent_(ContentText()) {}

std::vector<TatDiagram*> Project::Pages() const {
    std::vector<TatDiagram*> pages;
    for (const auto& page : pages_) {
        pages.push_back(page.get());
    }
    return pages;
}

void Project::SetActivePage(std::size_t index) {
    if (index < pages_.size()) {
        activePage_ = index;
    }
}

void Project::MovePage(std::size_t from, std::size_t to) {
    if (from >= pages_.size() || to >= pages_.size() || from == to) {
        return;
    }
    const TatDiagram* active = ActiveFunction();
    const auto first = pages_.begin();
    if (from < to) {
        std::rotate(first + from, first + from + 1, first + to + 1);
    } else {
        std::rotate(first + to, first + from, first + from + 1);
    }
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        if (pages_[i].get() == active) {
            activePage_ = i;
        }
    }
}

TatDiagram* Project::ActiveFunction() const {
    return activePage_ < pages_.size() ? pages_[activePage_].get() : nullptr;
}

bool Project::FunctionNameInUse(const std::string& name) const {
    return FunctionNameAmong(pages_, name);
}

std::set<std::string> Project::ElementNamesInUse() const {
    return ElementNamesOf(pages_);
}

void Project::PagesChanged() {
    if (OnPagesChanged) {
        OnPagesChanged();
    }
}

TatDiagram& Project::AddPage(std::unique_ptr<TatDiagram> page) {
    pages_.push_back(std::move(page));
    activePage_ = pages_.size() - 1;
    PagesChanged();
    return *pages_.back();
}

// A new page starts from the template beside the program; a missing template is an error for
// the caller.
TatDiagram& Project::CreateFunctionPage(const std::string& name, const std::string& comment,
                                        int event) {
    TatDiagram& page = AddPage(LoadFunctionFile(programFolder_ / kTemplateFile, environment_, {}));
    page.SetFCName(ToUpperAscii(name));
    page.SetFCComment(comment);
    page.SetFCTypes(event);
    return page;
}

// A page goes only after whoever shows it has heard that it left the project: nothing holds a
// freed page, even for a moment.
void Project::DeletePage(std::size_t index) {
    if (index >= pages_.size()) {
        return;
    }
    const std::unique_ptr<TatDiagram> gone = std::move(pages_[index]);
    pages_.erase(pages_.begin() + static_cast<std::ptrdiff_t>(index));
    activePage_ = 0;
    PagesChanged();
}

// The old pages go only after whoever shows them has heard that they left the project.
void Project::ReplacePages(PageList pages) {
    const PageList gone = std::move(pages_);
    pages_ = std::move(pages);
    activePage_ = pages_.empty() ? 0 : pages_.size() - 1;
    PagesChanged();
}

bool Project::NewProject() {
    if (prompts_.Confirm(kSavePreviewProject, false) == Prompts::Answer::Yes && !SaveProject()) {
        return false;
    }
    ReplacePages({});
    panel_.ClearDisplayStrings();
    ClearGrid(symbols_);
    ClearGrid(hardware_);
    fileName_.clear();
    MarkSaved();
    return true;
}

bool Project::OpenProject() {
    if (!SaveChangesFirst()) {
        return false;
    }
    const auto path = prompts_.OpenFile(".PRG", kProjectFilter);
    return path && OpenProjectFile(*path);
}

struct Project::LoadedProject {
    PageList pages;
    TextGrid symbols;
    TextGrid hardware;
    std::vector<std::string> displayStrings;
};

// Each table is read on its own, and a table whose file is missing or unreadable is emptied,
// so no table keeps the previous project's content.
// An absent table is an empty one; a table file that is there but cannot be read is reported.
void Project::LoadTables(const std::filesystem::path& folder, LoadedProject& loaded) const {
    const auto load = [&](const std::filesystem::path& file, const auto& read, const auto& clear) {
        try {
            read(file);
        } catch (const FileError& error) {
            clear();
            if (!IsMissing(file)) {
                FileProblem(error.what());
            }
        }
    };
    load(
        folder / "Symbol.pdb", [&](const auto& file) { LoadGridTable(loaded.symbols, file); },
        [&] { ClearGrid(loaded.symbols); });
    load(
        folder / "HW.pdb", [&](const auto& file) { LoadGridTable(loaded.hardware, file); },
        [&] { ClearGrid(loaded.hardware); });
    load(
        folder / "Indicate.pdb",
        [&](const auto& file) { loaded.displayStrings = LoadDisplayStrings(file); },
        [&] { loaded.displayStrings.clear(); });
}

void Project::FileProblem(const std::string& problem) const {
    if (OnFileProblem) {
        OnFileProblem(problem);
    }
}

// A function whose name is no identifier or is open already would be saved over another one's
// file and clash in the generated C: nothing of it is loaded.
std::unique_ptr<TatDiagram> Project::LoadFunction(const std::filesystem::path& path,
                                                  const PageList& pages) const {
    std::unique_ptr<TatDiagram> page;
    try {
        page = LoadFunctionFile(path, environment_, ElementNamesOf(pages));
    } catch (const std::exception& error) {
        prompts_.Message(kFileFormatFault);
        const std::string why = error.what();
        // A file error names its file already; the reader's damage is "Line N: reason".
        FileProblem(why.starts_with("\"") ? why : "\"" + path.string() + "\": " + why);
        return nullptr;
    }
    if (!IsIdentifier(page->FCName()) || FunctionNameAmong(pages, page->FCName())) {
        prompts_.Message(kBadFunctionName);
        return nullptr;
    }
    return page;
}

// Everything is read before anything of the open project is replaced, so an Open that fails
// on the way (however it fails) leaves the open project, its tables and its file name as they
// were, and a later Save cannot write a mix.
bool Project::OpenProjectFile(const std::filesystem::path& path) {
    const std::variant<ProjectListing, std::string> read = ReadProjectListing(path);
    if (const std::string* problem = std::get_if<std::string>(&read)) {
        FileProblem(*problem);
        return false;
    }
    const ProjectListing& listing = std::get<ProjectListing>(read);
    const std::filesystem::path folder = path.parent_path();
    LoadedProject loaded{{}, symbols_, hardware_, {}};
    LoadTables(folder, loaded);
    for (const std::string& entry : listing.functionFiles) {
        const std::filesystem::path functionFile = folder / entry;
        if (IsMissing(functionFile)) {
            prompts_.Message(kFileNotFound);
            FileProblem("\"" + functionFile.string() + "\": " + kFileNotFound);
        } else if (auto page = LoadFunction(functionFile, loaded.pages)) {
            loaded.pages.push_back(std::move(page));
        }
    }
    // Known before the pages come, so that whoever shows them shows them in the project's view.
    symbolSwitch_ = listing.symbolSwitch;
    symbols_ = std::move(loaded.symbols);
    hardware_ = std::move(loaded.hardware);
    panel_.SetDisplayStrings(std::move(loaded.displayStrings));
    ReplacePages(std::move(loaded.pages));
    SetCaptionTo(path);
    fileName_ = path;
    output_.clear();
    output_.push_back("Open project: " + path.string());
    MarkSaved();
    return true;
}

void Project::SetCaptionTo(const std::filesystem::path& path) {
    caption_ = std::string(kApplicationTitle) + "  " + path.string();
}

bool Project::SaveProject() {
    if (fileName_.empty()) {
        return SaveAs();
    }
    return SaveProjectTo(fileName_);
}

bool Project::SaveAs() {
    const auto path = prompts_.SaveFile(".PRG", kProjectFilter, {});
    return path && SaveProjectTo(*path);
}

Project::SaveContents Project::Contents() const {
    SaveContents contents;
    std::vector<std::string> functionFiles;
    for (const auto& page : pages_) {
        functionFiles.push_back(FunctionFileName(*page));
        contents.functionFiles.emplace_back(functionFiles.back(),
                                            Utf8ToCp1251(FunctionFileText(*page)));
    }
    contents.tables = {{"Symbol.pdb", GridTableBytes(IdleSymbols(symbols_))},
                       {"HW.pdb", GridTableBytes(hardware_)},
                       {"Indicate.pdb", DisplayStringsBytes(panel_.DisplayStrings())}};
    contents.projectFile = Utf8ToCp1251(ProjectFileText(functionFiles, symbolSwitch_));
    return contents;
}

// Every file is written beside its target first; the renames follow only when all are written,
// the project file last, so an interrupted save never lists a function whose file is not there
// yet and a failed one leaves the old project as it was.
bool Project::WriteProjectFiles(
    const std::filesystem::path& projectFile,
    const std::function<void(const std::exception&)>& functionFileFailed) const {
    const std::filesystem::path folder = projectFile.parent_path();
    const SaveContents contents = Contents();
    RemoveLeftoverTemporaries(folder);
    StagedFiles files;
    const auto stage = [&](const std::filesystem::path& file, const std::string& bytes) {
        if (BeforeWrite) {
            BeforeWrite(file);
        }
        files.Stage(file, bytes);
    };
    bool complete = true;
    for (const auto& [name, bytes] : contents.functionFiles) {
        try {
            stage(folder / name, bytes);
        } catch (const std::exception& error) {
            functionFileFailed(error);
            complete = false;
        }
    }
    for (const auto& [name, bytes] : contents.tables) {
        stage(folder / name, bytes);
    }
    stage(projectFile, contents.projectFile);
    if (complete) {
        files.Commit();
    }
    return complete;
}

// A function file that cannot be written is named with why in the output, and then no file is
// replaced: a project saved in part would open as a mix of old and new functions.
bool Project::SaveProjectTo(const std::filesystem::path& path) {
    std::filesystem::path projectFile = path;
    projectFile.replace_extension(".prg");
    const bool saved = WriteProjectFiles(projectFile, [this](const std::exception& error) {
        prompts_.Message(kCannotSavePou);
        FileProblem(kCannotSavePou + std::string(error.what()));
    });
    if (!saved) {
        FileProblem("Save project: nothing was written, the files of " + projectFile.string() +
                    " are as they were.");
        return false;
    }
    fileName_ = projectFile;
    SetCaptionTo(projectFile);
    MarkSaved();
    return true;
}

// The copy is named after the project, so whoever finds it knows whose it is.
std::filesystem::path Project::SaveCopyTo(const std::filesystem::path& folder) const {
    std::filesystem::path projectFile =
        folder /
        (fileName_.empty() ? std::filesystem::path(kUnsavedProjectFile) : fileName_.filename());
    projectFile.replace_extension(".prg");
    WriteProjectFiles(projectFile,
                      [](const std::exception& error) { throw FileError(error.what()); });
    return projectFile;
}

bool Project::OpenRecoveredCopy(const std::filesystem::path& copy,
                                const std::filesystem::path& originalProject) {
    if (!OpenProjectFile(copy)) {
        return false;
    }
    fileName_ = originalProject;
    if (originalProject.empty()) {
        caption_ = kApplicationTitle;
    } else {
        SetCaptionTo(originalProject);
    }
    // What the user's project file holds is not known: the copy counts as unsaved work.
    savedContent_.clear();
    return true;
}

// Each file's name and size go before its bytes, so no two different saves give one text.
std::string Project::ContentText() const {
    const SaveContents contents = Contents();
    std::string text;
    const auto add = [&text](const std::string& name, const std::string& bytes) {
        text += name + '\n' + std::to_string(bytes.size()) + '\n' + bytes;
    };
    for (const auto& [name, bytes] : contents.functionFiles) {
        add(name, bytes);
    }
    for (const auto& [name, bytes] : contents.tables) {
        add(name, bytes);
    }
    add(".prg", contents.projectFile);
    return text;
}

bool Project::HasUnsavedChanges() const {
    return ContentText() != savedContent_;
}

void Project::MarkSaved() {
    savedContent_ = ContentText();
}

// A save that is cancelled or fails keeps the window, and with it the work.
bool Project::AnswerCloseQuestion() {
    switch (prompts_.Confirm(kCloseQuestion, true)) {
    case Prompts::Answer::Yes:
        return SaveProject();
    case Prompts::Answer::No:
        return true;
    case Prompts::Answer::Cancel:
        break;
    }
    return false;
}

bool Project::CloseQuery() {
    if (StopSimulation) {
        StopSimulation();
    }
    return AnswerCloseQuestion();
}

bool Project::SaveChangesFirst() {
    return !HasUnsavedChanges() || AnswerCloseQuestion();
}

void Project::NewFunction() {
    const auto entered = prompts_.EditFunction({}, true);
    if (!entered) {
        return;
    }
    std::string name = entered->name;
    std::replace(name.begin(), name.end(), ' ', '_');
    if (!IsIdentifier(name) || FunctionNameInUse(name)) {
        prompts_.Message(kBadFunctionName);
        return;
    }
    CreateFunctionPage(name, entered->comment, entered->event);
}

void Project::AddFunction() {
    if (const auto path =
            prompts_.OpenFile(".pou", std::string(kApplicationTitle) + "function (*.pou)|*.pou")) {
        AddFunctionFile(*path);
    }
}

void Project::AddFunctionFile(const std::filesystem::path& path) {
    std::vector<std::string> lines;
    try {
        lines = SplitLines(Cp1251ToUtf8(ReadFileBytes(path)));
    } catch (const FileError&) {
        prompts_.Message(kFileFormatFault);
        return;
    }
    std::sort(lines.begin(), lines.end());
    for (const auto& page : pages_) {
        const std::string wanted = "  FCName = '" + page->FCName() + "'";
        const bool found = std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return EqualsIgnoringCase(line, wanted);
        });
        if (found) {
            prompts_.Message("Can not add function. Function already exist (" + wanted + ").");
            return;
        }
    }
    if (auto page = LoadFunction(path, pages_)) {
        AddPage(std::move(page));
    }
}

void Project::DeleteFunction() {
    if (pages_.empty()) {
        return;
    }
    if (prompts_.Confirm(kRemoveFunction, false) == Prompts::Answer::Yes) {
        DeletePage(activePage_);
    }
}

void Project::FunctionProperty() {
    TatDiagram* page = ActiveFunction();
    if (page == nullptr) {
        return;
    }
    const auto entered =
        prompts_.EditFunction({page->FCName(), page->FCComment(), page->FCTypes()}, false);
    if (!entered) {
        return;
    }
    page->SetFCComment(entered->comment);
    page->SetFCTypes(entered->event);
}

} // namespace vexa
