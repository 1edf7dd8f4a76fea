#pragma once
// The grid of a window as one block of cells (row-major), so that a million
// rows cost one allocation of strings and no per-cell objects. Row 0 is the
// fixed header row.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/text.h"
#include "forms/grid_row_source.h"

namespace quarnel::forms {

enum class GridSort { GenericAscending, GenericDescending, NumericAscending, NumericDescending };
enum class GridAlign { General, Left, Center, Right };

// Errors the grid raises for a row or column outside it, with the numbers the
// platform's grid gave them.
inline constexpr long kGridInvalidRow = 30009;
inline constexpr long kGridInvalidCol = 30010;

struct FlexGrid {
    int rows = 2;
    int cols = 2;
    int fixedRows = 1;
    std::vector<std::string> cells = std::vector<std::string>(4);
    std::vector<int> colWidths = std::vector<int>(2, -1);  // twips; -1: default width, 0: hidden
    std::vector<GridAlign> colAlignments = std::vector<GridAlign>(2, GridAlign::General);
    std::string formatString;
    int row = 1, col = 0;          // current cell
    int rowSel = 1, colSel = 0;    // other corner of the selection
    int topRow = 1;

    // Writing through the non-const at() (or anything below that changes
    // cells) forgets the order the last sort established; code that writes
    // `cells` directly must call touch() for the same reason.
    std::string& at(int r, int c) {
        touch();
        return cells[static_cast<std::size_t>(r) * cols + c];
    }
    const std::string& at(int r, int c) const { return cells[static_cast<std::size_t>(r) * cols + c]; }
    // Checked read: a cell outside the grid fails with kGridInvalidRow/Col.
    const std::string& text(int r, int c) const;

    // Both let go of rows still to come: they would no longer follow on.
    void resize(int newRows, int newCols);  // keeps what fits; new header cells come from the format
    void clear();                            // empties every cell
    void touch() { ++version_; }

    // The header format: sections separated by "|", one a column, whose text
    // (blanks included) is the header and whose length sets the width.
    // Columns that do not exist yet take their section when they are added.
    void setFormatString(std::string format);
    std::vector<std::string> formatSections() const;
    void setColWidth(int c, int twips);
    void alignAllColumns(GridAlign align);

    // Current cell and selection. Setting the row (column) also moves the
    // other corner of the selection there, as the platform's grid does.
    void setRow(int r);
    void setCol(int c);
    void select(int r1, int c1, int r2, int c2);  // current cell r1,c1; other corner r2,c2
    void selectRowAcross(int r);                  // row r, every column
    // The last row read so far: call readAllRows() first where the last row
    // of the whole result is meant.
    int lastRow() const { return rows - 1; }

    // Rows still to come from a source, appended below those read so far as
    // they are wanted. A view that reads them as it is scrolled says so with
    // rowsReadAsScrolled (for as long as it shows the grid); without one,
    // whoever fills the grid reads every row at once. A source that fails is
    // let go (the grid keeps what it read) and its error passes on.
    void setRowSource(std::shared_ptr<GridRowSource> source) { source_ = std::move(source); }
    bool hasPendingRows() const { return source_ != nullptr; }
    int readMoreRows(int count);  // appends up to count rows; returns how many came
    void readAllRows();
    bool rowsReadAsScrolled = false;

    // Pastes values (row-major, as wide as the selection) into the selection
    // block in one step; values beyond the block are dropped.
    void pasteBlock(std::vector<std::string> values);

    // Sorts the data rows by the columns from..to (compared in that order).
    // Generic compares two numbers as numbers, puts numbers before text and
    // compares text without regard to case; numeric compares the leading
    // number of each cell. Rows that compare equal keep their order, so
    // sorting again by the same key changes nothing: that case returns at
    // once (the grid remembers the key of its last sort until a cell changes)
    // or after one pass that finds the order holding. Returns true when rows
    // moved. Rows still to come are read first. A column outside the grid
    // fails with kGridInvalidCol.
    bool sortRows(int from, int to, GridSort order);

private:
    struct SortMemo {
        int from = -1, to = -1;
        GridSort order = GridSort::GenericAscending;
        std::uint64_t version = 0;
        int rows = 0, cols = 0;
        const std::string* data = nullptr;
    };
    bool memoHolds(int from, int to, GridSort order) const;
    void checkRow(int r) const;
    void checkCol(int c) const;

    std::uint64_t version_ = 1;
    SortMemo sortMemo_;
    std::shared_ptr<GridRowSource> source_;  // shared by copies: they read on from the same place
};

// --- how the grid reads cell text; the item search compares the same way ---

// Blanks (spaces) removed at both ends.
using quarnel::trimBlanks;
// The value of a cell that reads as a number (blanks around it allowed;
// sign, digits, one decimal point, exponent), or nothing.
std::optional<double> numericValue(std::string_view text);
// The number a text starts with, read as far as it goes (blanks skipped), 0
// when it starts with none: "12ab" is 12, "ab" is 0.
double leadingNumber(std::string_view text);
// Text compared by character after upper-casing both (letters beyond ASCII
// included): <0, 0, >0.
int compareNoCase(std::string_view a, std::string_view b);
// The first `chars` characters of a UTF-8 text, and its length in characters.
std::string_view firstChars(std::string_view text, std::size_t chars);
std::size_t charCount(std::string_view text);

}  // namespace quarnel::forms
