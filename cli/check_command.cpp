#include "commands.h"
#include "hardware_warnings.h"
#include "tool_session.h"
#include "scan_engine.h"

#include <cstdio>

namespace vexa::cli {

// The address check of a start, on the project's pages in tab order, after the hardware cells
// that generating would copy; a project that passes has its hardware warnings told on stderr.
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
            warnings = HardwareWarnings(session.CurrentProject().Pages(), session.Bench().hardware);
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
