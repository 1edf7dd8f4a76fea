/*
 * Finds the first grid row whose search-column cell begins with the typed text, using a binary
 * search over data rows 1 to lastRow. The halving only holds when those rows are ordered ascending
 * by that column, under the same comparison the search picks.
 */
#include "fetch/item_search.h"

namespace quarnel::fetch {

std::optional<int> findFirstRowStartingWith(const forms::FlexGrid& grid, int column, const std::string& searchText) {
    const int last = grid.lastRow();
    // One cell sets the mode for the whole search. With lastRow 9 it reads row 5, so a column that
    // mixes numbers and text is searched entirely one way.
    const bool numeric = forms::numericValue(grid.text((last + 1) / 2, column)).has_value();
    const std::string_view wanted = forms::trimBlanks(searchText);
    const double wantedNumber = forms::leadingNumber(wanted);
    // The box's own length, blanks included, is how much of each cell counts.
    const std::size_t length = forms::charCount(searchText);

    std::optional<int> match;
    int lo = 1, hi = last;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        const std::string_view prefix = forms::firstChars(forms::trimBlanks(grid.text(mid, column)), length);
        int order;
        if (numeric) {
            const double value = forms::leadingNumber(prefix);
            order = value < wantedNumber ? -1 : (value > wantedNumber ? 1 : 0);
        } else {
            order = forms::compareNoCase(prefix, wanted);
        }
        if (order < 0) {
            lo = mid + 1;
        } else if (order > 0) {
            hi = mid - 1;
        } else {
            match = mid;  // keep looking left: the first matching row wins
            hi = mid - 1;
        }
    }
    return match;
}

}  // namespace quarnel::fetch
