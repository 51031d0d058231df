#include "headless_project.h"

#include <cstdio>

namespace vexa::cli {

std::filesystem::path ProgramFolder() {
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path() : executable.parent_path();
}

void PrintRefusal(const HeadlessProject& headless, const AddressCheck& check) {
    std::printf("%s\n", RefusalLine(check, headless.project.Pages()).c_str());
}

} // namespace vexa::cli
