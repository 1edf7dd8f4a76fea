#include "forms/flex_grid.h"

#include <algorithm>

namespace quarnel::forms {

void FlexGrid::resize(int newRows, int newCols) {
    newRows = std::max(newRows, 0);
    newCols = std::max(newCols, 0);
    if (newCols == cols) {
        cells.resize(static_cast<std::size_t>(newRows) * newCols);
    } else {
        std::vector<std::string> next(static_cast<std::size_t>(newRows) * newCols);
        const int keepRows = std::min(rows, newRows), keepCols = std::min(cols, newCols);
        for (int r = 0; r < keepRows; ++r)
            for (int c = 0; c < keepCols; ++c) next[static_cast<std::size_t>(r) * newCols + c] = std::move(at(r, c));
        cells = std::move(next);
        colWidths.resize(static_cast<std::size_t>(newCols), -1);
    }
    rows = newRows;
    cols = newCols;
    row = std::min(row, std::max(rows - 1, 0));
    rowSel = std::min(rowSel, std::max(rows - 1, 0));
    topRow = std::min(topRow, std::max(rows - 1, 0));
    col = std::min(col, std::max(cols - 1, 0));
    colSel = std::min(colSel, std::max(cols - 1, 0));
}

void FlexGrid::clear() {
    for (auto& c : cells) c.clear();
}

}  // namespace quarnel::forms
