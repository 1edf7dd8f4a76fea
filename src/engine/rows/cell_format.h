#pragma once
// What one printed column makes of a value: a typed cell (for spreadsheets
// and sums) and its text (for pages, HTML and CSV).
#include <string>
#include <string_view>

#include "common/datetime.h"
#include "common/decimal.h"
#include "db/value.h"
#include "engine/definitions/report_definition.h"

namespace quarnel::engine {

struct Cell {
    enum class Kind { Empty, Number, Date, Text };
    Kind kind = Kind::Empty;
    Decimal number;  // exact, at the suite's four places
    DateTime date;
    bool hasTime = false;
    std::string text;
};

// The value as the column's type reads it; a value that does not read as that
// type stays text (so nothing is lost), null stays empty.
Cell typedCell(const db::Value& value, ColumnType type);
// A sum or another figure the engine computed.
Cell numberCell(Decimal value);

// Decimals and thousands separator of a pattern such as "#,##0.00".
struct NumberFormat {
    int decimals = -1;  // -1: as many as the value needs
    bool thousands = false;
};
NumberFormat parseNumberFormat(std::string_view pattern);
// Rounded half away from zero to the format's decimals.
std::string formatNumber(Decimal value, const NumberFormat& format);
// What a spreadsheet cell of the column holds: the figure the page prints.
double printedNumber(Decimal value, const NumberFormat& format);

// The text a cell shows in the column: numbers by the column's number
// pattern, dates by its date pattern (default: the short date setting).
std::string cellText(const Cell& cell, const ColumnDef& column);

// The column's date pattern, or the short date setting when it gives none.
std::string datePattern(const ColumnDef& column);

// Right for number columns and columns whose first value is a number, unless the column says otherwise.
Align columnAlign(const ColumnDef& column, const Cell& sample);

}  // namespace quarnel::engine
