#pragma once
// Translation of the suite's SQL Server-like statements into the dialect of
// the backend that runs them (SQLite, PostgreSQL; SQL Server takes them as
// written; docs/sql-dialects.md has the rules).
// A tokenizer walks the statement, so string literals are only ever changed
// as a whole and user text inside them is never touched:
//   [Arrival No]                 -> "Arrival No"
//   isnull(a, b)                 -> ifnull(a, b) (SQLite), coalesce(a, b) (PostgreSQL)
//   a.itemcategoryid =1and       -> a.itemcategoryid =1 and
//   '2026/Dec/04', '20261204', '2026/12/04' compared with something
//   (=, <>, !=, <, >, <=, >=, between ... and ...) -> '2026-12-04'
// Every other literal, a LIKE pattern included, stays as written.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/datetime.h"
#include "db/value.h"

namespace quarnel::db {

enum class Dialect { SqlServer, Sqlite, Postgres };

std::string translateSuiteSql(std::string_view sql, Dialect dialect);
std::string translateToSqlite(std::string_view sql);  // translateSuiteSql(sql, Dialect::Sqlite)

// PostgreSQL is handed parameters without a type by its ODBC driver, so two
// numbers bound against each other would compare as texts ('4' >= '12'):
// each placeholder of a number becomes a cast to its type. Texts stay as
// they are, to take the type of the column they meet.
std::string typePlaceholders(std::string_view sql, const std::vector<Value>& params);

// The dialect for a server by the DBMS name its driver reports: "Microsoft
// SQL Server" and the like take statements as written, "PostgreSQL" gets its
// translation; any other server is treated as the suite's own dialect.
Dialect dialectForDbmsName(std::string_view dbmsName);

// The date a literal's text names in one of the suite's literal forms
// ('YYYY/Mon/DD', 'YYYYMMDD', 'YYYY/MM/DD'), if it is a valid date.
std::optional<DateTime> parseSuiteDateLiteral(std::string_view text);

}  // namespace quarnel::db
