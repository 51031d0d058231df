/*
 * Small helpers that each command-line command shares: each prints what it found, with warnings
 * and damage going to stderr and a refusal going to stdout, and several return whether the caller
 * may go on.
 */
#include "tool_session.h"

#include "program_source.h"

#include <cstdio>

namespace vexa::cli {

bool OpenProject(HeadlessSession& tool, const std::filesystem::path& path) {
    const OpenResult result = tool.Open(path);
    PrintWarnings(result.problems);
    // `opened` alone decides the result; the problems are printed even when the project did open.
    return result.opened;
}

void PrintRefusal(const DesignerSession& session, const AddressCheck& check) {
    std::printf("%s\n", RefusalLine(check, session.CurrentProject().Pages()).c_str());
}

bool HardwareDamaged(const DesignerSession& session) {
    const std::vector<std::string> damage = HardwareTableDamage(session.Bench().hardware);
    PrintWarnings(damage);
    // True as soon as one damaged cell was reported, so the caller stops before generating
    // anything.
    return !damage.empty();
}

void PrintWarnings(const std::vector<std::string>& warnings) {
    for (const std::string& warning : warnings) {
        std::fprintf(stderr, "%s\n", warning.c_str());
    }
}

} // namespace vexa::cli
