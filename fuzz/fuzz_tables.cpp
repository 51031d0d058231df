// The grid tables (Symbol.pdb, HW.pdb) and the display strings (Indicate.pdb): a table file that
// cannot be read is a FileError, and what was read is saved and read back unchanged. The input
// also serves as a file name: whatever it names, the only error is a FileError.
#include "fuzz_check.h"
#include "table_files.h"
#include "text_file.h"
#include "text_grid.h"

#include <cstdint>

namespace {

using namespace vexa;
using fuzz::Check;

const fuzz::ScratchFolder scratch;

void FuzzGrid(std::string_view bytes) {
    TextGrid grid = MakeSymbolTable();
    try {
        LoadGridTable(grid, scratch.Write("Symbol.pdb", bytes));
    } catch (const FileError&) {
        return;
    }
    SaveGridTable(grid, scratch / "Saved.pdb");
    TextGrid again = MakeHardwareTable();
    LoadGridTable(again, scratch / "Saved.pdb");
    Check(again == grid, "a saved table reads back as it was");
}

void FuzzDisplayStrings(std::string_view bytes) {
    const std::vector<std::string> strings =
        LoadDisplayStrings(scratch.Write("Indicate.pdb", bytes));
    SaveDisplayStrings(strings, scratch / "Saved.pdb");
    Check(LoadDisplayStrings(scratch / "Saved.pdb") == strings,
          "saved display strings read back as they were");
}

// A name from a project file reaches the readers as it is: nothing, a folder, a device, a link
// loop, a name too long.
void FuzzPath(std::string_view bytes) {
    if (bytes.find('\0') != std::string_view::npos) {
        return;
    }
    const std::filesystem::path path = scratch / std::string(bytes);
    TextGrid grid = MakeSymbolTable();
    try {
        LoadGridTable(grid, path);
    } catch (const FileError&) {
    }
    try {
        LoadDisplayStrings(path);
    } catch (const FileError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    FuzzGrid(bytes);
    FuzzDisplayStrings(bytes);
    FuzzPath(bytes);
    return 0;
}
