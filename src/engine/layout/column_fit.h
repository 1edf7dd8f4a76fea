#pragma once
// Column widths that let every number print whole. The defined widths are a
// starting point: a column whose numbers, dates or sums are wider than it
// gets the room it needs, taken first from free space on the line, then from
// what other columns do not need, then from text columns (which then shorten
// their texts with an ellipsis). A column that prints nothing on any row
// gives all its room away, caption and all. Only when the numbers alone are wider than
// the line do all texts get smaller.
#include <vector>

namespace quarnel::engine {

// What the texts of one printed column need, in millimetres at the report's
// font size, without the column's padding.
struct ColumnNeed {
    double whole = 0;  // the widest text that must print whole: numbers, dates, sums
    double text = 0;   // the widest text that may be shortened: texts, the caption
    bool empty = false;  // no row prints anything in it: it gives its room away

    void needWhole(double width) { whole = width > whole ? width : whole; }
    void needText(double width) { text = width > text ? width : text; }
};

struct ColumnFit {
    std::vector<double> widths;  // millimetres, per column
    double fontScale = 1;        // below 1 when the numbers alone do not fit the line
};

// defined: the definition's widths; padding: on each side of a column's text.
ColumnFit fitColumns(const std::vector<double>& defined, const std::vector<ColumnNeed>& needs, double lineWidth,
                     double padding);

}  // namespace quarnel::engine
