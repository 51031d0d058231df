#pragma once

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

namespace vexa {

// The functions a project file lists, as Open takes them: the entries FC0, FC1, ... up to
// FC_Count, ending at the first absent one.
struct ProjectListing {
    std::vector<std::string> functionFiles;
    bool symbolSwitch = false;
    bool operator==(const ProjectListing&) const = default;
};

// Reads and checks a project file: its listing, or the line that says why it is no project
// file that can be opened (unreadable, no section MAIN, a damaged function count).
std::variant<ProjectListing, std::string> ReadProjectListing(const std::filesystem::path& path);

// The project file: the functions' file names in page order and the view switch.
std::string ProjectFileText(const std::vector<std::string>& functionFiles, bool symbolSwitch);

} // namespace vexa
