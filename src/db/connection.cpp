/*
 * Opens a database backend from a data source name, a file or a location string. It remembers
 * which of the three was used, so that anotherConnection can repeat the same open later, from any
 * thread. openBackend chooses the backend by the location's scheme, and execute passes statements
 * straight to that backend.
 */
#include "db/connection.h"

#include <cctype>

#include <fmt/format.h>

#include "common/error.h"
#include "common/settings.h"
#include "common/text.h"
#include "db/db_errors.h"
#include "db/odbc_backend.h"
#include "db/sqlite_backend.h"

namespace quarnel::db {

namespace {

constexpr const char* kSource = "quarnel.Connection";

// The scheme of "scheme:rest", or "" for a plain path. One letter before the
// colon is a drive ("C:\data\suite.db"), not a scheme.
std::string_view schemeOf(std::string_view location) {
    const std::size_t colon = location.find(':');
    // Requiring the colon at index 2 or later rules out both an empty scheme and a one-letter
    // drive: "C:\data" has its colon at index 1 and stays a plain path.
    if (colon == std::string_view::npos || colon < 2) return "";
    for (std::size_t i = 0; i < colon; ++i) {
        const auto c = static_cast<unsigned char>(location[i]);
        // Only letters, digits, '+', '-' and '.' may form a scheme; anything else before the
        // colon, as in "/tmp/a:b", makes the text a plain path.
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return "";
    }
    return location.substr(0, colon);
}

}  // namespace

Connection::~Connection() = default;

std::function<void()> Connection::interrupter() const {
    // The result is always callable, so callers need not test it first.
    if (!backend_) return [] {};
    return backend_->interrupter();
}

void Connection::open(const std::string& connectionString) {
    const Settings& s = settings();
    const std::string location = s.locationFor(connectionString);
    if (location.empty()) {
        throw QuarnelError(
            errnum::ConnectionFailed, kSource,
            fmt::format("No database is configured for {}: map it in the [data_sources] table of the settings "
                        "file ({}), with QUARNEL_DATA_SOURCE=name=location, or name one database for "
                        "everything with QUARNEL_DATABASE=location",
                        describeConnectionString(connectionString),
                        s.sourceFile.empty() ? "none read" : s.sourceFile));
    }
    try {
        backend_ = openBackend(location);
    } catch (const QuarnelError& e) {
        // The backend's error is thrown again with its number and source kept, and the description
        // gains the connection string as describeConnectionString renders it.
        throw QuarnelError(e.number(), e.source(),
                           fmt::format("{} (for {})", e.description(), describeConnectionString(connectionString)));
    }
    // The string and the way of opening are stored only after the backend has opened, so a failed
    // open leaves both as they were.
    connectionString_ = connectionString;
    openedBy_ = OpenedBy::DataSource;
}

void Connection::openSqlite(const std::string& path) {
    backend_ = std::make_unique<SqliteBackend>(path);
    connectionString_ = path;
    openedBy_ = OpenedBy::SqliteFile;
}

void Connection::openLocation(const std::string& location) {
    backend_ = openBackend(location);
    connectionString_ = location;
    openedBy_ = OpenedBy::Location;
}

void Connection::close() { backend_.reset(); }

std::function<std::shared_ptr<Connection>()> Connection::anotherConnection() const {
    // A connection that is closed or was never opened captures Nothing, so the returned call
    // throws 3704 when it is made, not now.
    const OpenedBy way = backend_ ? openedBy_ : OpenedBy::Nothing;
    // The lambda captures copies of the way and the text rather than this, which is why the call
    // can outlive the connection.
    return [way, text = connectionString_] {
        auto another = std::make_shared<Connection>();
        switch (way) {
        case OpenedBy::DataSource: another->open(text); break;
        case OpenedBy::SqliteFile: another->openSqlite(text); break;
        case OpenedBy::Location: another->openLocation(text); break;
        case OpenedBy::Nothing: throw objectClosed("Connection");
        }
        return another;
    };
}

std::unique_ptr<Recordset> Connection::execute(const std::string& sql, CursorType cursor) {
    return execute(sql, cursor, {});
}

std::unique_ptr<Recordset> Connection::execute(const std::string& sql, CursorType cursor,
                                               const std::vector<Value>& params) {
    if (!backend_) throw objectClosed("Connection");
    return backend_->open(sql, cursor, params);
}

std::unique_ptr<Backend> openBackend(const std::string& location) {
    const std::string_view scheme = schemeOf(location);
    if (scheme.empty()) return std::make_unique<SqliteBackend>(location);
    if (equalsIgnoringCase(scheme, "sqlite")) {
        std::string path = location.substr(location.find(':') + 1);
        if (path.rfind("//", 0) == 0) path.erase(0, 2);  // sqlite:///abs/path
        return std::make_unique<SqliteBackend>(path);
    }
    // The text after the colon goes to the ODBC backend whole, whether it is a DSN name or a full
    // connection string.
    if (equalsIgnoringCase(scheme, "odbc")) return std::make_unique<OdbcBackend>(location.substr(location.find(':') + 1));
    // The rest of a location may hold credentials: only the scheme is named.
    throw QuarnelError(errnum::ConnectionFailed, kSource,
                       fmt::format("Database locations of the kind '{}:' are not supported by this build "
                                   "(supported: sqlite:/path/file.db, a plain file path, or odbc:DSN-or-connection-string)",
                                   scheme));
}

std::string connectionStringValue(const std::string& connectionString, std::string_view key) {
    return quarnel::connectionStringValue(connectionString, key);
}

}  // namespace quarnel::db
