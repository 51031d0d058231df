/*
 * Gives the command-line tool its shared helpers: the folder of the running program, and the
 * printing of refusals, hardware damage and warnings.
 */
#include "headless_project.h"

#include "program_source.h"

#include <cstdio>

namespace vexa::cli {

std::filesystem::path ProgramFolder() {
    std::error_code error;
    // This link names the running executable. When it cannot be read, the working folder is used
    // instead.
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path() : executable.parent_path();
}

void PrintRefusal(const HeadlessProject& headless, const AddressCheck& check) {
    std::printf("%s\n", RefusalLine(check, headless.project.Pages()).c_str());
}

bool HardwareDamaged(const HeadlessProject& headless) {
    const std::vector<std::string> damage = HardwareTableDamage(headless.hardware);
    for (const std::string& problem : damage) {
        std::fprintf(stderr, "%s\n", problem.c_str());
    }
    return !damage.empty();
}

void PrintWarnings(const std::vector<std::string>& warnings) {
    for (const std::string& warning : warnings) {
        std::fprintf(stderr, "%s\n", warning.c_str());
    }
}

} // namespace vexa::cli
