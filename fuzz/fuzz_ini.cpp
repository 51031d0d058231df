// The INI readers: the catalogues (FB.ini, HW.ini) read any text without an error, and a project
// file that was read lists the same functions and switch once written again and read back, and
// a project file's name, whatever it names, gives a reason and no exception.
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

// The functions as Open takes them; none when the file is no project that opens.
std::optional<ProjectListing> ReadListing(const std::filesystem::path& path) {
    auto read = ReadProjectListing(path);
    if (auto* listing = std::get_if<ProjectListing>(&read)) {
        return std::move(*listing);
    }
    return std::nullopt;
}

void FuzzProjectFile(std::string_view bytes) {
    const auto listing = ReadListing(scratch.Write("read.prg", bytes));
    if (!listing) {
        return;
    }
    scratch.Write("saved.prg",
                  Utf8ToCp1251(ProjectFileText(listing->functionFiles, listing->symbolSwitch)));
    Check(ReadListing(scratch / "saved.prg") == listing, "a saved project file reads back");
}

// The input as the project file's name: whatever it names, the reader tells why it cannot open
// it and throws nothing.
void FuzzProjectPath(std::string_view bytes) {
    if (bytes.find('\0') == std::string_view::npos) {
        ReadProjectListing(scratch / std::string(bytes));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    FuzzCatalog(text);
    FuzzProjectFile(text);
    FuzzProjectPath(text);
    return 0;
}
