#pragma once
// Connection and recordset: exactly what the windows use of the platform's
// database access. A Connection is shared by reference (the host hands one
// over; adocon yields one), so it is held in a shared_ptr.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "db/value.h"

namespace quarnel::db {

enum class CursorType {
    ForwardOnly,  // read-only, forward-only; recordCount() is -1
    Keyset        // keyset (optimistic); recordCount() is the row count
};

class Recordset {
public:
    virtual ~Recordset() = default;

    virtual bool eof() const = 0;
    virtual void moveNext() = 0;  // past the end: error 3021
    // Moves up to count rows on, stopping at the end. A recordset that holds
    // its rows can jump; the others step.
    virtual void skip(long count) {
        for (; count > 0 && !eof(); --count) moveNext();
    }
    virtual int fieldCount() const = 0;
    virtual std::string fieldName(int index) const = 0;
    // Current row; at end of file: error 3021. Out-of-range index or unknown
    // name: error 3265. Names are compared without regard to case.
    virtual const Value& field(int index) const = 0;
    virtual const Value& field(std::string_view name) const = 0;
    virtual long recordCount() const = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
};

// A database backend for one resolved location.
class Backend {
public:
    virtual ~Backend() = default;
    // Runs a statement written in the suite's SQL dialect (the backend
    // translates it to its own), with params bound in order to its "?"
    // placeholders: a bound value is never read as SQL. Errors: QuarnelError
    // with the driver's code.
    virtual std::unique_ptr<Recordset> open(const std::string& sql, CursorType cursor,
                                            const std::vector<Value>& params) = 0;
    virtual std::string describe() const = 0;  // for messages; never holds a password
    // A call that ends, at once, whatever statement this backend is running
    // at that moment (it then fails with the backend's own error). Safe from
    // any thread, and still safe after the backend is gone (it does nothing).
    virtual std::function<void()> interrupter() const = 0;
};

class Connection {
public:
    Connection() = default;  // unopened, as adocon yields when never assigned
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Resolves the connection string through the settings' data source map and
    // opens the backend. Fails with a clear message naming the data source (never
    // the password) when it cannot be resolved or opened.
    void open(const std::string& connectionString);
    // Opens an SQLite database file directly (tests, the demo host).
    void openSqlite(const std::string& path);
    // Opens a backend location as the data source map holds them
    // ("odbc:DSN=...", "sqlite:/path", a path), bypassing the map.
    void openLocation(const std::string& location);
    void close();
    bool isOpen() const { return backend_ != nullptr; }
    const std::string& connectionString() const { return connectionString_; }

    // Runs a statement; on an unopened connection: error 3704.
    std::unique_ptr<Recordset> execute(const std::string& sql, CursorType cursor = CursorType::ForwardOnly);
    // Runs a statement with values bound to its "?" placeholders, in order;
    // the number of values must match the placeholders.
    std::unique_ptr<Recordset> execute(const std::string& sql, CursorType cursor, const std::vector<Value>& params);

    // A call that opens another connection to the database this one is open
    // on, the way this one was opened (a data source through the settings, a
    // file, a location). Any thread may call it, also after this connection
    // is gone; on an unopened connection it fails when called (error 3704).
    std::function<std::shared_ptr<Connection>()> anotherConnection() const;

    Backend* backend() const { return backend_.get(); }
    // The backend's interrupter; one that does nothing when unopened.
    std::function<void()> interrupter() const;

private:
    enum class OpenedBy { Nothing, DataSource, SqliteFile, Location };

    std::unique_ptr<Backend> backend_;
    std::string connectionString_;
    OpenedBy openedBy_ = OpenedBy::Nothing;
};

using ConnectionPtr = std::shared_ptr<Connection>;

// Creates the backend for a location string from the data source map:
// "sqlite:/path", "sqlite:///path" or a plain path (SQLite); "odbc:NAME" (a DSN
// in odbc.ini) or "odbc:Driver=...;..." (a whole connection string) for ODBC.
std::unique_ptr<Backend> openBackend(const std::string& location);

// Extracts the value of one key from an ODBC-style connection string
// ("DSN=admindsnv2;UID=...;PWD=..."), keys compared without regard to case.
std::string connectionStringValue(const std::string& connectionString, std::string_view key);

}  // namespace quarnel::db
