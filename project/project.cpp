#include "project.h"

#include "catalog.h"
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

std::string ProjectFileText(const std::vector<std::string>& functionFiles, bool symbolSwitch) {
    std::vector<std::string> lines = {"[MAIN]", "FC_Count=" + std::to_string(functionFiles.size()),
                                      std::string("SymbolSwitch=") + (symbolSwitch ? "1" : "0"),
                                      "---------=---------", "[FUNCTION]"};
    for (std::size_t i = 0; i < functionFiles.size(); ++i) {
        lines.push_back("FC" + std::to_string(i) + "=" + functionFiles[i]);
    }
    return JoinLinesCrLf(lines);
}

Project::Project(const BlockEnvironment& environment, TextGrid& symbols, TextGrid& hardware,
                 PanelModel& panel, Prompts& prompts, std::filesystem::path programFolder)
    : environment_(environment), symbols_(symbols), hardware_(hardware), panel_(panel),
      prompts_(prompts), programFolder_(std::move(programFolder)) {}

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
    return std::any_of(pages_.begin(), pages_.end(),
                       [&](const auto& page) { return EqualsIgnoringCase(page->FCName(), name); });
}

std::set<std::string> Project::ElementNamesInUse() const {
    std::set<std::string> names;
    for (const auto& page : pages_) {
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

void Project::DestroyPages() {
    const std::vector<std::unique_ptr<TatDiagram>> gone = std::move(pages_);
    pages_.clear();
    activePage_ = 0;
    PagesChanged();
}

void Project::NewProject() {
    if (prompts_.Confirm(kSavePreviewProject, false) == Prompts::Answer::Yes) {
        SaveProject();
    }
    DestroyPages();
    panel_.ClearDisplayStrings();
    ClearGrid(symbols_);
    ClearGrid(hardware_);
    fileName_.clear();
}

bool Project::OpenProject() {
    if (SimulationRunning && SimulationRunning()) {
        return false;
    }
    const auto path = prompts_.OpenFile(".PRG", kProjectFilter);
    return path && OpenProjectFile(*path);
}

// Each table is read on its own, and a table whose file is missing or unreadable is emptied,
// so no table keeps the previous project's content.
// An absent table is an empty one; a table file that is there but cannot be read is reported.
void Project::LoadTables(const std::filesystem::path& folder) {
    const auto load = [&](const std::filesystem::path& file, const auto& read, const auto& clear) {
        try {
            read(file);
        } catch (const FileError& error) {
            clear();
            if (std::filesystem::exists(file)) {
                Unreadable(error.what());
            }
        }
    };
    load(
        folder / "Symbol.pdb", [&](const auto& file) { LoadGridTable(symbols_, file); },
        [&] { ClearGrid(symbols_); });
    load(
        folder / "HW.pdb", [&](const auto& file) { LoadGridTable(hardware_, file); },
        [&] { ClearGrid(hardware_); });
    load(
        folder / "Indicate.pdb",
        [&](const auto& file) { panel_.SetDisplayStrings(LoadDisplayStrings(file)); },
        [&] { panel_.ClearDisplayStrings(); });
}

void Project::Unreadable(const std::string& problem) const {
    if (OnUnreadable) {
        OnUnreadable(problem);
    }
}

// A function whose name is no identifier or is open already would be saved over another one's
// file and clash in the generated C: nothing of it is loaded.
bool Project::LoadFunctionInto(const std::filesystem::path& path) {
    std::unique_ptr<TatDiagram> page;
    try {
        page = LoadFunctionFile(path, environment_, ElementNamesInUse());
    } catch (const std::exception& error) {
        prompts_.Message(kFileFormatFault);
        const std::string why = error.what();
        // A file error names its file already; the reader's damage is "Line N: reason".
        Unreadable(why.starts_with("\"") ? why : "\"" + path.string() + "\": " + why);
        return false;
    }
    if (!IsIdentifier(page->FCName()) || FunctionNameInUse(page->FCName())) {
        prompts_.Message(kBadFunctionName);
        return false;
    }
    AddPage(std::move(page));
    return true;
}

std::optional<Catalog> ReadProjectFile(const std::filesystem::path& path) {
    std::string bytes;
    try {
        bytes = ReadFileBytes(path);
    } catch (const FileError&) {
        return std::nullopt;
    }
    // An editor may have put a UTF-8 byte order mark in front.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (std::string_view(bytes).starts_with(kByteOrderMark)) {
        bytes.erase(0, kByteOrderMark.size());
    }
    Catalog file = Catalog::FromText(Cp1251ToUtf8(bytes));
    if (!file.HasSection("MAIN")) {
        return std::nullopt;
    }
    return file;
}

// The project file is read and checked before anything of the open project is discarded, so a
// refused Open leaves the open project, its tables and its file name as they were.
bool Project::OpenProjectFile(const std::filesystem::path& path) {
    const std::optional<Catalog> file = ReadProjectFile(path);
    if (!file) {
        return false;
    }
    // Known before the pages come, so that whoever shows them shows them in the project's view.
    symbolSwitch_ = file->ReadInteger("MAIN", "SymbolSwitch", 0) != 0;
    DestroyPages();
    const std::filesystem::path folder = path.parent_path();
    LoadTables(folder);
    // FC_Count is only an upper bound: the list ends at the first absent entry.
    const int count = file->ReadInteger("MAIN", "FC_Count", -1);
    for (int i = 0; i < count; ++i) {
        const std::string key = "FC" + std::to_string(i);
        constexpr const char* kAbsent = "\x01";
        const std::string entry = file->ReadString("FUNCTION", key, kAbsent);
        if (entry == kAbsent) {
            break;
        }
        const std::filesystem::path functionFile = folder / entry;
        if (std::filesystem::is_regular_file(functionFile)) {
            LoadFunctionInto(functionFile);
        } else {
            prompts_.Message(kFileNotFound);
            Unreadable("\"" + functionFile.string() + "\": " + kFileNotFound);
        }
    }
    SetCaptionTo(path);
    fileName_ = path;
    output_.clear();
    output_.push_back("Open project: " + path.string());
    return true;
}

void Project::SetCaptionTo(const std::filesystem::path& path) {
    caption_ = std::string(kApplicationTitle) + "  " + path.string();
}

bool Project::SaveProject() {
    if (fileName_.empty()) {
        return SaveAs();
    }
    SaveProjectTo(fileName_);
    return true;
}

bool Project::SaveAs() {
    const auto path = prompts_.SaveFile(".PRG", kProjectFilter);
    if (path) {
        SaveProjectTo(*path);
    }
    return path.has_value();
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

// Every file is replaced atomically, the project file last, so a failure midway leaves a
// project that opens.
void Project::WriteProjectFiles(
    const std::filesystem::path& projectFile,
    const std::function<void(const std::exception&)>& functionFileFailed) const {
    const std::filesystem::path folder = projectFile.parent_path();
    const SaveContents contents = Contents();
    RemoveLeftoverTemporaries(folder);
    for (const auto& [name, bytes] : contents.functionFiles) {
        try {
            WriteFileAtomic(folder / name, bytes);
        } catch (const std::exception& error) {
            functionFileFailed(error);
        }
    }
    for (const auto& [name, bytes] : contents.tables) {
        WriteFileAtomic(folder / name, bytes);
    }
    // Last, so that an interrupted save never lists a function whose file is not there yet.
    WriteFileAtomic(projectFile, contents.projectFile);
}

void Project::SaveProjectTo(const std::filesystem::path& path) {
    std::filesystem::path projectFile = path;
    projectFile.replace_extension(".prg");
    WriteProjectFiles(projectFile,
                      [this](const std::exception&) { prompts_.Message(kCannotSavePou); });
    fileName_ = projectFile;
    SetCaptionTo(projectFile);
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

bool Project::CloseQuery() {
    if (StopSimulation) {
        StopSimulation();
    }
    switch (prompts_.Confirm(kCloseQuestion, true)) {
    case Prompts::Answer::Yes:
        SaveProject();
        return true;
    case Prompts::Answer::No:
        return true;
    case Prompts::Answer::Cancel:
        break;
    }
    return false;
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
    if (SimulationRunning && SimulationRunning()) {
        return;
    }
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
    LoadFunctionInto(path);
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
