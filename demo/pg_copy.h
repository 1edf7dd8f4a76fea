#pragma once
// A direct libpq session to the PostgreSQL server behind an ODBC data source,
// for loading the demo world with COPY: ten million rows go in within minutes,
// where bound multi-row inserts through the driver take most of an hour.
// The component itself never uses it; it reads through ODBC only.
#include <sqlite3.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

struct pg_conn;

namespace quarnel::demo {

// libpq's connection keywords for an ODBC connection (a DSN name, "DSN=...",
// or a full "Driver=...;Servername=..." string): psqlODBC's keys (Servername
// or Server, Port, Database, Username or UID, Password or PWD, SSLmode) taken
// from the data source in odbc.ini, the connection string's own keys winning.
std::vector<std::pair<std::string, std::string>> libpqParameters(const std::string& odbcConnection);

class PgCopySession {
public:
    // Throws QuarnelError (without the password) when the server cannot be reached.
    explicit PgCopySession(const std::string& odbcConnection);
    ~PgCopySession();
    PgCopySession(const PgCopySession&) = delete;
    PgCopySession& operator=(const PgCopySession&) = delete;

    void run(const std::string& sql);
    // Streams every row of the SQLite table into the server table of the same
    // name with COPY (text format); returns the rows copied.
    long long copyTable(sqlite3* source, const std::string& table);

private:
    pg_conn* conn_ = nullptr;
};

// One value in COPY's text format: \N for NULL, backslash, tab, newline and
// carriage return escaped.
void appendCopyText(std::string& out, const char* text, std::size_t size);

}  // namespace quarnel::demo
