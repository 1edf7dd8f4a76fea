#pragma once
// The demo world on a database server: the schema of demo/schema/*.sql (one
// description for both backends, its column types mapped as
// serverSchemaDdl shows) and the rows of a generated demo database copied in
// with COPY through libpq, or, where libpq cannot reach the data source, with
// multi-row inserts of bound values through ODBC.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quarnel::db {
class OdbcBackend;
}

namespace quarnel::demo {

// The tables script as a PostgreSQL server takes it: TEXT becomes citext (texts
// compare without regard to case, as on the suite's server), INTEGER bigint
// (SQLite's integers are 64-bit), REAL double precision, DATETIME timestamp
// (DATE is a date on both). Nothing else changes.
std::string serverSchemaDdl(std::string_view sqliteDdl);

// The statements of a script, split at the semicolons outside literals and
// comments; blank ones dropped.
std::vector<std::string> splitStatements(std::string_view script);

// Creates the citext extension the demo tables are declared with, unless the
// database has it already. Throws QuarnelError saying what a superuser must
// run when this role may not create it, or what to install when the server
// lacks it.
void ensureCitextExtension(db::OdbcBackend& server);

// Loads the demo database file sqlitePath into the server behind connection
// (a DSN or a connection string). The server must be PostgreSQL; the citext
// extension is created when missing (ensureCitextExtension). Tables of an
// earlier load are replaced only when replace is true (otherwise:
// QuarnelError). progress gets one line per table.
void loadDemoIntoServer(const std::string& sqlitePath, const std::string& connection, bool replace,
                        const std::function<void(const std::string&)>& progress = {});

}  // namespace quarnel::demo
