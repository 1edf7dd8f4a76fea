#include "db/sqlite_backend.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include <fmt/format.h>

#include "common/error.h"
#include "common/text.h"
#include "db/buffered_recordset.h"
#include "db/db_errors.h"
#include "db/sqlite_dialect.h"
#include "db/sqlite_text_rules.h"

namespace quarnel::db {

namespace {

constexpr const char* kSource = "SQLite";
constexpr long kDiskFull = 61;  // the number a full disk has always had

using StatementPtr = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

[[noreturn]] void sqliteError(sqlite3* db, int code, const std::string& what) {
    const int extended = db ? sqlite3_extended_errcode(db) : code;
    const char* message = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    throw QuarnelError(extended, kSource, fmt::format("{}: {}", what, message));
}

// The folder SQLite puts a statement's temporary files in: the first of these
// that is a folder it may write.
std::string sqliteTempFolder() {
    if (sqlite3_temp_directory) return sqlite3_temp_directory;
    const char* candidates[] = {std::getenv("SQLITE_TMPDIR"), std::getenv("TMPDIR"), "/var/tmp", "/usr/tmp", "/tmp"};
    for (const char* dir : candidates) {
        struct stat info {};
        if (dir && ::stat(dir, &info) == 0 && S_ISDIR(info.st_mode) && ::access(dir, W_OK | X_OK) == 0) return dir;
    }
    return ".";
}

// Columns declared as dates hold ISO text; they come back as dates.
bool isDateDeclaration(const char* declared) {
    if (!declared) return false;
    const std::string t = toUpperAscii(declared);
    return t.find("DATE") != std::string::npos || t == "TIMESTAMP";
}

Value columnValue(sqlite3_stmt* stmt, int i, bool dateColumn) {
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER: return Value(static_cast<long long>(sqlite3_column_int64(stmt, i)));
    case SQLITE_FLOAT: return Value(sqlite3_column_double(stmt, i));
    case SQLITE_NULL: return Value();
    default: {
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
        std::string text(bytes ? bytes : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, i)));
        if (dateColumn) {
            if (auto date = DateTime::parseIso(text)) return Value(*date);
        }
        return Value(std::move(text));
    }
    }
}

class SqliteRecordset final : public BufferedRecordset {
public:
    SqliteRecordset(std::shared_ptr<sqlite3> db, StatementPtr stmt, CursorType cursor, std::string statementText)
        : BufferedRecordset(cursor), db_(std::move(db)), stmt_(std::move(stmt)),
          statementText_(std::move(statementText)) {
        const int n = sqlite3_column_count(stmt_.get());
        std::vector<std::string> names;
        for (int i = 0; i < n; ++i) {
            const char* name = sqlite3_column_name(stmt_.get(), i);
            names.emplace_back(name ? name : "");
            dateColumns_.push_back(isDateDeclaration(sqlite3_column_decltype(stmt_.get(), i)));
        }
        readFirstRows(std::move(names));
    }

    void close() override {
        BufferedRecordset::close();
        db_.reset();
    }

private:
    bool readRow(std::vector<Value>& row) override {
        const int rc = sqlite3_step(stmt_.get());
        if (rc == SQLITE_DONE) return false;
        if (rc != SQLITE_ROW) {
            // The message is made only for a failure: a row costs less than its text.
            const std::string what = fmt::format("Reading the rows of \"{}\" failed", statementForMessage(statementText_));
            // A read writes only to its temporary files (a large sort): "database
            // or disk is full" would send the user to the wrong disk.
            if ((rc & 0xFF) == SQLITE_FULL && sqlite3_stmt_readonly(stmt_.get())) {
                throw QuarnelError(kDiskFull, kSource, fmt::format("{}: the temporary folder '{}' is full", what, sqliteTempFolder()));
            }
            sqliteError(db_.get(), rc, what);
        }
        row.clear();
        for (std::size_t i = 0; i < dateColumns_.size(); ++i) {
            row.push_back(columnValue(stmt_.get(), static_cast<int>(i), dateColumns_[i]));
        }
        return true;
    }

    // Finalizes the statement as soon as the last row is read, so the
    // database holds no read transaction for a recordset left open.
    void finish() override { stmt_.reset(); }

    std::shared_ptr<sqlite3> db_;
    StatementPtr stmt_;
    std::string statementText_;
    std::vector<bool> dateColumns_;  // by column: declared as a date
};

}  // namespace

