#pragma once
// Rows of a recordset as comparable texts, for checking that two backends
// give the same result: numbers in one form whatever their type (SQLite's
// integer 5 and PostgreSQL's 5.0 agree), sorted where the statement leaves
// the order open.
#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "db/connection.h"

namespace quarnel::testing {

inline std::string comparableText(const db::Value& v) {
    switch (v.type()) {
    case db::Value::Type::Null: return "<null>";
    case db::Value::Type::Integer:
    case db::Value::Type::Double:
    case db::Value::Type::Boolean: return fmt::format("{:.4f}", v.toDouble() + 0.0);
    default: return v.toText();
    }
}

inline std::vector<std::string> comparableRows(db::Recordset& rs, bool sorted) {
    std::vector<std::string> rows;
    for (; !rs.eof(); rs.moveNext()) {
        std::string row;
        for (int i = 0; i < rs.fieldCount(); ++i) row += comparableText(rs.field(i)) + "|";
        rows.push_back(std::move(row));
    }
    if (sorted) std::sort(rows.begin(), rows.end());
    return rows;
}

}  // namespace quarnel::testing
