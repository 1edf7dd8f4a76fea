#pragma once
// The embedded backend: an SQLite database file opened read-only through the
// sqlite3 C API. Statements arrive in the suite's dialect and are translated
// (sqlite_dialect.h) before they run.
#include <memory>
#include <string>

#include "db/connection.h"

struct sqlite3;

namespace quarnel::db {

class SqliteBackend final : public Backend {
public:
    // Opens the file read-only; a missing file, or one that is no database,
    // fails with an error naming the file (nothing is ever created).
    explicit SqliteBackend(std::string path);

    std::unique_ptr<Recordset> open(const std::string& sql, CursorType cursor,
                                    const std::vector<Value>& params) override;
    std::string describe() const override;
    std::function<void()> interrupter() const override;

    const std::string& path() const { return path_; }

private:
    std::string path_;
    // Shared with the recordsets, so one that outlives the connection still
    // reads from an open database (the handle closes with the last of them).
    std::shared_ptr<sqlite3> db_;
};

}  // namespace quarnel::db
