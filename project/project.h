#pragma once

#include "block_environment.h"
#include "catalog.h"
#include "diagram.h"
#include "panel_model.h"
#include "prompts.h"
#include "text_grid.h"

#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vexa {

inline constexpr const char* kApplicationTitle = "VexaPLC Designer";
inline constexpr const char* kProjectFilter = "PLC Project (*.prg)|*.prg";

// The project in memory and its commands: make, open, save and close a project; add, remove
// and describe its functions. Questions and messages go through the prompts.
class Project {
public:
    // The symbol table, the hardware table and the panel (with the display strings) are the
    // program's own and outlive the project; `programFolder` holds the template "New.prg".
    Project(const BlockEnvironment& environment, TextGrid& symbols, TextGrid& hardware,
            PanelModel& panel, Prompts& prompts, std::filesystem::path programFolder);

    std::size_t PageCount() const { return pages_.size(); }
    TatDiagram& Page(std::size_t index) const { return *pages_[index]; }
    std::vector<TatDiagram*> Pages() const;
    std::size_t ActivePage() const { return activePage_; }
    void SetActivePage(std::size_t index);
    // The page at `from` moves to `to` (a tab dragged along the strip); the active page follows.
    void MovePage(std::size_t from, std::size_t to);
    TatDiagram* ActiveFunction() const;

    const std::filesystem::path& FileName() const { return fileName_; }
    bool SymbolSwitch() const { return symbolSwitch_; }
    void SetSymbolSwitch(bool on) { symbolSwitch_ = on; }
    const std::string& Caption() const { return caption_; }
    const std::vector<std::string>& Output() const { return output_; }

    // Set by the editor: whether a simulation runs, and how to stop it.
    std::function<bool()> SimulationRunning;
    std::function<void()> StopSimulation;
    // Raised after the set of pages or their order changed.
    std::function<void()> OnPagesChanged;
    // A function or table file that Open could not read, as "\"PATH\": why". The designer
    // shows only the messages of its prompts; the command-line tool names every such file.
    std::function<void(const std::string& problem)> OnUnreadable;

    void NewProject();
    // Open, Save and Save As tell whether a project was read or written (not when cancelled).
    bool OpenProject();
    // Open without the dialog; false when the project file itself could not be read.
    bool OpenProjectFile(const std::filesystem::path& path);
    bool SaveProject();
    bool SaveAs();
    void SaveProjectTo(const std::filesystem::path& path);
    // Writes the files a save writes into `folder` and returns the project file written there;
    // the project keeps its file name and caption. Nothing is asked: the first file that cannot
    // be written throws (FileError), before the project file is written.
    std::filesystem::path SaveCopyTo(const std::filesystem::path& folder) const;
    // Opens a copy written by SaveCopyTo and takes `originalProject` as the file name, so that a
    // save goes to the user's project; an empty one makes the next save ask for a file. False
    // when the copy's project file could not be read.
    bool OpenRecoveredCopy(const std::filesystem::path& copy,
                           const std::filesystem::path& originalProject);
    // Everything a save would write, file by file: equal texts save equal projects, so a project
    // has unsaved changes when this differs from the text taken at its last open or save.
    std::string ContentText() const;
    // The main window is about to close: true when it may.
    bool CloseQuery();
    void NewFunction();
    void AddFunction();
    void AddFunctionFile(const std::filesystem::path& path);
    void DeleteFunction();
    void FunctionProperty();

    // Adds a page built elsewhere (an example made in code) and makes it the active page.
    TatDiagram& AddPage(std::unique_ptr<TatDiagram> page);

    bool FunctionNameInUse(const std::string& name) const;
    // The names every block and link of the open functions carry.
    std::set<std::string> ElementNamesInUse() const;

private:
    // The bytes of each file a save writes, in the order it writes them.
    struct SaveContents {
        std::vector<std::pair<std::string, std::string>> functionFiles;
        std::vector<std::pair<std::string, std::string>> tables;
        std::string projectFile;
    };

    TatDiagram& CreateFunctionPage(const std::string& name, const std::string& comment, int event);
    void DeletePage(std::size_t index);
    void DestroyPages();
    bool LoadFunctionInto(const std::filesystem::path& path);
    void LoadTables(const std::filesystem::path& folder);
    void SetCaptionTo(const std::filesystem::path& path);
    SaveContents Contents() const;
    // Writes the function files and tables beside `projectFile`, then the project file. A
    // function file that cannot be written goes to `functionFileFailed` and the rest is written.
    void
    WriteProjectFiles(const std::filesystem::path& projectFile,
                      const std::function<void(const std::exception&)>& functionFileFailed) const;
    void PagesChanged();
    void Unreadable(const std::string& problem) const;

    BlockEnvironment environment_;
    TextGrid& symbols_;
    TextGrid& hardware_;
    PanelModel& panel_;
    Prompts& prompts_;
    std::filesystem::path programFolder_;
    std::vector<std::unique_ptr<TatDiagram>> pages_;
    std::size_t activePage_ = 0;
    std::filesystem::path fileName_;
    bool symbolSwitch_ = false;
    std::string caption_ = kApplicationTitle;
    std::vector<std::string> output_;
};

// Reads a project file; none when it cannot be read or is no project (no section MAIN).
std::optional<Catalog> ReadProjectFile(const std::filesystem::path& path);

// The project file: the functions' file names in page order and the view switch.
std::string ProjectFileText(const std::vector<std::string>& functionFiles, bool symbolSwitch);

} // namespace vexa
