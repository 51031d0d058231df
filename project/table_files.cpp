/*
 * Reads and writes the two grid tables and the display-string file. GridTableBytes writes the
 * column count, the row count, then each cell column by column, converted to code page bytes, and
 * the save functions write that text atomically. LoadGridTable empties the grid first, reads both
 * counts, and checks that the file has enough lines before it resizes the grid and fills the cells
 * in the same order.
 */
#include "table_files.h"

#include "text_file.h"

#include <charconv>
#include <cstdint>
#include <string_view>

namespace vexa {

namespace {

// No grid of the program comes near this; a larger count is a damaged file, not a big table.
constexpr long long kMaxGridCount = 1'000'000;

// Gives the same "\"PATH\": why" form as FileError from the file reader.
[[noreturn]] void ThrowFormat(const std::filesystem::path& path, std::string_view reason) {
    throw FileError("\"" + path.string() + "\": " + std::string(reason));
}

// Accepts only a whole line of digits between 0 and kMaxGridCount, so the cast to int cannot
// overflow.
int ReadCount(const std::vector<std::string>& lines, std::size_t index,
              const std::filesystem::path& path) {
    if (index >= lines.size()) {
        ThrowFormat(path, "the file ends early");
    }
    const std::string& line = lines[index];
    long long count = 0;
    const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), count);
    if (line.empty() || error != std::errc() || end != line.data() + line.size()) {
        ThrowFormat(path, "line " + std::to_string(index + 1) + " is not a number");
    }
    if (count < 0 || count > kMaxGridCount) {
        ThrowFormat(path, "line " + std::to_string(index + 1) + " is no possible count");
    }
    return static_cast<int>(count);
}

} // namespace

std::string GridTableBytes(const TextGrid& grid) {
    std::vector<std::string> lines;
    lines.reserve(2 + static_cast<std::size_t>(grid.ColumnCount() * grid.RowCount()));
    lines.push_back(std::to_string(grid.ColumnCount()));
    lines.push_back(std::to_string(grid.RowCount()));
    for (int column = 0; column < grid.ColumnCount(); ++column) {
        for (int row = 0; row < grid.RowCount(); ++row) {
            lines.push_back(Utf8ToCp1251(grid.Cell(column, row)));
        }
    }
    return JoinLinesCrLf(lines);
}

void SaveGridTable(const TextGrid& grid, const std::filesystem::path& path) {
    WriteFileAtomic(path, GridTableBytes(grid));
}

void LoadGridTable(TextGrid& grid, const std::filesystem::path& path) {
    ClearGrid(grid);
    const std::vector<std::string> lines = SplitLines(ReadFileBytes(path));
    const int columns = ReadCount(lines, 0, path);
    const int rows = ReadCount(lines, 1, path);
    // Checked before the grid changes, so a short file leaves the emptied grid as it is.
    if (static_cast<std::int64_t>(columns) * rows > static_cast<std::int64_t>(lines.size()) - 2) {
        // For example, 3 columns by 2 rows need 6 cell lines after the two counts, 8 lines in all;
        // the 64-bit product of two counts up to 1,000,000 cannot overflow.
        ThrowFormat(path, "the file ends early");
    }
    grid.Resize(columns, rows);
    auto line = lines.begin() + 2;
    // Cells are read column by column, the order GridTableBytes writes them.
    for (int column = 0; column < columns; ++column) {
        for (int row = 0; row < rows; ++row) {
            grid.SetCell(column, row, Cp1251ToUtf8(*line++));
        }
    }
}

void ClearGrid(TextGrid& grid) {
    for (int column = 0; column < grid.ColumnCount(); ++column) {
        // Row 0 holds the headings, so it starts at row 1.
        for (int row = 1; row < grid.RowCount(); ++row) {
            grid.SetCell(column, row, {});
        }
    }
}

std::string DisplayStringsBytes(const std::vector<std::string>& strings) {
    return JoinLinesCrLf(strings);
}

void SaveDisplayStrings(const std::vector<std::string>& strings,
                        const std::filesystem::path& path) {
    WriteFileAtomic(path, DisplayStringsBytes(strings));
}

std::vector<std::string> LoadDisplayStrings(const std::filesystem::path& path) {
    // JoinLinesCrLf ends every line with CRLF and SplitLines adds no empty line after the last
    // one, so a saved list reads back unchanged.
    return SplitLines(ReadFileBytes(path));
}

} // namespace vexa
