// The INI readers: the catalogues (FB.ini, HW.ini) read any text without an error, and a project
// file that was read lists the same functions and switch once written again and read back.
#include "catalog.h"
#include "fuzz_check.h"
#include "hardware_catalog.h"
#include "project.h"
#include "text.h"
#include "text_file.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace vexa;
using fuzz::Check;

const fuzz::ScratchFolder scratch;

// Looks up names taken from the text itself, so that the lookups also find something.
void FuzzCatalog(std::string_view text) {
    const Catalog catalog = Catalog::FromText(text);
    const std::vector<std::string> lines = SplitLines(text);
    for (std::size_t i = 0; i + 1 < lines.size() && i < 8; ++i) {
        const std::string& section = lines[i];
        const std::string key = lines[i + 1].substr(0, lines[i + 1].find('='));
        catalog.HasSection(section);
        catalog.ReadInteger(section, key, 0);
        const std::string value = catalog.ReadString(section, key, "");
        Check(catalog.ReadString(ToUpperAscii(section), ToUpperAscii(key), "\x01") ==
                  catalog.ReadString(section, key, "\x01"),
              "catalogue names match without regard to letter case");
        ModuleIcon(catalog, section);
        TextGrid hardware = MakeHardwareTable();
        DropModule(hardware, 1 + static_cast<int>(i % 9), section, catalog);
    }
}

struct ProjectListing {
    std::vector<std::string> functions;
    bool symbolSwitch = false;
    bool operator==(const ProjectListing&) const = default;
};

// The functions as Open takes them: up to FC_Count entries, ending at the first absent one.
std::optional<ProjectListing> ReadListing(const std::filesystem::path& path) {
    const std::optional<Catalog> file = ReadProjectFile(path);
    if (!file) {
        return std::nullopt;
    }
    ProjectListing listing;
    const int count = file->ReadInteger("MAIN", "FC_Count", -1);
    constexpr const char* kAbsent = "\x01";
    for (int i = 0; i < count; ++i) {
        const std::string entry = file->ReadString("FUNCTION", "FC" + std::to_string(i), kAbsent);
        if (entry == kAbsent) {
            break;
        }
        listing.functions.push_back(entry);
    }
    listing.symbolSwitch = file->ReadInteger("MAIN", "SymbolSwitch", 0) != 0;
    return listing;
}

void FuzzProjectFile(std::string_view bytes) {
    const auto listing = ReadListing(scratch.Write("read.prg", bytes));
    if (!listing) {
        return;
    }
    scratch.Write("saved.prg",
                  Utf8ToCp1251(ProjectFileText(listing->functions, listing->symbolSwitch)));
    Check(ReadListing(scratch / "saved.prg") == listing, "a saved project file reads back");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    FuzzCatalog(text);
    FuzzProjectFile(text);
    return 0;
}
