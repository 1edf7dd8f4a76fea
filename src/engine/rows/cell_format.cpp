/*
 * Turns database values into typed cells and cells into the text a column prints. typedCell reads
 * a value by the column's type, keeping it as text when it does not fit; cellText formats numbers
 * through parseNumberFormat and formatNumber, and dates through the column's date pattern. Numbers
 * are held as Decimal, so sums and spreadsheets get exact values, while printedNumber gives the
 * figure the page rounds to.
 */
#include "engine/rows/cell_format.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "common/date_format.h"
#include "common/settings.h"
#include "common/text.h"

namespace quarnel::engine {

namespace {


Cell textCell(std::string text) {
    Cell c;
    c.kind = Cell::Kind::Text;
    c.text = std::move(text);
    return c;
}

Cell dateCell(const DateTime& d) {
    Cell c;
    c.kind = Cell::Kind::Date;
    c.date = d;
    // Any nonzero hour, minute or second counts as a time, so a value at midnight shows as a plain
    // date in an Auto column.
    c.hasTime = d.hour || d.minute || d.second;
    return c;
}

// A number the value holds, exactly: a whole number as it is, a decimal
// text digit for digit, a double at four places.
std::optional<Decimal> exactNumber(const db::Value& value) {
    using T = db::Value::Type;
    // Booleans count as 1 or 0; text counts only when isNumeric accepts it.
    switch (value.type()) {
        case T::Integer: return Decimal::fromInteger(value.toInteger());
        case T::Boolean: return Decimal::fromInteger(value.toBoolean() ? 1 : 0);
        case T::Double: return Decimal::fromDouble(value.toDouble());
        case T::Text:
            if (!value.isNumeric()) return std::nullopt;
            // Trimmed text parses digit for digit; text that isNumeric accepts but Decimal::parse
            // rejects falls back to its double reading.
            if (auto exact = Decimal::parse(trimSpacesAndTabs(value.toText()))) return exact;
            return Decimal::fromDouble(value.toDouble());
        default: return std::nullopt;
    }
}

}  // namespace

Cell numberCell(Decimal v) {
    Cell c;
    c.kind = Cell::Kind::Number;
    c.number = v;
    return c;
}

Cell typedCell(const db::Value& value, ColumnType type) {
    using T = db::Value::Type;
    // Null gives an empty cell whatever the column's type.
    if (value.isNull()) return {};
    switch (type) {
        case ColumnType::Text: return textCell(value.toText());
        case ColumnType::Integer:
        case ColumnType::Number:
            if (auto n = exactNumber(value)) return numberCell(*n);
            return textCell(value.toText());
        case ColumnType::Date:
        case ColumnType::DateTime:
            // Dates come from Date values or ISO text; anything else stays text.
            if (value.type() == T::Date) return dateCell(value.toDate());
            if (value.type() == T::Text) {
                if (auto d = DateTime::parseIso(value.toText())) return dateCell(*d);
            }
            return textCell(value.toText());
        case ColumnType::Auto:
            switch (value.type()) {
                case T::Integer:
                // Auto reads only Integer and Double as numbers, for which exactNumber always
                // returns a value; numeric text and booleans stay text.
                case T::Double: return numberCell(*exactNumber(value));
                case T::Date: return dateCell(value.toDate());
                default: return textCell(value.toText());
            }
    }
    // Reached only for a type value outside the switch's named cases.
    return textCell(value.toText());
}

// A comma before the dot turns on thousands, and each 0 or # after it adds a decimal: "#,##0.00"
// gives thousands with 2 decimals. An empty pattern keeps decimals at -1, and a pattern with no
// dot gives 0.
NumberFormat parseNumberFormat(std::string_view pattern) {
    NumberFormat f;
    if (pattern.empty()) return f;
    const auto dot = pattern.find('.');
    f.thousands = pattern.substr(0, dot).find(',') != std::string_view::npos;
    f.decimals = 0;
    if (dot != std::string_view::npos) {
        for (char c : pattern.substr(dot + 1)) {
            if (c == '0' || c == '#') ++f.decimals;
        }
    }
    return f;
}

std::string formatNumber(Decimal value, const NumberFormat& format) {
    // The money scale holds four places: a pattern asking for more gets zeros.
    std::string text = value.toString(std::min(format.decimals, Decimal::kPlaces));
    if (format.decimals > Decimal::kPlaces) text.append(static_cast<std::size_t>(format.decimals - Decimal::kPlaces), '0');
    if (!format.thousands) return text;
    const std::size_t sign = !text.empty() && text[0] == '-' ? 1 : 0;
    // With no dot, find returns npos and the min makes the whole text the integer part.
    const std::size_t intEnd = std::min(text.find('.'), text.size());
    const std::size_t digits = intEnd - sign;
    // For example, "-1234567.50" has sign 1, intEnd 8 and digits 7; commas go before i = 1 and i =
    // 4, giving "-1,234,567.50".
    if (digits <= 3) return text;
    std::string out;
    out.reserve(text.size() + digits / 3);
    out.append(text, 0, sign);
    for (std::size_t i = 0; i < digits; ++i) {
        if (i > 0 && (digits - i) % 3 == 0) out += ',';
        out += text[sign + i];
    }
    out.append(text, intEnd);
    return out;
}

double printedNumber(Decimal value, const NumberFormat& format) {
    // Rounds only when the format asks for fewer places than the scale holds; -1, or kPlaces and
    // above, leave the value as stored.
    return (format.decimals < 0 || format.decimals >= Decimal::kPlaces ? value : value.rounded(format.decimals)).toDouble();
}

std::string datePattern(const ColumnDef& column) {
    return column.format.empty() ? settings().shortDatePattern : column.format;
}

std::string cellText(const Cell& cell, const ColumnDef& column) {
    switch (cell.kind) {
        case Cell::Kind::Empty: return {};
        case Cell::Kind::Text: return cell.text;
        case Cell::Kind::Number: return formatNumber(cell.number, parseNumberFormat(column.format));
        case Cell::Kind::Date: {
            std::string text = datefmt::format(cell.date, datePattern(column));
            // DateTime columns always show hours and minutes, Auto columns only when the value had
            // a time; seconds are never shown.
            if (column.type == ColumnType::DateTime || (column.type == ColumnType::Auto && cell.hasTime)) {
                text += fmt::format(" {:02d}:{:02d}", cell.date.hour, cell.date.minute);
            }
            return text;
        }
    }
    return {};
}

Align columnAlign(const ColumnDef& column, const Cell& sample) {
    // The column's own alignment wins; otherwise number types, then an Auto column whose sample is
    // a number, align right.
    if (column.align) return *column.align;
    if (column.type == ColumnType::Integer || column.type == ColumnType::Number) return Align::Right;
    if (column.type == ColumnType::Auto && sample.kind == Cell::Kind::Number) return Align::Right;
    return Align::Left;
}

}  // namespace quarnel::engine
