// The project file (.prg): an INI file listing the functions' files and the view switch.
#include "project_file.h"

#include "catalog.h"
#include "text.h"
#include "text_file.h"

#include <charconv>
#include <optional>

namespace vexa {

namespace {

// The number of functions; none when the text is no count.
std::optional<int> ReadCount(const std::string& text) {
    int count = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    if (first != last && *first == '+') {
        ++first;
    }
    const auto [end, error] = std::from_chars(first, last, count);
    if (error != std::errc() || end != last || count < 0) {
        return std::nullopt;
    }
    return count;
}

} // namespace

std::string ProjectFileText(const std::vector<std::string>& functionFiles, bool symbolSwitch) {
    std::vector<std::string> lines = {"[MAIN]", "FC_Count=" + std::to_string(functionFiles.size()),
                                      std::string("SymbolSwitch=") + (symbolSwitch ? "1" : "0"),
                                      "---------=---------", "[FUNCTION]"};
    for (std::size_t i = 0; i < functionFiles.size(); ++i) {
        lines.push_back("FC" + std::to_string(i) + "=" + functionFiles[i]);
    }
    return JoinLinesCrLf(lines);
}

// A count that is there must be a count, and entries need one: a project file cut or damaged
// there would otherwise open as a valid project without its functions.
std::variant<ProjectListing, std::string> ReadProjectListing(const std::filesystem::path& path) {
    std::string bytes;
    try {
        bytes = ReadFileBytes(path);
    } catch (const FileError& error) {
        return "Cannot read the project file " + std::string(error.what());
    }
    // An editor may have put a UTF-8 byte order mark in front.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (std::string_view(bytes).starts_with(kByteOrderMark)) {
        bytes.erase(0, kByteOrderMark.size());
    }
    const Catalog file = Catalog::FromText(Cp1251ToUtf8(bytes));
    if (!file.HasSection("MAIN")) {
        return path.string() + " is no project file (its section [MAIN] is missing)";
    }
    constexpr const char* kAbsent = "\x01";
    const std::string countText = file.ReadString("MAIN", "FC_Count", kAbsent);
    const bool listsFunctions = file.ReadString("FUNCTION", "FC0", kAbsent) != kAbsent;
    std::optional<int> count = ReadCount(countText);
    if (countText == kAbsent && !listsFunctions) {
        count = 0;
    }
    if (!count) {
        return path.string() + " is damaged: its function count FC_Count" +
               (countText == kAbsent ? " is missing" : "=" + countText + " is no count");
    }
    ProjectListing listing;
    // FC_Count is only an upper bound: the list ends at the first absent entry.
    for (int i = 0; i < *count; ++i) {
        std::string entry = file.ReadString("FUNCTION", "FC" + std::to_string(i), kAbsent);
        if (entry == kAbsent) {
            break;
        }
        listing.functionFiles.push_back(std::move(entry));
    }
    listing.symbolSwitch = file.ReadInteger("MAIN", "SymbolSwitch", 0) != 0;
    return listing;
}

} // namespace vexa
