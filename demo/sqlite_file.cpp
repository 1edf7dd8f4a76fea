/*
 * Wraps the SQLite C API for the demo file. SqliteFile opens the connection and installs the text
 * rules; SqliteStatement prepares, binds, steps and reads one statement on that connection. A
 * failing call ends in a QuarnelError carrying SQLite's code, the file's name and, when a
 * connection exists, its message. A statement keeps only the raw connection pointer, so it must be
 * destroyed before the SqliteFile that made it.
 */
#include "demo/sqlite_file.h"

#include <sqlite3.h>

#include "common/error.h"
#include "db/sqlite_text_rules.h"

namespace quarnel::demo {
namespace {

constexpr const char* kSource = "quarnel demo database";

// Prefers the connection's own message; without a connection only the generic text for the code is
// available.
[[noreturn]] void raise(sqlite3* db, int code, const std::string& fileName) {
    std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    throw QuarnelError(code, kSource, fileName + ": " + message);
}

}  // namespace

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql, const std::string& fileName)
    : db_(db), fileName_(fileName) {
    // The length is passed explicitly, so sql need not be null-terminated.
    const int rc = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
    if (rc != SQLITE_OK) fail(rc);
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(stmt_); }

void SqliteStatement::fail(int code) const { raise(db_, code, fileName_); }

void SqliteStatement::bindNull(int index) {
    if (const int rc = sqlite3_bind_null(stmt_, index); rc != SQLITE_OK) fail(rc);
}

void SqliteStatement::bindInteger(int index, long long value) {
    if (const int rc = sqlite3_bind_int64(stmt_, index, value); rc != SQLITE_OK) fail(rc);
}

void SqliteStatement::bindReal(int index, double value) {
    if (const int rc = sqlite3_bind_double(stmt_, index, value); rc != SQLITE_OK) fail(rc);
}

void SqliteStatement::bindText(int index, std::string_view value) {
    // With SQLITE_STATIC SQLite keeps the pointer, not a copy, which is why bound text must
    // outlive the step.
    const int rc = sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    if (rc != SQLITE_OK) fail(rc);
}

// Resets on both paths, so the statement can be bound and run again by the next insert; on failure
// the reset comes before the throw.
void SqliteStatement::runOnce() {
    const int rc = sqlite3_step(stmt_);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        sqlite3_reset(stmt_);
        fail(rc);
    }
    sqlite3_reset(stmt_);
}

bool SqliteStatement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // fail never returns, so no value is needed after it.
    fail(rc);
}

long long SqliteStatement::integer(int column) const { return sqlite3_column_int64(stmt_, column); }
double SqliteStatement::real(int column) const { return sqlite3_column_double(stmt_, column); }

std::string SqliteStatement::text(int column) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    // The byte count is read after sqlite3_column_text, so it is the length of the text returned;
    // a null cell gives an empty string.
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
}

bool SqliteStatement::isNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
int SqliteStatement::columnCount() const { return sqlite3_column_count(stmt_); }
std::string SqliteStatement::columnName(int column) const { return sqlite3_column_name(stmt_, column); }
void SqliteStatement::reset() { sqlite3_reset(stmt_); }

SqliteFile::SqliteFile(const std::string& path, Mode mode) : path_(path) {
    // ReadOnly never creates a missing file; Create opens read-write and creates the file when it
    // is absent.
    const int flags = mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    const int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        // sqlite3_open_v2 can return a handle even on failure. It is closed here, because the
        // destructor does not run when the constructor throws.
        std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        sqlite3_close(db_);
        db_ = nullptr;
        throw QuarnelError(rc, kSource, path + ": " + message);
    }
    // Indexes in a text's own order (NOCASE) are built in the order quarnel's
    // connections compare by, so that they serve its sorts and lookups.
    if (const int trc = db::registerTextRules(db_); trc != SQLITE_OK) {
        std::string message = sqlite3_errmsg(db_);
        sqlite3_close(db_);
        db_ = nullptr;
        throw QuarnelError(trc, kSource, path + ": " + message);
    }
}

SqliteFile::~SqliteFile() { sqlite3_close(db_); }

void SqliteFile::exec(const std::string& sql) {
    char* error = nullptr;
    const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        // The message from sqlite3_exec is copied into the exception text and then freed with
        // sqlite3_free.
        std::string message = error ? error : sqlite3_errstr(rc);
        sqlite3_free(error);
        throw QuarnelError(rc, kSource, path_ + ": " + message);
    }
}

std::optional<long long> SqliteFile::scalar(std::string_view sql) {
    SqliteStatement statement = prepare(sql);
    // A query with no row gives nullopt; a null first column reads as 0.
    if (!statement.step()) return std::nullopt;
    return statement.integer(0);
}

}  // namespace quarnel::demo
