/*
 * Turns a project into program files and starts its build. CompileProject checks its conditions in
 * a fixed order: a running simulation, the file name, the hardware table's cells, then the address
 * check that GenerateProgram runs. It then gathers BuildWarnings and writes the three files with
 * WriteProgramFiles before handing the build to the watcher. The watcher receives only the number
 * of warnings, while their texts go to `findings` when it is given.
 */
#include "compile_command.h"

#include "display_strings_header.h"
#include "hardware_warnings.h"
#include "library_parts_header.h"
#include "memory_estimate.h"
#include "program_source.h"
#include "text_file.h"

namespace vexa {

std::vector<std::string> BuildWarnings(const std::vector<TatDiagram*>& pages,
                                       const TextGrid& hardware) {
    std::vector<std::string> warnings = HardwareWarnings(pages, hardware);
    // The memory warning is appended after the hardware warnings, so it is the last one whenever
    // it is present.
    if (std::optional<std::string> memory = MemoryWarning(EstimatedMemoryBytes(pages))) {
        warnings.push_back(std::move(*memory));
    }
    return warnings;
}

void WriteProgramFiles(const std::filesystem::path& source, const ProgramSource& program,
                       const std::vector<std::string>& displayStrings) {
    const std::filesystem::path parts = source.parent_path() / kLibraryPartsFolder;
    // Only the parts folder is made: a missing program folder is the caller's to mend, and a
    // folder that cannot be made fails below, when the files cannot be staged.
    std::error_code ignored;
    std::filesystem::create_directory(parts, ignored);
    StagedFiles files;
    files.Stage(source, ProgramFileBytes(program));
    files.Stage(source.parent_path() / kDisplayStringsHeader,
                DisplayStringsHeaderBytes(displayStrings));
    files.Stage(parts / kLibraryPartsHeader, LibraryPartsHeaderBytes(program.identifiers));
    files.Commit();
}

CompileOutcome CompileProject(Project& project, const TextGrid& hardware, Prompts& prompts,
                              bool simulationRunning, CompileWatcher& watcher,
                              CompileFindings* findings) {
    if (simulationRunning) {
        return CompileOutcome::Ignored;
    }
    if (project.FileName().empty()) {
        prompts.Message(kSaveBeforeCompile);
        return CompileOutcome::Refused;
    }
    if (const std::vector<std::string> damage = HardwareTableDamage(hardware); !damage.empty()) {
        std::string message;
        for (const std::string& line : damage) {
            // The damage lines are joined with newlines into one message, so the prompt is shown
            // once rather than once for each cell.
            message += (message.empty() ? "" : "\n") + line;
        }
        prompts.Message(message);
        return CompileOutcome::Refused;
    }
    const ProgramSource source = GenerateProgram(project.Pages(), hardware);
    if (!source.check.passed) {
        // The page is made active before the message, so the refused block is on screen when the
        // prompt appears.
        project.SetActivePage(source.check.page);
        prompts.Message(source.check.message);
        if (findings != nullptr) {
            findings->refusal = source.check;
        }
        return CompileOutcome::Refused;
    }
    std::vector<std::string> warnings = BuildWarnings(project.Pages(), hardware);
    // The count is taken before the move, because the moved-from vector may be left empty.
    const std::size_t warningCount = warnings.size();
    if (findings != nullptr) {
        findings->warnings = std::move(warnings);
    }
    const BuildFiles files(project.FileName());
    WriteProgramFiles(files.File(".c"), source, project.DisplayStrings());
    // The outcome is also Refused when the watcher cannot start the toolchain, although the
    // program files are written by then.
    return watcher.Start(files, warningCount) ? CompileOutcome::Started : CompileOutcome::Refused;
}

} // namespace vexa
