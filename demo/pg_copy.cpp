/*
 * Loads SQLite tables into the PostgreSQL server behind an ODBC connection using libpq's COPY.
 * libpqParameters turns the ODBC string or DSN into libpq keywords; PgCopySession opens one
 * connection with them, and run and copyTable then issue statements and stream tables over it.
 * libpq is loaded at run time on first use through libpq(), which keeps its function pointers for
 * the rest of the process. Failures become QuarnelError carrying libpq's own message.
 */
#include "demo/pg_copy.h"

#include <libpq-fe.h>
#include <odbcinst.h>

#include <array>
#include <charconv>
#include <fmt/format.h>

#include "common/error.h"
#include "common/settings.h"
#include "common/shared_library.h"
#include "db/odbc_backend.h"

namespace quarnel::demo {

namespace {

constexpr const char* kSource = "quarnel.demo";
// Rows are handed to libpq in chunks of about this many bytes.
constexpr std::size_t kCopyChunk = 1 << 20;

// libpq, loaded the first time a demo world goes into a server: the
// component itself talks to servers through ODBC only.
struct Libpq {
    decltype(&::PQconnectdbParams) connectdbParams = nullptr;
    decltype(&::PQstatus) status = nullptr;
    decltype(&::PQerrorMessage) errorMessage = nullptr;
    decltype(&::PQfinish) finish = nullptr;
    decltype(&::PQsetNoticeProcessor) setNoticeProcessor = nullptr;
    decltype(&::PQexec) exec = nullptr;
    decltype(&::PQresultStatus) resultStatus = nullptr;
    decltype(&::PQclear) clear = nullptr;
    decltype(&::PQputCopyData) putCopyData = nullptr;
    decltype(&::PQputCopyEnd) putCopyEnd = nullptr;
    decltype(&::PQgetResult) getResult = nullptr;
};

// The library and the resolved table are function-local statics. If any symbol is missing the
// initializer throws, so the table is not kept and the next call tries the lookup again.
const Libpq& libpq() {
    static SharedLibrary library("libpq.so.5");
    static const Libpq loaded = [] {
        Libpq lib;
        // The && chain stops at the first symbol that cannot be found.
        const bool found = library.find(lib.connectdbParams, "PQconnectdbParams") &&
                           library.find(lib.status, "PQstatus") &&
                           library.find(lib.errorMessage, "PQerrorMessage") &&
                           library.find(lib.finish, "PQfinish") &&
                           library.find(lib.setNoticeProcessor, "PQsetNoticeProcessor") &&
                           library.find(lib.exec, "PQexec") &&
                           library.find(lib.resultStatus, "PQresultStatus") &&
                           library.find(lib.clear, "PQclear") &&
                           library.find(lib.putCopyData, "PQputCopyData") &&
                           library.find(lib.putCopyEnd, "PQputCopyEnd") &&
                           library.find(lib.getResult, "PQgetResult");
        if (!found) {
            throw QuarnelError(errnum::DatabaseError, kSource,
                               fmt::format("The PostgreSQL client library cannot be loaded ({}): install libpq5", library.why()));
        }
        return lib;
    }();
    return loaded;
}

struct KeyMap {
    const char* libpq;
    std::array<const char*, 3> odbc;  // psqlODBC's spellings, compared without regard to case
};
// The order here is the order of the pairs libpqParameters returns; unused ODBC spelling slots are
// nullptr.
const KeyMap kKeys[] = {
    {"host", {"Servername", "Server", nullptr}},
    {"port", {"Port", nullptr, nullptr}},
    {"dbname", {"Database", nullptr, nullptr}},
    {"user", {"Username", "UID", "User"}},
    {"password", {"Password", "PWD", nullptr}},
    {"sslmode", {"SSLmode", nullptr, nullptr}},
};

// Reads one key of a data source section from odbc.ini; the empty default makes a missing key come
// back as "".
std::string dsnValue(const std::string& dsn, const char* key) {
    char buffer[1024] = {};
    const int n = SQLGetPrivateProfileString(dsn.c_str(), key, "", buffer, sizeof buffer, "odbc.ini");
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

// A null conn means connectdbParams returned nothing, reported as out of memory. Trailing newlines
// and spaces are trimmed so the message reads on one line after the colon.
[[noreturn]] void fail(pg_conn* conn, const std::string& what) {
    std::string message = conn ? libpq().errorMessage(conn) : "out of memory";
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
    throw QuarnelError(errnum::DatabaseError, kSource, fmt::format("{}: {}", what, message));
}

// Appends the shortest text of an integer or double, e.g. 42 gives "42"; if to_chars fails, end is
// replaced by buffer and nothing is appended.
void appendNumber(std::string& out, auto value) {
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, ec == std::errc() ? end : buffer);
}

}  // namespace

// For each keyword, every ODBC spelling is tried in the connection string first and only then in
// the DSN's odbc.ini section, so a key written inline wins. Keywords with no value are left out
// for libpq to default. Example: "DSN=pg;UID=sa" with Servername=db1 in that section yields
// host=db1 and user=sa.
std::vector<std::pair<std::string, std::string>> libpqParameters(const std::string& odbcConnection) {
    const std::string text = db::odbcConnectionString(odbcConnection);
    const std::string dsn = connectionStringValue(text, "DSN");
    std::vector<std::pair<std::string, std::string>> out;
    for (const KeyMap& k : kKeys) {
        std::string value;
        for (const char* key : k.odbc) {
            if (key && value.empty()) value = connectionStringValue(text, key);
        }
        for (const char* key : k.odbc) {
            if (key && value.empty() && !dsn.empty()) value = dsnValue(dsn, key);
        }
        if (!value.empty()) out.emplace_back(k.libpq, value);
    }
    return out;
}

// Each escape becomes two characters: a tab in the value becomes a backslash followed by t. Every
// other byte is copied unchanged; NULL is written by the caller.
void appendCopyText(std::string& out, const char* text, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        switch (const char c = text[i]) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
}

// keys and values point into parameters, which lives through the connect call. Both arrays end in
// nullptr, and the final 0 stops libpq from reading dbname as a connection string.
PgCopySession::PgCopySession(const std::string& odbcConnection) {
    const auto parameters = libpqParameters(odbcConnection);
    std::vector<const char*> keys;
    std::vector<const char*> values;
    for (const auto& [k, v] : parameters) {
        keys.push_back(k.c_str());
        values.push_back(v.c_str());
    }
    keys.push_back("client_encoding");
    values.push_back("UTF8");
    keys.push_back(nullptr);
    values.push_back(nullptr);
    conn_ = libpq().connectdbParams(keys.data(), values.data(), 0);
    // fail always throws; the catch finishes the connection object libpq handed back before
    // rethrowing, and conn_ is already null by then.
    if (!conn_ || libpq().status(conn_) != CONNECTION_OK) {
        pg_conn* failed = conn_;
        conn_ = nullptr;
        try {
            fail(failed, fmt::format("Cannot reach {} for COPY", describeConnectionString(db::odbcConnectionString(odbcConnection))));
        } catch (...) {
            libpq().finish(failed);
            throw;
        }
    }
    // The drops of a reload report each cascade as a notice: not news to the user.
    libpq().setNoticeProcessor(conn_, [](void*, const char*) {}, nullptr);
    // Building the indexes of ten million rows wants more than the default 64 MB.
    run("SET maintenance_work_mem = '512MB'");
}

PgCopySession::~PgCopySession() {
    if (conn_) libpq().finish(conn_);
}

// The result is cleared before fail runs, so the message comes from the connection. Tuple results
// count as success too, so a query that returns rows passes.
void PgCopySession::run(const std::string& sql) {
    PGresult* result = libpq().exec(conn_, sql.c_str());
    const ExecStatusType status = libpq().resultStatus(result);
    libpq().clear(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) fail(conn_, "The server refused a demo statement");
}

// The sequence is: prepare SELECT *, enter COPY IN, stream rows in chunks, end the copy and
// collect its results. SELECT * and a COPY with no column list pair columns by position, so the
// server table needs the same columns in the same order.
long long PgCopySession::copyTable(sqlite3* source, const std::string& table) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(source, ("SELECT * FROM " + table).c_str(), -1, &raw, nullptr) != SQLITE_OK) {
        throw QuarnelError(errnum::DatabaseError, kSource, fmt::format("Cannot read table {}: {}", table, sqlite3_errmsg(source)));
    }
    // Finalizes the statement on every exit, including the throws below.
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> stmt(raw, sqlite3_finalize);
    const int columns = sqlite3_column_count(raw);

    PGresult* start = libpq().exec(conn_, fmt::format("COPY {} FROM STDIN", table).c_str());
    // Only PGRES_COPY_IN means the server is waiting for data.
    const bool copying = libpq().resultStatus(start) == PGRES_COPY_IN;
    libpq().clear(start);
    if (!copying) fail(conn_, fmt::format("Cannot start copying table {}", table));

    std::string chunk;
    chunk.reserve(kCopyChunk + 4096);
    // An empty chunk is not sent; putCopyData returns 1 once the data is queued, and the chunk is
    // emptied either way.
    const auto send = [&] {
        if (!chunk.empty() && libpq().putCopyData(conn_, chunk.data(), static_cast<int>(chunk.size())) != 1) {
            fail(conn_, fmt::format("Copying table {} failed", table));
        }
        chunk.clear();
    };
    long long rows = 0;
    for (;;) {
        const int rc = sqlite3_step(raw);
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) {
            // Ends the server's copy with an error message before throwing, so the connection does
            // not stay in copy mode.
            libpq().putCopyEnd(conn_, "source read failed");
            throw QuarnelError(errnum::DatabaseError, kSource, fmt::format("Cannot read table {}: {}", table, sqlite3_errmsg(source)));
        }
        for (int c = 0; c < columns; ++c) {
            if (c) chunk += '\t';
            switch (sqlite3_column_type(raw, c)) {
            // \N marks NULL; integers and floats go as digits, and any other type, blobs included,
            // goes as escaped text bytes.
            case SQLITE_NULL: chunk += "\\N"; break;
            case SQLITE_INTEGER: appendNumber(chunk, static_cast<long long>(sqlite3_column_int64(raw, c))); break;
            case SQLITE_FLOAT: appendNumber(chunk, sqlite3_column_double(raw, c)); break;
            default:
                appendCopyText(chunk, reinterpret_cast<const char*>(sqlite3_column_text(raw, c)),
                               static_cast<std::size_t>(sqlite3_column_bytes(raw, c)));
            }
        }
        chunk += '\n';
        ++rows;
        // Sends once the chunk reaches 1 MB; the extra 4096 bytes reserved leave room for the row
        // that crosses the mark.
        if (chunk.size() >= kCopyChunk) send();
    }
    send();
    // A null error message ends the copy normally.
    if (libpq().putCopyEnd(conn_, nullptr) != 1) fail(conn_, fmt::format("Copying table {} failed", table));
    bool ok = true;
    // Reads results until libpq returns null, so all are cleared; one that is not COMMAND_OK marks
    // the copy failed.
    while (PGresult* result = libpq().getResult(conn_)) {
        ok = ok && libpq().resultStatus(result) == PGRES_COMMAND_OK;
        libpq().clear(result);
    }
    if (!ok) fail(conn_, fmt::format("Copying table {} failed", table));
    // The count is of rows read from SQLite, not of rows the server reports.
    return rows;
}

}  // namespace quarnel::demo
