/*
 * Keeps a fixed grid of text cells in one row-major vector, indexed as row * columns + column, and
 * gives every change to the cells a new number from a counter shared by all grids, so Version can
 * tell contents apart. Resize builds a new grid and moves the overlapping cells into it. The
 * symbol and hardware tables are grids with headings in row 0, and the two lookups scan the symbol
 * table's data rows case-insensitively and return the first match.
 */
#include "text_grid.h"

#include "text.h"

#include <algorithm>
#include <array>
#include <atomic>

namespace vexa {

// Negative sizes clamp to 0, which gives a grid with no cells, so Contains rejects every cell and
// every read comes back empty.
TextGrid::TextGrid(int columns, int rows)
    : columns_(std::max(columns, 0)), rows_(std::max(rows, 0)),
      cells_(static_cast<std::size_t>(columns_ * rows_)) {
    Changed();
}

void TextGrid::Changed() {
    // The counter is shared by all grids and is atomic, so versions stay unique across threads;
    // the pre-increment means a grid's version is never 0 once it has been built.
    static std::atomic<std::uint64_t> versions{0};
    version_ = ++versions;
}

bool TextGrid::Contains(int column, int row) const {
    return column >= 0 && column < columns_ && row >= 0 && row < rows_;
}

const std::string& TextGrid::Cell(int column, int row) const {
    static const std::string empty;
    return Contains(column, row) ? cells_[static_cast<std::size_t>(row * columns_ + column)]
                                 : empty;
}

void TextGrid::SetCell(int column, int row, std::string text) {
    if (Contains(column, row)) {
        std::string& cell = cells_[static_cast<std::size_t>(row * columns_ + column)];
        // Writing the same text keeps the version, so a reader that caches by version sees nothing
        // new.
        if (cell != text) {
            cell = std::move(text);
            Changed();
        }
    }
}

void TextGrid::Clear() {
    for (auto& cell : cells_) {
        cell.clear();
    }
    Changed();
}

void TextGrid::Resize(int columns, int rows) {
    // For example, a 6 by 300 grid resized to 6 by 10 keeps rows 0 to 9. Moving out of the old
    // cells is harmless because the whole old grid is replaced by the assignment below.
    TextGrid resized(columns, rows);
    for (int column = 0; column < std::min(columns, columns_); ++column) {
        for (int row = 0; row < std::min(rows, rows_); ++row) {
            resized.SetCell(column, row,
                            std::move(cells_[static_cast<std::size_t>(row * columns_ + column)]));
        }
    }
    *this = std::move(resized);
}

namespace {

// The column count comes from the headings array, so every table built here has 6 columns.
TextGrid MakeTable(int rows, const std::array<const char*, 6>& headings) {
    TextGrid grid(static_cast<int>(headings.size()), rows);
    for (int column = 0; column < grid.ColumnCount(); ++column) {
        grid.SetCell(column, 0, headings[static_cast<std::size_t>(column)]);
    }
    return grid;
}

} // namespace

TextGrid MakeSymbolTable() {
    return MakeTable(300, {"Address", "Symbol", "Comment", "Type", "Value", "Modify"});
}

TextGrid MakeHardwareTable() {
    return MakeTable(10, {"ID", "Module", "Comment", "I area", "Q area", "Length"});
}

// An empty text is no symbol and no address: both lookups give it back with no comment, so an
// empty cell of the table never matches it.
SymbolLookup SymbolToAddress(const TextGrid& symbols, std::string_view text) {
    if (!text.empty()) {
        // Starting at row 1 skips the headings, and the first matching row wins when a symbol
        // appears twice.
        for (int row = 1; row < symbols.RowCount(); ++row) {
            if (EqualsIgnoringCase(symbols.Cell(SymbolColumn::Symbol, row), text)) {
                return {ToUpperAscii(symbols.Cell(SymbolColumn::Address, row)),
                        symbols.Cell(SymbolColumn::Comment, row)};
            }
        }
    }
    return {ToUpperAscii(text), {}};
}

SymbolLookup AddressToSymbol(const TextGrid& symbols, std::string_view text) {
    if (!text.empty()) {
        for (int row = 1; row < symbols.RowCount(); ++row) {
            if (EqualsIgnoringCase(symbols.Cell(SymbolColumn::Address, row), text)) {
                const std::string& symbol = symbols.Cell(SymbolColumn::Symbol, row);
                // A matching row whose symbol cell is empty gives back the address as it was
                // typed.
                return {symbol.empty() ? std::string(text) : symbol,
                        symbols.Cell(SymbolColumn::Comment, row)};
            }
        }
    }
    return {std::string(text), {}};
}

} // namespace vexa
