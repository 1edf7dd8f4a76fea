/*
 * Loads a generated SQLite demo database into a PostgreSQL server. openTarget checks the dialect
 * and looks for an earlier demo world (the demo_info table). It makes sure citext is present, then
 * prefers a PgCopySession and falls back to the ODBC backend when that session cannot be opened.
 * LoadTarget hides which of the two carries each statement. loadDemoIntoServer then works in one
 * transaction: it drops the views named in the views script and the file's tables, creates the
 * tables from DDL rewritten by serverSchemaDdl, copies every table, and creates indexes and views.
 * ANALYZE runs per table after the commit.
 */
#include "demo/server_load.h"

#include <sqlite3.h>

#include <fmt/format.h>

#include "common/error.h"
#include "db/odbc_backend.h"
#include "db/sql_tokenizer.h"
#include "demo/pg_copy.h"
#include "demo/schema_files.h"
#include "demo/sqlite_file.h"

namespace quarnel::demo {

namespace {

// Source name attached to every QuarnelError raised in this file.
constexpr const char* kSource = "quarnel.demo";
// Bound values per insert statement: PostgreSQL takes up to 65535.
constexpr std::size_t kValuesPerInsert = 30000;

using Kind = db::SqlToken::Kind;

// Lists user tables in creation (rowid) order, skipping SQLite's internal sqlite_ tables; the
// ESCAPE keeps the underscore literal, since an unescaped _ in LIKE matches any character. This
// order is the one the tables are dropped and copied in.
std::vector<std::string> tableNames(SqliteFile& file) {
    std::vector<std::string> names;
    auto query = file.prepare("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid");
    while (query.step()) names.push_back(query.text(0));
    return names;
}

// Converts one cell by its storage class: integers keep 64 bits, floats stay doubles, null becomes
// an empty Value, and anything else is read as text. The byte count is taken after
// sqlite3_column_text, so it matches the text returned and embedded zero bytes are kept.
db::Value cellValue(sqlite3_stmt* stmt, int column) {
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER: return db::Value(static_cast<long long>(sqlite3_column_int64(stmt, column)));
    case SQLITE_FLOAT: return db::Value(sqlite3_column_double(stmt, column));
    case SQLITE_NULL: return db::Value();
    default: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        return db::Value(std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))));
    }
    }
}

// Builds a multi-row INSERT with one placeholder per value; for table t with 3 columns and 2 rows
// it gives INSERT INTO t VALUES (?,?,?),(?,?,?).
std::string insertStatement(const std::string& table, int columns, std::size_t rows) {
    std::string row = "(";
    for (int c = 0; c < columns; ++c) row += c ? ",?" : "?";
    row += ")";
    std::string sql = "INSERT INTO " + table + " VALUES ";
    // Each row adds its placeholder group plus one comma, hence row.size() + 1 per row.
    sql.reserve(sql.size() + rows * (row.size() + 1));
    for (std::size_t r = 0; r < rows; ++r) {
        if (r) sql += ',';
        sql += row;
    }
    return sql;
}

// Copies one table in batches of rows, each batch one statement.
long long copyTable(sqlite3* source, db::OdbcBackend& server, const std::string& table) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(source, ("SELECT * FROM " + table).c_str(), -1, &raw, nullptr) != SQLITE_OK) {
        throw QuarnelError(errnum::DatabaseError, kSource, fmt::format("Cannot read table {}: {}", table, sqlite3_errmsg(source)));
    }
    // Finalizes the statement on every exit, including the throws below.
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> stmt(raw, sqlite3_finalize);
    const int columns = sqlite3_column_count(raw);
    // Keeps the bound values per statement at or under kValuesPerInsert: 7 columns give 30000 / 7
    // = 4285 rows, 29995 values. The max keeps at least one row per batch for very wide tables.
    const std::size_t rowsPerBatch = std::max<std::size_t>(1, kValuesPerInsert / static_cast<std::size_t>(columns));
    // Built once and reused for every full batch; only the last, partial batch needs its own text.
    const std::string fullBatch = insertStatement(table, columns, rowsPerBatch);
    std::vector<db::Value> values;
    values.reserve(rowsPerBatch * static_cast<std::size_t>(columns));
    long long copied = 0;
    std::size_t rows = 0;
    // Sends the gathered rows as one statement. copied grows only after run returns, and an empty
    // flush sends nothing, so a table without rows issues no statement.
    const auto flush = [&] {
        if (rows == 0) return;
        server.run(rows == rowsPerBatch ? fullBatch : insertStatement(table, columns, rows), values);
        copied += static_cast<long long>(rows);
        values.clear();
        rows = 0;
    };
    for (;;) {
        const int rc = sqlite3_step(raw);
        if (rc == SQLITE_DONE) break;
        // Any code other than ROW or DONE is a read error, reported with the connection's message.
        if (rc != SQLITE_ROW) {
            throw QuarnelError(errnum::DatabaseError, kSource, fmt::format("Cannot read table {}: {}", table, sqlite3_errmsg(source)));
        }
        for (int c = 0; c < columns; ++c) values.push_back(cellValue(raw, c));
        // A full batch is sent at once, so values never holds more than rowsPerBatch rows.
        if (++rows == rowsPerBatch) flush();
    }
    // Sends the remaining partial batch, if any.
    flush();
    return copied;
}

}  // namespace

