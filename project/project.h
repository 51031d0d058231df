#pragma once

#include "block_environment.h"
#include "catalog.h"
#include "diagram.h"
#include "panel_model.h"
#include "project_file.h"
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
#include <variant>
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
    // The panel's display strings, which the program carries to the controller.
    const std::vector<std::string>& DisplayStrings() const { return panel_.DisplayStrings(); }

    // How to stop a running simulation before the close question.
    std::function<void()> StopSimulation;
    // Raised after the set of pages or their order changed.
    std::function<void()> OnPagesChanged;
    // A file that Open could not read or a save could not write, with why: the project file
    // as a whole line, a function or table file as "\"PATH\": why". The designer shows them in
    // its output pane; the command-line tool names every such file.
    std::function<void(const std::string& problem)> OnFileProblem;
    // Called with each file a save is about to write; a FileError it throws fails that file as
    // the disk would. Tests fail a save at each of its steps with it.
    std::function<void(const std::filesystem::path& file)> BeforeWrite;

    // False when the command stopped: its question to save was cancelled or the save failed.
    bool NewProject();
    // Open, Save and Save As tell whether a project was read or written (not when cancelled,
    // and not when a file could not be written: then nothing on disk changed).
    bool OpenProject();
    // Open without the dialog; false when the project file itself could not be read, and then
    // the open project is as it was.
    bool OpenProjectFile(const std::filesystem::path& path);
    bool SaveProject();
    bool SaveAs();
    bool SaveProjectTo(const std::filesystem::path& path);
    // Before another project replaces one with unsaved changes, asks the close question: Yes
    // saves, No lets the changes go, Cancel keeps them. True when the command may go on.
    bool SaveChangesFirst();
    // Whether the project differs from what was last opened or saved (a recovered copy always
    // does); MarkSaved takes the project as it stands as saved.
    bool HasUnsavedChanges() const;
    void MarkSaved();
    // Writes the files a save writes into `folder` and returns the project file written there;
    // the project keeps its file name and caption. Nothing is asked: the first file that cannot
    // be written throws (FileError), and then no file was replaced.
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

    using PageList = std::vector<std::unique_ptr<TatDiagram>>;
    // What Open reads before it replaces anything of the open project.
    struct LoadedProject;

    TatDiagram& CreateFunctionPage(const std::string& name, const std::string& comment, int event);
    void DeletePage(std::size_t index);
    void ReplacePages(PageList pages);
    // A function file read to join `pages`; none (with the message) when it cannot be read or
    // its name is no identifier or taken.
    std::unique_ptr<TatDiagram> LoadFunction(const std::filesystem::path& path,
                                             const PageList& pages) const;
    void LoadTables(const std::filesystem::path& folder, LoadedProject& loaded) const;
    void SetCaptionTo(const std::filesystem::path& path);
    bool AnswerCloseQuestion();
    SaveContents Contents() const;
    // Writes the function files and tables beside `projectFile`, then the project file, and
    // replaces the old files only when every one was written. A function file that cannot be
    // written goes to `functionFileFailed` and the others are still tried, so that each failure
    // is named; false then.
    bool
    WriteProjectFiles(const std::filesystem::path& projectFile,
                      const std::function<void(const std::exception&)>& functionFileFailed) const;
    void PagesChanged();
    void FileProblem(const std::string& problem) const;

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
    // ContentText at the start, the last open or save; empty when there is none to compare with.
    std::string savedContent_;
};

} // namespace vexa
