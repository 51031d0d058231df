#include "headless_project.h"

#include <cstdio>

namespace vexa::cli {

std::filesystem::path ProgramFolder() {
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path() : executable.parent_path();
}

void PrintRefusal(const HeadlessProject& headless, const AddressCheck& check) {
    std::printf("%s (function %s, block %s)\n", check.message.c_str(),
                headless.project.Page(check.page).FCName().c_str(), check.block->Name.c_str());
}

} // namespace vexa::cli
