#pragma once

#include "address_blocks.h"
#include "program_source.h"
#include "project.h"
#include "toolchain.h"

#include <filesystem>
#include <string>
#include <vector>

namespace vexa {

enum class CompileOutcome { Ignored, Refused, Started };

// What a Compile found on its way, for its caller to show: the address check that refused it,
// or the warnings (BuildWarnings) of the program it went on to build.
struct CompileFindings {
    AddressCheck refusal;
    std::vector<std::string> warnings;
};

// What a build goes ahead with although the controller will not do it, as `check` tells it: the
// hardware table's warnings (HardwareWarnings), then the memory the blocks will need when it is
// more than the controller has (MemoryWarning). The pages must have passed the address check.
std::vector<std::string> BuildWarnings(const std::vector<TatDiagram*>& pages,
                                       const TextGrid& hardware);

// Writes the program to `source`, the display strings header beside it and the header that
// selects the library's parts into the parts folder there (kLibraryPartsFolder), together: a
// failure (a FileError, which names the program when none can be written) replaces none.
void WriteProgramFiles(const std::filesystem::path& source, const ProgramSource& program,
                       const std::vector<std::string>& displayStrings);

// The Compile command: ignored while a simulation runs; refused with a message when the
// project has no file name, a cell of the hardware table is damaged or a block's address is
// invalid (that block's page becomes the active one); otherwise it writes the program files
// beside the project file (WriteProgramFiles) and starts the toolchain on the watcher, whose
// success line counts the warnings. The findings are left in `findings` when given.
CompileOutcome CompileProject(Project& project, const TextGrid& hardware, Prompts& prompts,
                              bool simulationRunning, CompileWatcher& watcher,
                              CompileFindings* findings = nullptr);

} // namespace vexa
