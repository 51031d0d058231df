#include "headless_open.h"

#include "catalog_check.h"

#include <cstdio>

namespace vexa {

// Whatever could not be read is named, and the project counts as unreadable: a run on what is
// left would report success over damage.
bool OpenHeadless(Project& project, const Catalog& catalog,
                  const std::filesystem::path& programFolder, const HeadlessPrompts& prompts,
                  const std::vector<std::string>& unreadable, const std::filesystem::path& path) {
    const std::filesystem::path catalogFile = programFolder / "FB.ini";
    std::error_code error;
    if (!std::filesystem::is_regular_file(catalogFile, error)) {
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
    const bool opened = project.OpenProjectFile(path);
    for (const std::string& message : prompts.messages) {
        std::fprintf(stderr, "%s\n", message.c_str());
    }
    for (const std::string& problem : unreadable) {
        std::fprintf(stderr, "%s\n", problem.c_str());
    }
    return opened && prompts.messages.empty() && unreadable.empty();
}

} // namespace vexa
