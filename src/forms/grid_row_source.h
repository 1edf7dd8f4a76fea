#pragma once
// Where a grid's further rows come from when it holds only those read so
// far: a lookup over half a million items shows its first screen at once and
// reads the rest as the grid is scrolled, or when something needs them all.
#include <string>
#include <vector>

namespace quarnel::forms {

class GridRowSource {
public:
    virtual ~GridRowSource() = default;
    // Appends up to `count` rows to `cells`, row-major, each as many cells as
    // the grid has columns; returns how many rows it appended. Fewer than
    // `count` means there are no more.
    virtual int readRows(int count, std::vector<std::string>& cells) = 0;
};

}  // namespace quarnel::forms