// Rewrites the DDL token by token: the four type words are replaced, each COLLATE clause loses its
// keyword, its collation name and the spaces before it, and every other token is copied as is.
// Example: name TEXT COLLATE NOCASE NOT NULL becomes name citext NOT NULL.
std::string serverSchemaDdl(std::string_view sqliteDdl) {
    std::string out;
    // The mapped type names are longer than the SQLite ones (REAL grows to double precision),
    // hence the extra room.
    out.reserve(sqliteDdl.size() + 256);
    const std::vector<db::SqlToken> tokens = db::tokenizeSql(sqliteDdl);
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const db::SqlToken& t = tokens[i];
        if (t.isWord("COLLATE")) {
            // citext already compares as the file's NOCASE does, and BINARY
            // is no collation the server knows: the clause and its name go.
            while (i + 1 < tokens.size() && tokens[i + 1].kind == Kind::Space) ++i;
            if (i + 1 < tokens.size()) ++i;
            while (!out.empty() && out.back() == ' ') out.pop_back();
            continue;
        }
        if (t.isWord("TEXT")) {
            out += "citext";
        } else if (t.isWord("INTEGER")) {
            out += "bigint";
        } else if (t.isWord("DATETIME")) {
            out += "timestamp";
        } else if (t.isWord("REAL")) {
            out += "double precision";
        } else {
            out += t.text;
        }
    }
    return out;
}

// Cuts only at semicolon tokens, so a semicolon inside a literal, being part of that literal's
// token, does not split; comment tokens are dropped. Text after the last semicolon still becomes a
// statement, and whitespace-only pieces are skipped, so ";;" or a trailing ";" adds nothing.
std::vector<std::string> splitStatements(std::string_view script) {
    std::vector<std::string> statements;
    std::string current;
    const auto push = [&] {
        if (current.find_first_not_of(" \t\r\n") != std::string::npos) statements.push_back(current);
        current.clear();
    };
    for (const db::SqlToken& t : db::tokenizeSql(script)) {
        if (t.kind == Kind::Comment) continue;
        if (t.kind == Kind::Other && t.text == ";") {
            push();
        } else {
            current += t.text;
        }
    }
    push();
    return statements;
}

namespace {

// Reads the first column of the first row as an integer; its callers pass count(*) queries, which
// always return one row.
long long countOf(db::OdbcBackend& server, const std::string& sql) {
    return server.open(sql, db::CursorType::ForwardOnly, {})->field(0).toInteger();
}

}  // namespace

// Checks for an installed extension first, so a database that already has citext needs no CREATE
// right. The second query tells a server that lacks the package apart from a role that lacks the
// right.
void ensureCitextExtension(db::OdbcBackend& server) {
    if (countOf(server, "SELECT count(*) FROM pg_extension WHERE extname = 'citext'") > 0) return;
    if (countOf(server, "SELECT count(*) FROM pg_available_extensions WHERE name = 'citext'") == 0) {
        throw QuarnelError(errnum::DatabaseError, kSource,
                           fmt::format("The demo tables need the citext extension, which {} does not have: install the "
                                       "server's contrib package (postgresql-contrib on Debian) and run demo-db again",
                                       server.describe()));
    }
    // A role that owns the database (or holds CREATE on it) may create this
    // trusted extension itself; any other needs a superuser once.
    try {
        // IF NOT EXISTS makes this a no-op if citext is already there when it runs.
        server.run("CREATE EXTENSION IF NOT EXISTS citext");
    } catch (const QuarnelError& e) {
        // The server's own error text is kept in the message, so the reason for the refusal is not
        // lost.
        throw QuarnelError(errnum::DatabaseError, kSource,
                           fmt::format("The demo tables need the citext extension, which this role may not create in {}: "
                                       "a superuser must run \"CREATE EXTENSION citext;\" in that database, then run "
                                       "demo-db again (the server said: {})",
                                       server.describe(), e.description()));
    }
}

