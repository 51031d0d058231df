#include "commands.h"
#include "headless_project.h"
#include "scan_engine.h"

#include <cstdio>

namespace vexa::cli {

// The address check of a start, on the project's pages in tab order, after the hardware cells
// that generating would copy.
int CheckCommand(const std::string& project) {
    HeadlessProject headless(ProgramFolder());
    if (!headless.Open(project) || HardwareDamaged(headless)) {
        return kExitUnreadable;
    }
    AddressCheck check;
    try {
        check = CheckAddresses(headless.project.Pages());
    } catch (const std::exception& error) {
        std::printf("%s\n%s\n", kApplicationErrorMessage, error.what());
        return kExitFault;
    }
    if (check.passed) {
        std::printf("OK\n");
        return kExitSuccess;
    }
    PrintRefusal(headless, check);
    return kExitRefused;
}

} // namespace vexa::cli
