#pragma once
// Translation of the suite's SQL Server-like statements into SQLite's dialect.
// A tokenizer walks the statement, so string literals are only ever changed
// as a whole and user text inside them is never touched:
//   [Arrival No]                 -> "Arrival No"
//   isnull(a, b)                 -> ifnull(a, b)
//   a.itemcategoryid =1and       -> a.itemcategoryid =1 and
//   '2026/Dec/04', '20261204', '2026/12/04' compared with something
//   (=, <>, !=, <, >, <=, >=, between ... and ...) -> '2026-12-04'
// Every other literal, a LIKE pattern included, stays as written.
#include <optional>
#include <string>
#include <string_view>

#include "common/datetime.h"

namespace quarnel::db {

std::string translateToSqlite(std::string_view sql);

// The date a literal's text names in one of the suite's literal forms
// ('YYYY/Mon/DD', 'YYYYMMDD', 'YYYY/MM/DD'), if it is a valid date.
std::optional<DateTime> parseSuiteDateLiteral(std::string_view text);

}  // namespace quarnel::db
