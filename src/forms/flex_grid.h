#pragma once
// The grid of a window as one block of cells (row-major), so that a million
// rows cost one allocation of strings and no per-cell objects. Row 0 is the
// fixed header row.
#include <cstddef>
#include <string>
#include <vector>

namespace quarnel::forms {

enum class GridSort { GenericAscending, GenericDescending, NumericAscending, NumericDescending };

struct FlexGrid {
    int rows = 2;
    int cols = 2;
    int fixedRows = 1;
    std::vector<std::string> cells = std::vector<std::string>(4);
    std::vector<int> colWidths = std::vector<int>(2, -1);  // -1: default width, 0: hidden
    std::string formatString;
    int row = 1, col = 0;          // current cell
    int rowSel = 1, colSel = 0;    // other corner of the selection
    int topRow = 1;

    std::string& at(int r, int c) { return cells[static_cast<std::size_t>(r) * cols + c]; }
    const std::string& at(int r, int c) const { return cells[static_cast<std::size_t>(r) * cols + c]; }

    void resize(int newRows, int newCols);  // keeps what fits
    void clear();                            // empties every cell
};

}  // namespace quarnel::forms
