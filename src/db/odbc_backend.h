#pragma once
// The server backend: an ODBC data source through unixODBC, a DSN named in
// odbc.ini or a whole "Driver=...;..." connection string. The driver's DBMS
// name picks the dialect statements are translated to (sqlite_dialect.h).
// Forward-only recordsets stream in blocks of rows; keyset ones read every
// row, so they know their count.
#include <memory>
#include <string>
#include <vector>

#include "db/connection.h"
#include "db/sqlite_dialect.h"

namespace quarnel::db {

struct OdbcHandles;

class OdbcBackend final : public Backend {
public:
    // connection: a DSN name, or a connection string (it holds a '='). A
    // read-only backend asks the driver for a read-only connection where the
    // driver offers one. Failures name the data source, never a password.
    OdbcBackend(std::string connection, bool readOnly = true);
    ~OdbcBackend() override;

    std::unique_ptr<Recordset> open(const std::string& sql, CursorType cursor,
                                    const std::vector<Value>& params) override;
    std::string describe() const override;
    // Cancels (SQLCancel) every statement of this connection still alive.
    std::function<void()> interrupter() const override;

    // Runs one statement as written (no translation), with params bound to
    // its "?" markers, reading no rows: schema and data loading.
    void run(const std::string& sql, const std::vector<Value>& params = {});

    // Manual transactions for loading: begin() turns autocommit off until
    // commit() or rollback() ends the transaction.
    void begin();
    void commit();
    void rollback();

    const std::string& dbmsName() const { return dbmsName_; }
    Dialect dialect() const { return dialect_; }

private:
    std::string connection_;
    std::string dbmsName_;
    Dialect dialect_ = Dialect::SqlServer;
    // Shared with the recordsets, so one that outlives the backend still reads.
    std::shared_ptr<OdbcHandles> handles_;
};

// The connection string for a data source text: a DSN name becomes "DSN=name".
std::string odbcConnectionString(const std::string& connection);

}  // namespace quarnel::db
