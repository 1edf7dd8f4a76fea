#pragma once
// The incremental search of the item lookup grid: a leftmost-match binary
// search over a grid sorted ascending by the search column.
#include <optional>
#include <string>

#include "forms/flex_grid.h"

namespace quarnel::fetch {

// The first data row (from 1) whose search-column cell, trimmed and cut to as
// many characters as searchText has, equals the trimmed searchText. The
// middle row decides the mode: when its cell reads as a number, cells and
// text compare by their number value, otherwise as text without regard to
// case. Nothing when no row matches. A column outside the grid fails.
std::optional<int> findFirstRowStartingWith(const forms::FlexGrid& grid, int column, const std::string& searchText);

}  // namespace quarnel::fetch
