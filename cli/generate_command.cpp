#include "build_job.h"
#include "commands.h"
#include "compile_command.h"
#include "program_source.h"
#include "text_file.h"
#include "tool_session.h"
#include "toolchain.h"

#include <cstdio>

namespace vexa::cli {

namespace {

// Generates the project's C source into `target`, with the display strings header beside it;
// prints the refusal and returns false when a block's address is invalid.
bool WriteSource(DesignerSession& session, const std::filesystem::path& target) {
    const ProgramSource source =
        GenerateProgram(session.CurrentProject().Pages(), session.Bench().hardware);
    if (!source.check.passed) {
        PrintRefusal(session, source.check);
        return false;
    }
    WriteProgramFiles(target, source, session.CurrentProject().DisplayStrings());
    return true;
}

std::filesystem::path SourceOf(const std::filesystem::path& project) {
    return BuildFiles(project).File(".c");
}

} // namespace

int GenerateCommand(const std::string& project, const std::string& output) {
    HeadlessSession tool(ProgramFolder());
    DesignerSession& session = tool.session;
    if (!OpenProject(tool, project) || HardwareDamaged(session)) {
        return kExitUnreadable;
    }
    try {
        return WriteSource(session,
                           output.empty() ? SourceOf(project) : std::filesystem::path(output))
                   ? kExitSuccess
                   : kExitRefused;
    } catch (const FileError& error) {
        // A place that cannot be written is the caller's to mend, not a fault of the program.
        std::fprintf(stderr, "vexaplc-cli generate: cannot write %s\n", error.what());
        return kExitRefused;
    } catch (const std::exception& error) {
        std::printf("%s\n%s\n", kApplicationErrorMessage, error.what());
        return kExitFault;
    }
}

// The designer's Compile command, then a wait for the compiler and the packer.
int BuildCommand(const std::string& projectFile) {
    const std::filesystem::path project = std::filesystem::absolute(projectFile);
    HeadlessSession tool(ProgramFolder());
    DesignerSession& session = tool.session;
    if (!OpenProject(tool, project) || HardwareDamaged(session)) {
        return kExitUnreadable;
    }
    BuildJob& build = session.Build();
    CompileOutcome outcome = CompileOutcome::Refused;
    try {
        outcome = session.Compile();
    } catch (const FileError& error) {
        std::fprintf(stderr, "vexaplc-cli build: cannot write %s\n", error.what());
        return kExitRefused;
    } catch (const std::exception& error) {
        std::printf("%s\n%s\n", kApplicationErrorMessage, error.what());
        return kExitFault;
    }
    // An invalid address is told as check tells it: with its function and block.
    if (!build.Findings().refusal.passed) {
        PrintRefusal(session, build.Findings().refusal);
        return kExitRefused;
    }
    // The warnings go to standard error, as check prints them; standard output has the rest.
    PrintWarnings(build.Findings().warnings);
    if (outcome != CompileOutcome::Started) {
        for (const std::string& message : tool.prompts.messages) {
            std::printf("%s\n", message.c_str());
        }
        return kExitRefused;
    }
    build.Wait();
    for (const std::string& line : build.CompilerLines()) {
        std::printf("%s\n", line.c_str());
    }
    return std::filesystem::exists(BuildFiles(project).File(".hex")) ? kExitSuccess : kExitRefused;
}

} // namespace vexa::cli
