#include "headless_project.h"

#include "catalog_check.h"

#include <cstdio>

namespace vexa::cli {

std::filesystem::path ProgramFolder() {
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path() : executable.parent_path();
}

HeadlessProject::HeadlessProject(std::filesystem::path folder) : Workbench(std::move(folder)) {
    project.OnUnreadable = [this](const std::string& problem) { unreadable.push_back(problem); };
}

// Whatever could not be read is named, and the project counts as unreadable: a run on what is
// left would report success over damage.
bool HeadlessProject::Open(const std::filesystem::path& path) {
    const std::filesystem::path catalogFile = programFolder / "FB.ini";
    if (!std::filesystem::is_regular_file(catalogFile)) {
        std::fprintf(stderr, "The block catalogue %s is missing\n", catalogFile.string().c_str());
        return false;
    }
    const std::vector<std::string> damaged = CheckCatalog(catalog);
    for (const std::string& problem : damaged) {
        std::fprintf(stderr, "The block catalogue %s: %s\n", catalogFile.string().c_str(),
                     problem.c_str());
    }
    if (!damaged.empty()) {
        return false;
    }
    if (!std::filesystem::is_regular_file(path)) {
        std::fprintf(stderr, "Cannot read the project file %s\n", path.string().c_str());
        return false;
    }
    if (!project.OpenProjectFile(path)) {
        std::fprintf(stderr, "%s is no project file (its section [MAIN] is missing)\n",
                     path.string().c_str());
        return false;
    }
    for (const std::string& message : prompts.messages) {
        std::fprintf(stderr, "%s\n", message.c_str());
    }
    for (const std::string& problem : unreadable) {
        std::fprintf(stderr, "%s\n", problem.c_str());
    }
    return prompts.messages.empty() && unreadable.empty();
}

void HeadlessProject::PrintRefusal(const AddressCheck& check) const {
    std::printf("%s (function %s, block %s)\n", check.message.c_str(),
                project.Page(check.page).FCName().c_str(), check.block->Name.c_str());
}

} // namespace vexa::cli