namespace {

// Where the statements and rows go: libpq with COPY when the server can be
// reached that way, else bound inserts through the ODBC driver.
class LoadTarget {
public:
    // openTarget always passes exactly one non-null owner; every method dispatches on copy_, so
    // ODBC is used only when there is no copy session.
    LoadTarget(std::unique_ptr<db::OdbcBackend> odbc, std::unique_ptr<PgCopySession> copy)
        : odbc_(std::move(odbc)), copy_(std::move(copy)) {}
    void run(const std::string& sql) { copy_ ? copy_->run(sql) : odbc_->run(sql); }
    // On the copy session transactions are plain SQL, while ODBC uses the backend's own begin,
    // commit and rollback.
    void begin() { copy_ ? copy_->run("BEGIN") : odbc_->begin(); }
    void commit() { copy_ ? copy_->run("COMMIT") : odbc_->commit(); }
    void rollback() { copy_ ? copy_->run("ROLLBACK") : odbc_->rollback(); }
    long long copy(sqlite3* source, const std::string& table) {
        // The copy session copies with its own method, the ODBC path with the batched inserts of
        // copyTable.
        return copy_ ? copy_->copyTable(source, table) : copyTable(source, *odbc_, table);
    }

private:
    std::unique_ptr<db::OdbcBackend> odbc_;
    std::unique_ptr<PgCopySession> copy_;
};

// Checks the server is PostgreSQL and holds no demo world unless replace is
// given, then opens the fastest way in.
LoadTarget openTarget(const std::string& connection, bool replace, const std::function<void(const std::string&)>& say) {
    // Opened writable, since the load creates and fills tables.
    auto server = std::make_unique<db::OdbcBackend>(connection, /*readOnly=*/false);
    if (server->dialect() != db::Dialect::Postgres) {
        throw QuarnelError(errnum::DatabaseError, kSource,
                           fmt::format("The demo world loads into PostgreSQL only; {} is {}", server->describe(),
                                       server->dbmsName().empty() ? "an unknown server" : server->dbmsName()));
    }
    {
        // A demo_info table in the current schema marks an earlier load. The probe lives in its
        // own block, so its cursor is released before the load goes on.
        auto probe = server->open("SELECT count(*) FROM pg_tables WHERE schemaname = current_schema() AND tablename = 'demo_info'",
                                  db::CursorType::ForwardOnly, {});
        if (probe->field(0).toInteger() > 0 && !replace) {
            throw QuarnelError(errnum::DatabaseError, kSource,
                               fmt::format("{} already holds a demo world: give --force to replace it", server->describe()));
        }
    }
    // citext is settled through ODBC before a path is chosen, since the rewritten schema declares
    // citext columns on both paths.
    ensureCitextExtension(*server);
    try {
        // A copy session that cannot be opened is not fatal: the ODBC backend already open is kept
        // instead. On the copy path that backend is destroyed when this returns.
        auto copy = std::make_unique<PgCopySession>(connection);
        return LoadTarget(nullptr, std::move(copy));
    } catch (const QuarnelError& e) {
        say(e.description() + "; loading with inserts through the driver instead");
        return LoadTarget(std::move(server), nullptr);
    }
}

}  // namespace

void loadDemoIntoServer(const std::string& sqlitePath, const std::string& connection, bool replace,
                        const std::function<void(const std::string&)>& progress) {
    // Progress is optional; without it the lines are dropped.
    const auto say = [&](const std::string& line) {
        if (progress) progress(line);
    };
    // The server checks run before the SQLite file is opened, so a refused server never touches
    // the file.
    LoadTarget server = openTarget(connection, replace, say);
    SqliteFile file(sqlitePath, SqliteFile::Mode::ReadOnly);
    const std::vector<std::string> tables = tableNames(file);
    const SchemaFiles& schema = schemaFiles();

    // Everything from the drops to the views is one transaction: a failure anywhere rolls all of
    // it back, leaving the server's earlier tables as they were.
    server.begin();
    try {
        // Views are dropped first. Each view's name is the first non-space token after the word
        // VIEW, so CREATE VIEW v_stock AS ... drops v_stock. CASCADE also removes views that
        // depend on it.
        for (const std::string& view : splitStatements(schema.views)) {
            const auto tokens = db::tokenizeSql(view);
            for (std::size_t i = 0; i + 2 < tokens.size(); ++i) {
                if (tokens[i].isWord("VIEW")) {
                    for (std::size_t k = i + 1; k < tokens.size(); ++k) {
                        if (tokens[k].kind != Kind::Space) {
                            server.run(fmt::format("DROP VIEW IF EXISTS {} CASCADE", tokens[k].text));
                            break;
                        }
                    }
                    break;
                }
            }
        }
        // CASCADE also drops whatever else depends on these tables.
        for (const std::string& table : tables) server.run(fmt::format("DROP TABLE IF EXISTS {} CASCADE", table));
        // Tables are created before the rows; indexes follow only after all rows are in, in the
        // order the schema files give.
        for (const std::string& statement : splitStatements(serverSchemaDdl(schema.tables))) server.run(statement);
        for (const std::string& table : tables) {
            const long long rows = server.copy(file.handle(), table);
            say(fmt::format("{}: {} rows", table, rows));
        }
        for (const std::string& statement : splitStatements(serverSchemaDdl(schema.indexes))) server.run(statement);
        // The views script runs as written, with no type mapping.
        for (const std::string& statement : splitStatements(schema.views)) server.run(statement);
        server.commit();
    } catch (...) {
        // A failing rollback is swallowed, so the original error is the one rethrown.
        try {
            server.rollback();
        } catch (...) {
        }
        throw;
    }
    // Only the loaded tables: a whole-database ANALYZE by a non-superuser
    // warns about every system catalogue it may not touch.
    for (const std::string& table : tables) server.run("ANALYZE " + table);
}

}  // namespace quarnel::demo
