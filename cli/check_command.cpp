#include "commands.h"
#include "compile_command.h"
#include "scan_engine.h"
#include "tool_session.h"

#include <cstdio>

namespace vexa::cli {

// The address check of a start, on the project's pages in tab order, after the hardware cells
// that generating would copy; a project that passes has the warnings of its build told on stderr
// (the hardware table's, and whether its blocks will fit the controller's memory).
int CheckCommand(const std::string& project) {
    HeadlessSession tool(ProgramFolder());
    DesignerSession& session = tool.session;
    if (!OpenProject(tool, project) || HardwareDamaged(session)) {
        return kExitUnreadable;
    }
    AddressCheck check;
    std::vector<std::string> warnings;
    try {
        check = CheckAddresses(session.CurrentProject().Pages());
        if (check.passed) {
            warnings = BuildWarnings(session.CurrentProject().Pages(), session.Bench().hardware);
        }
    } catch (const std::exception& error) {
        std::printf("%s\n%s\n", kApplicationErrorMessage, error.what());
        return kExitFault;
    }
    if (check.passed) {
        PrintWarnings(warnings);
        std::printf("OK\n");
        return kExitSuccess;
    }
    PrintRefusal(session, check);
    return kExitRefused;
}

} // namespace vexa::cli