SqliteBackend::SqliteBackend(std::string path) : path_(std::move(path)) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path_, ec)) {
        const bool missing = !std::filesystem::exists(path_, ec);
        throw QuarnelError(SQLITE_CANTOPEN, kSource,
                           fmt::format("Cannot open the database file {}: {}", path_,
                                       missing ? "no such file" : "it is not a file"));
    }
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path_.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    db_.reset(raw, sqlite3_close_v2);
    if (rc != SQLITE_OK) sqliteError(raw, rc, fmt::format("Cannot open the database file {}", path_));
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, 5000);
    if (const int trc = registerTextRules(raw); trc != SQLITE_OK) {
        sqliteError(raw, trc, fmt::format("Cannot prepare the text comparison of {}", path_));
    }
    // SQLite reads the file lazily: ask it something now, so a file that is
    // no database fails here with its name rather than at the first query.
    sqlite3_stmt* probe = nullptr;
    int prc = sqlite3_prepare_v2(raw, "select count(*) from sqlite_master", -1, &probe, nullptr);
    if (prc == SQLITE_OK) prc = sqlite3_step(probe);
    sqlite3_finalize(probe);
    if (prc != SQLITE_ROW) sqliteError(raw, prc, fmt::format("Cannot open the database file {}", path_));
}

std::string SqliteBackend::describe() const { return "SQLite database " + path_; }

std::function<void()> SqliteBackend::interrupter() const {
    // sqlite3_interrupt may be called from any thread while the handle is
    // open; the weak reference keeps it open for the call, or skips it.
    return [db = std::weak_ptr<sqlite3>(db_)] {
        if (const auto open = db.lock()) sqlite3_interrupt(open.get());
    };
}

namespace {

// Dates go in as the ISO text the database keeps them in.
int bindValue(sqlite3_stmt* stmt, int index, const Value& value) {
    switch (value.type()) {
    case Value::Type::Null: return sqlite3_bind_null(stmt, index);
    case Value::Type::Integer: return sqlite3_bind_int64(stmt, index, value.toInteger());
    case Value::Type::Double: return sqlite3_bind_double(stmt, index, value.toDouble());
    case Value::Type::Boolean: return sqlite3_bind_int(stmt, index, value.toBoolean() ? 1 : 0);
    case Value::Type::Date: {
        const std::string text = value.toDate().iso();
        return sqlite3_bind_text(stmt, index, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    case Value::Type::Text: {
        const std::string text = value.toText();
        return sqlite3_bind_text(stmt, index, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    }
    return SQLITE_MISUSE;
}

}  // namespace

std::unique_ptr<Recordset> SqliteBackend::open(const std::string& sql, CursorType cursor,
                                               const std::vector<Value>& params) {
    const std::string translated = translateToSqlite(sql);
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(db_.get(), translated.c_str(), static_cast<int>(translated.size()), &raw, &tail);
    StatementPtr stmt(raw, sqlite3_finalize);
    if (rc != SQLITE_OK) {
        sqliteError(db_.get(), rc, fmt::format("The statement \"{}\" was rejected by {}", statementForMessage(sql), describe()));
    }
    if (!stmt) {
        throw QuarnelError(errnum::DatabaseError, kSource, "No statement to run: the command text is empty");
    }
    // One statement per call: whatever follows it is refused, not ignored.
    sqlite3_stmt* extra = nullptr;
    const int tailRc = sqlite3_prepare_v2(db_.get(), tail, -1, &extra, nullptr);
    if (tailRc != SQLITE_OK || extra) {
        sqlite3_finalize(extra);
        throw QuarnelError(errnum::DatabaseError, kSource,
                           fmt::format("The statement \"{}\" holds more than one statement", statementForMessage(sql)));
    }
    const int placeholders = sqlite3_bind_parameter_count(stmt.get());
    if (placeholders != static_cast<int>(params.size())) {
        throw QuarnelError(errnum::DatabaseError, kSource,
                           fmt::format("The statement \"{}\" has {} placeholders but {} values were given", statementForMessage(sql),
                                       placeholders, params.size()));
    }
    for (std::size_t i = 0; i < params.size(); ++i) {
        const int brc = bindValue(stmt.get(), static_cast<int>(i) + 1, params[i]);
        if (brc != SQLITE_OK) sqliteError(db_.get(), brc, fmt::format("Binding value {} of \"{}\" failed", i + 1, statementForMessage(sql)));
    }
    return std::make_unique<SqliteRecordset>(db_, std::move(stmt), cursor, sql);
}

}  // namespace quarnel::db
