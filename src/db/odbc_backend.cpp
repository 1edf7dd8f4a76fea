#include "db/odbc_backend.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <optional>

#include <fmt/format.h>

#include "common/error.h"
#include "common/settings.h"
#include "common/text.h"
#include "db/buffered_recordset.h"
#include "db/db_errors.h"
#include "db/folded_sort_keys.h"
#include "db/odbc_text.h"
#include "db/sql_tokenizer.h"

namespace quarnel::db {

namespace {

// The PostgreSQL driver sets the process's locale while it connects and
// disconnects (setlocale), which is not safe while another thread does the
// same: connections of all objects open and close one at a time.
std::mutex& connectTurns() {
    static std::mutex turns;
    return turns;
}

}  // namespace

struct OdbcHandles {
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    bool connected = false;
    // The statements alive on dbc, for a cancel from another thread: a
    // statement leaves the list before its handle is freed.
    std::mutex statementsMutex;
    std::vector<SQLHSTMT> statements;

    OdbcHandles() = default;
    OdbcHandles(const OdbcHandles&) = delete;
    OdbcHandles& operator=(const OdbcHandles&) = delete;
    ~OdbcHandles() {
        const std::lock_guard turn(connectTurns());
        if (connected) SQLDisconnect(dbc);
        if (dbc != SQL_NULL_HDBC) SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        if (env != SQL_NULL_HENV) SQLFreeHandle(SQL_HANDLE_ENV, env);
    }
};

namespace {

constexpr const char* kSource = "ODBC";

// Rows per block of a forward-only read, and the memory one block may take.
constexpr SQLULEN kMaxBlockRows = 500;
constexpr std::size_t kBlockBytes = 4 * 1024 * 1024;
// Widest text bound per row (characters); a driver that reports no size, or a
// larger one, gets this width, and a longer text is an error, not a cut.
constexpr SQLULEN kMaxTextChars = 8190;

bool succeeded(SQLRETURN rc) { return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO; }

// Every diagnostic record of a handle as "[SQLSTATE] text; ...".
std::string diagnostics(SQLSMALLINT type, SQLHANDLE handle) {
    std::string out;
    for (SQLSMALLINT i = 1;; ++i) {
        SQLCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLCHAR text[2048] = {};
        SQLSMALLINT length = 0;
        const SQLRETURN rc = SQLGetDiagRec(type, handle, i, state, &native, text, sizeof text, &length);
        if (!succeeded(rc)) break;
        if (!out.empty()) out += "; ";
        out += fmt::format("[{}] {}", reinterpret_cast<const char*>(state), reinterpret_cast<const char*>(text));
    }
    return out.empty() ? "no further detail from the driver" : out;
}

// The password of a connection string never reaches a message: a driver that
// echoes it back has it cut out.
std::string withoutPassword(std::string text, const std::string& connection) {
    for (const char* key : {"PWD", "Password"}) {
        const std::string secret = connectionStringValue(connection, key);
        if (secret.size() < 2) continue;
        for (std::size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at)) {
            text.replace(at, secret.size(), "***");
        }
    }
    return text;
}

// A statement handle listed with its connection while it lives, so that
// an interrupter can cancel it.
struct StatementHandle {
    SQLHSTMT h = SQL_NULL_HSTMT;
    std::shared_ptr<OdbcHandles> owner;

    explicit StatementHandle(std::shared_ptr<OdbcHandles> handles) : owner(std::move(handles)) {}
    StatementHandle(const StatementHandle&) = delete;
    StatementHandle& operator=(const StatementHandle&) = delete;
    bool allocate() {
        if (!succeeded(SQLAllocHandle(SQL_HANDLE_STMT, owner->dbc, &h))) return false;
        const std::lock_guard lock(owner->statementsMutex);
        owner->statements.push_back(h);
        return true;
    }
    ~StatementHandle() {
        if (h == SQL_NULL_HSTMT) return;
        {
            const std::lock_guard lock(owner->statementsMutex);
            std::erase(owner->statements, h);
        }
        SQLFreeHandle(SQL_HANDLE_STMT, h);
    }
};

// Parameter buffers live until the statement has run.
struct BoundParameters {
    std::vector<SQLBIGINT> integers;
    std::vector<double> doubles;
    std::vector<std::u16string> texts;
    std::vector<SQLLEN> indicators;
};

SQLRETURN bindParameters(SQLHSTMT stmt, const std::vector<Value>& params, BoundParameters& b) {
    const std::size_t n = params.size();
    b.integers.assign(n, 0);
    b.doubles.assign(n, 0);
    b.texts.assign(n, {});
    b.indicators.assign(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        const auto number = static_cast<SQLUSMALLINT>(i + 1);
        const Value& v = params[i];
        SQLRETURN rc = SQL_SUCCESS;
        switch (v.type()) {
        case Value::Type::Null:
            // A typed null: the server knows what it compares with.
            b.indicators[i] = SQL_NULL_DATA;
            rc = SQLBindParameter(stmt, number, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR, 1, 0, nullptr, 0,
                                  &b.indicators[i]);
            break;
        case Value::Type::Integer:
        case Value::Type::Boolean:
            b.integers[i] = v.type() == Value::Type::Boolean ? (v.toBoolean() ? 1 : 0) : v.toInteger();
            rc = SQLBindParameter(stmt, number, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0, &b.integers[i], 0,
                                  &b.indicators[i]);
            break;
        case Value::Type::Double:
            b.doubles[i] = v.toDouble();
            rc = SQLBindParameter(stmt, number, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0, &b.doubles[i], 0,
                                  &b.indicators[i]);
            break;
        case Value::Type::Date:  // dates are kept as ISO text, as on the embedded database
        case Value::Type::Text: {
            b.texts[i] = utf8ToUtf16(v.type() == Value::Type::Date ? v.toDate().iso() : v.toText());
            b.indicators[i] = static_cast<SQLLEN>(b.texts[i].size() * sizeof(char16_t));
            rc = SQLBindParameter(stmt, number, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR,
                                  std::max<SQLULEN>(b.texts[i].size(), 1), 0, b.texts[i].data(),
                                  b.indicators[i], &b.indicators[i]);
            break;
        }
        }
        if (!succeeded(rc)) return rc;
    }
    return SQL_SUCCESS;
}

enum class ColumnKind { Integer, Double, Date, Text };

struct Column {
    std::string name;
    ColumnKind kind = ColumnKind::Text;
    SQLULEN textChars = 0;  // Text: characters bound per row, terminator excluded
    std::vector<char> buffer;
    std::vector<SQLLEN> indicators;
};

// One result column as the driver describes it; nothing when it cannot.
struct ColumnDescription {
    std::string name;
    SQLSMALLINT type = 0;  // the concise SQL type
    SQLULEN size = 0;
};

// The driver's local name of a column's type ("date", "citext", ...);
// nothing when it cannot say.
std::optional<std::string> localTypeName(SQLHSTMT stmt, SQLUSMALLINT number) {
    SQLWCHAR typeName[128] = {};
    SQLSMALLINT typeNameBytes = 0;
    if (!succeeded(SQLColAttributeW(stmt, number, SQL_DESC_LOCAL_TYPE_NAME, typeName, sizeof typeName, &typeNameBytes, nullptr))) {
        return std::nullopt;
    }
    return utf16ToUtf8(std::u16string_view(
        reinterpret_cast<const char16_t*>(typeName),
        std::min<std::size_t>(static_cast<std::size_t>(std::max<SQLSMALLINT>(typeNameBytes, 0)) / sizeof(SQLWCHAR), 127)));
}

// The concise type of a date or time column, which the verbose type
// (SQL_DATETIME) does not tell apart.
SQLSMALLINT conciseDateTimeType(const std::string& typeName) {
    if (typeName == "date") return SQL_TYPE_DATE;
    if (typeName.rfind("time", 0) == 0 && typeName.rfind("timestamp", 0) != 0) return SQL_TYPE_TIME;
    return SQL_TYPE_TIMESTAMP;
}

// Neither the concise type nor the nullability is asked of the driver: for
// either the PostgreSQL driver looks the column's table up in the server's
// catalogue, a statement and a round trip for every table a run reads. The
// verbose type, and for a date or time the type's name, come from the result
// itself.
std::optional<ColumnDescription> describeColumn(SQLHSTMT stmt, SQLUSMALLINT number) {
    SQLWCHAR name[512] = {};
    SQLSMALLINT nameLength = 0;
    SQLLEN type = 0;
    ColumnDescription d;
    if (!succeeded(SQLDescribeColW(stmt, number, name, 512, &nameLength, nullptr, &d.size, nullptr, nullptr)) ||
        !succeeded(SQLColAttributeW(stmt, number, SQL_DESC_TYPE, nullptr, 0, nullptr, &type))) {
        return std::nullopt;
    }
    d.type = static_cast<SQLSMALLINT>(type);
    if (type == SQL_DATETIME) {
        const auto typeName = localTypeName(stmt, number);
        if (!typeName) return std::nullopt;
        d.type = conciseDateTimeType(*typeName);
    }
    d.name = utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(name),
                                             static_cast<std::size_t>(std::clamp<SQLSMALLINT>(nameLength, 0, 511))));
    return d;
}

ColumnKind kindOf(SQLSMALLINT type) {
    switch (type) {
    case SQL_BIT:
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT: return ColumnKind::Integer;
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_NUMERIC:
    case SQL_DECIMAL: return ColumnKind::Double;
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIMESTAMP:
    case SQL_DATE:
    case SQL_TIMESTAMP: return ColumnKind::Date;
    default: return ColumnKind::Text;
    }
}

std::size_t bytesPerRow(const Column& c) {
    switch (c.kind) {
    case ColumnKind::Integer: return sizeof(SQLBIGINT);
    case ColumnKind::Double: return sizeof(double);
    case ColumnKind::Date: return sizeof(SQL_TIMESTAMP_STRUCT);
    case ColumnKind::Text: return (c.textChars + 1) * sizeof(char16_t);
    }
    return 0;
}

class OdbcRecordset final : public BufferedRecordset {
public:
    OdbcRecordset(std::shared_ptr<OdbcHandles> handles, std::unique_ptr<StatementHandle> stmt, CursorType cursor,
                  std::string statementText, std::string describe, bool namesFolded)
        : BufferedRecordset(cursor), handles_(std::move(handles)), stmt_(std::move(stmt)),
          statementText_(std::move(statementText)), describe_(std::move(describe)) {
        bindColumns();
        if (namesFolded) spellNamesAsWritten();
        std::vector<std::string> names;
        for (const Column& c : columns_) names.push_back(c.name);
        readFirstRows(std::move(names));
    }

    void close() override {
        BufferedRecordset::close();
        handles_.reset();
        block_.clear();
    }

private:
    [[noreturn]] void fail(const std::string& what) const {
        throw QuarnelError(errnum::DatabaseError, kSource,
                           fmt::format("{}: {}", what, diagnostics(SQL_HANDLE_STMT, stmt_->h)));
    }

    void bindColumns() {
        SQLSMALLINT count = 0;
        if (!succeeded(SQLNumResultCols(stmt_->h, &count))) fail("Reading the columns of \"" + statementForMessage(statementText_) + "\" failed");
        std::size_t rowBytes = 0;
        columns_.resize(static_cast<std::size_t>(count));
        for (SQLUSMALLINT i = 0; i < static_cast<SQLUSMALLINT>(count); ++i) {
            const auto described = describeColumn(stmt_->h, i + 1);
            if (!described) fail("Reading the columns of \"" + statementForMessage(statementText_) + "\" failed");
            const SQLULEN size = described->size;
            Column& c = columns_[i];
            c.name = described->name;
            c.kind = kindOf(described->type);
            c.textChars = size == 0 || size > kMaxTextChars ? kMaxTextChars : std::max<SQLULEN>(size, 40);
            rowBytes += bytesPerRow(c);
        }
        blockRows_ = std::clamp<SQLULEN>(kBlockBytes / std::max<std::size_t>(rowBytes, 1), 1, kMaxBlockRows);
        SQLSetStmtAttr(stmt_->h, SQL_ATTR_ROW_BIND_TYPE, reinterpret_cast<SQLPOINTER>(SQL_BIND_BY_COLUMN), 0);
        if (!succeeded(SQLSetStmtAttr(stmt_->h, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(blockRows_), 0))) {
            blockRows_ = 1;  // a driver without row arrays reads a row per call
        }
        SQLSetStmtAttr(stmt_->h, SQL_ATTR_ROWS_FETCHED_PTR, &fetched_, 0);
        for (SQLUSMALLINT i = 0; i < static_cast<SQLUSMALLINT>(count); ++i) {
            Column& c = columns_[i];
            const std::size_t width = bytesPerRow(c);
            c.buffer.assign(width * blockRows_, 0);
            c.indicators.assign(blockRows_, 0);
            const SQLSMALLINT cType = c.kind == ColumnKind::Integer ? SQL_C_SBIGINT
                                      : c.kind == ColumnKind::Double ? SQL_C_DOUBLE
                                      : c.kind == ColumnKind::Date   ? SQL_C_TYPE_TIMESTAMP
                                                                     : SQL_C_WCHAR;
            if (!succeeded(SQLBindCol(stmt_->h, i + 1, cType, c.buffer.data(), static_cast<SQLLEN>(width),
                                      c.indicators.data()))) {
                fail("Binding the columns of \"" + statementText_ + "\" failed");
            }
        }
    }

    // A server that folds unquoted names to lower case hands "arrivalid" back
    // for "ArrivalID": the name takes the spelling the statement gives it, as
    // the suite's server keeps it (a list view shows it as its heading).
    // An alias (a name after AS) is the column's name wherever else the same
    // word occurs (v.shipmentno ... AS ShipmentNo); without one, the first
    // occurrence gives the spelling.
    void spellNamesAsWritten() {
        std::vector<const SqlToken*> words;
        const std::vector<SqlToken> tokens = tokenizeSql(statementText_);
        for (const SqlToken& t : tokens) {
            if (t.kind != SqlToken::Kind::Space && t.kind != SqlToken::Kind::Comment) words.push_back(&t);
        }
        for (Column& c : columns_) {
            // A quoted name keeps its case on the server already.
            if (c.name != toLowerAscii(c.name)) continue;
            const SqlToken* first = nullptr;
            const SqlToken* alias = nullptr;
            for (std::size_t k = 0; k < words.size() && !alias; ++k) {
                const SqlToken& t = *words[k];
                if (t.kind != SqlToken::Kind::Word || !equalsIgnoringCase(t.text, c.name)) continue;
                if (!first) first = &t;
                if (k > 0 && words[k - 1]->isWord("as")) alias = &t;
            }
            if (alias || first) c.name = std::string((alias ? alias : first)->text);
        }
    }

    Value valueAt(const Column& c, std::size_t row) const {
        const SQLLEN indicator = c.indicators[row];
        if (indicator == SQL_NULL_DATA) return Value();
        const char* cell = c.buffer.data() + row * bytesPerRow(c);
        switch (c.kind) {
        case ColumnKind::Integer: {
            SQLBIGINT v;
            std::memcpy(&v, cell, sizeof v);
            return Value(static_cast<long long>(v));
        }
        case ColumnKind::Double: {
            double v;
            std::memcpy(&v, cell, sizeof v);
            return Value(v);
        }
        case ColumnKind::Date: {
            SQL_TIMESTAMP_STRUCT t;
            std::memcpy(&t, cell, sizeof t);
            DateTime d{};
            d.year = t.year;
            d.month = t.month;
            d.day = t.day;
            d.hour = t.hour;
            d.minute = t.minute;
            d.second = t.second;
            return Value(d);
        }
        case ColumnKind::Text: {
            const std::size_t capacity = c.textChars * sizeof(char16_t);
            if (indicator == SQL_NO_TOTAL || static_cast<std::size_t>(indicator) > capacity) {
                throw QuarnelError(errnum::DatabaseError, kSource,
                                   fmt::format("The column {} of \"{}\" holds a text longer than {} characters",
                                               c.name, statementForMessage(statementText_), c.textChars));
            }
            std::u16string text(static_cast<std::size_t>(indicator) / sizeof(char16_t), u'\0');
            std::memcpy(text.data(), cell, text.size() * sizeof(char16_t));
            return Value(utf16ToUtf8(text));
        }
        }
        return Value();
    }

    // Rows come from the driver a block at a time; the reader takes them
    // one by one.
    bool readRow(std::vector<Value>& row) override {
        if (next_ >= block_.size() && !fetchBlock()) return false;
        row = std::move(block_[next_++]);
        return true;
    }

    // Reads the next block of rows into block_; false at the end.
    bool fetchBlock() {
        block_.clear();
        next_ = 0;
        if (!stmt_) return false;
        fetched_ = 0;
        const SQLRETURN rc = SQLFetch(stmt_->h);
        if (rc == SQL_NO_DATA || (succeeded(rc) && fetched_ == 0)) {
            finish();
            return false;
        }
        if (!succeeded(rc)) fail(fmt::format("Reading the rows of \"{}\" from {} failed", statementForMessage(statementText_), describe_));
        block_.resize(fetched_);
        for (SQLULEN r = 0; r < fetched_; ++r) {
            block_[r].reserve(columns_.size());
            for (const Column& c : columns_) block_[r].push_back(valueAt(c, r));
        }
        return true;
    }

    // Frees the statement once the last row is read, closing its cursor.
    void finish() override { stmt_.reset(); }

    std::shared_ptr<OdbcHandles> handles_;
    std::unique_ptr<StatementHandle> stmt_;
    std::string statementText_;
    std::string describe_;
    std::vector<Column> columns_;
    SQLULEN blockRows_ = 1;
    SQLULEN fetched_ = 0;
    std::vector<std::vector<Value>> block_;  // the block read last
    std::size_t next_ = 0;                   // the row of it to hand over next
};

}  // namespace

std::string odbcConnectionString(const std::string& connection) {
    if (connection.find('=') != std::string::npos) return connection;
    return "DSN=" + connection;
}

OdbcBackend::OdbcBackend(std::string connection, bool readOnly)
    : connection_(odbcConnectionString(connection)), handles_(std::make_shared<OdbcHandles>()) {
    OdbcHandles& h = *handles_;
    const auto cannotOpen = [&](SQLSMALLINT type, SQLHANDLE handle) {
        const std::string detail = handle ? diagnostics(type, handle) : "the ODBC driver manager is not available";
        return QuarnelError(errnum::ConnectionFailed, kSource,
                            fmt::format("Cannot connect to {}: {}", describe(), withoutPassword(detail, connection_)));
    };
    std::unique_lock turn(connectTurns());
    if (!succeeded(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &h.env))) throw cannotOpen(0, nullptr);
    SQLSetEnvAttr(h.env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    if (!succeeded(SQLAllocHandle(SQL_HANDLE_DBC, h.env, &h.dbc))) throw cannotOpen(SQL_HANDLE_ENV, h.env);
    SQLSetConnectAttr(h.dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(15), 0);
    if (readOnly) {
        // Only a hint: a driver without read-only connections ignores it.
        SQLSetConnectAttr(h.dbc, SQL_ATTR_ACCESS_MODE, reinterpret_cast<SQLPOINTER>(SQL_MODE_READ_ONLY), 0);
    }
    std::u16string text = utf8ToUtf16(connection_);
    const SQLRETURN rc = SQLDriverConnectW(h.dbc, nullptr, reinterpret_cast<SQLWCHAR*>(text.data()),
                                           static_cast<SQLSMALLINT>(text.size()), nullptr, 0, nullptr,
                                           SQL_DRIVER_NOPROMPT);
    std::fill(text.begin(), text.end(), u'\0');  // the copy that may hold the password
    if (!succeeded(rc)) throw cannotOpen(SQL_HANDLE_DBC, h.dbc);
    h.connected = true;
    turn.unlock();
    SQLCHAR name[256] = {};
    SQLSMALLINT length = 0;
    if (succeeded(SQLGetInfo(h.dbc, SQL_DBMS_NAME, name, sizeof name, &length))) {
        dbmsName_ = reinterpret_cast<const char*>(name);
    }
    dialect_ = dialectForDbmsName(dbmsName_);
}

OdbcBackend::~OdbcBackend() = default;

std::function<void()> OdbcBackend::interrupter() const {
    return [handles = std::weak_ptr<OdbcHandles>(handles_)] {
        const auto h = handles.lock();
        if (!h) return;
        const std::lock_guard lock(h->statementsMutex);
        for (SQLHSTMT s : h->statements) SQLCancel(s);
    };
}

std::string OdbcBackend::describe() const {
    return "ODBC " + describeConnectionString(connection_);
}

namespace {

std::unique_ptr<StatementHandle> prepared(const std::shared_ptr<OdbcHandles>& handles, const std::string& sql,
                                          const std::string& original, const std::string& where,
                                          const std::vector<Value>& params, BoundParameters& bound,
                                          SQLULEN cursorType) {
    const OdbcHandles& h = *handles;
    auto stmt = std::make_unique<StatementHandle>(handles);
    if (!stmt->allocate()) {
        throw QuarnelError(errnum::DatabaseError, kSource,
                           fmt::format("Cannot run \"{}\" on {}: {}", statementForMessage(original), where, diagnostics(SQL_HANDLE_DBC, h.dbc)));
    }
    const auto rejected = [&] {
        return QuarnelError(errnum::DatabaseError, kSource,
                            fmt::format("The statement \"{}\" was rejected by {}: {}", statementForMessage(original), where,
                                        diagnostics(SQL_HANDLE_STMT, stmt->h)));
    };
    SQLSetStmtAttr(stmt->h, SQL_ATTR_CURSOR_TYPE, reinterpret_cast<SQLPOINTER>(cursorType), 0);
    std::u16string text = utf8ToUtf16(sql);
    if (!succeeded(SQLPrepareW(stmt->h, reinterpret_cast<SQLWCHAR*>(text.data()), static_cast<SQLINTEGER>(text.size())))) {
        throw rejected();
    }
    SQLSMALLINT markers = 0;
    if (succeeded(SQLNumParams(stmt->h, &markers)) && markers != static_cast<SQLSMALLINT>(params.size())) {
        throw QuarnelError(errnum::DatabaseError, kSource,
                           fmt::format("The statement \"{}\" has {} placeholders but {} values were given", statementForMessage(original),
                                       markers, params.size()));
    }
    if (!succeeded(bindParameters(stmt->h, params, bound))) throw rejected();
    const SQLRETURN rc = SQLExecute(stmt->h);
    if (!succeeded(rc) && rc != SQL_NO_DATA) throw rejected();
    return stmt;
}

}  // namespace

namespace {

bool isCharacterType(SQLSMALLINT type) {
    return type == SQL_CHAR || type == SQL_VARCHAR || type == SQL_LONGVARCHAR || type == SQL_WCHAR ||
           type == SQL_WVARCHAR || type == SQL_WLONGVARCHAR;
}

// The statement's result columns as the server describes them, without
// running it (the driver prepares it on the server); nothing when the
// server cannot say, and the statement's own run then tells what is wrong.
std::optional<std::vector<DescribedColumn>> describedColumns(const std::shared_ptr<OdbcHandles>& handles,
                                                             const std::string& sql) {
    StatementHandle stmt(handles);
    if (!stmt.allocate()) return std::nullopt;
    std::u16string text = utf8ToUtf16(sql);
    SQLSMALLINT count = 0;
    if (!succeeded(SQLPrepareW(stmt.h, reinterpret_cast<SQLWCHAR*>(text.data()), static_cast<SQLINTEGER>(text.size()))) ||
        !succeeded(SQLNumResultCols(stmt.h, &count))) {
        return std::nullopt;
    }
    std::vector<DescribedColumn> columns(static_cast<std::size_t>(count));
    for (SQLUSMALLINT i = 0; i < static_cast<SQLUSMALLINT>(count); ++i) {
        const auto described = describeColumn(stmt.h, i + 1);
        const auto typeName = localTypeName(stmt.h, i + 1);
        if (!described || !typeName) return std::nullopt;
        DescribedColumn& c = columns[i];
        c.name = described->name;
        const std::string& typeText = *typeName;
        // The PostgreSQL driver knows no name for an extension's type and says "unknown".
        c.foldedText = isCharacterType(described->type) && (typeText == "citext" || typeText == "unknown");
    }
    return columns;
}

// A sort on the server's citext columns, made on their lowered copies (see
// folded_sort_keys.h); the statement as it is when it has no such sort.
std::string sortedOnFoldedKeys(const std::shared_ptr<OdbcHandles>& handles, const std::string& sql) {
    const auto order = finalOrderBy(sql);
    if (!order) return sql;
    const auto columns = describedColumns(handles, sql);
    if (!columns) return sql;
    return sortOnFoldedKeys(sql, *order, *columns).value_or(sql);
}

}  // namespace

std::unique_ptr<Recordset> OdbcBackend::open(const std::string& sql, CursorType cursor,
                                             const std::vector<Value>& params) {
    if (sql.find_first_not_of(" \t\r\n") == std::string::npos) {
        throw QuarnelError(errnum::DatabaseError, kSource, "No statement to run: the command text is empty");
    }
    BoundParameters bound;
    // Both kinds read forward: a keyset recordset reads every row at once.
    std::string translated = translateSuiteSql(sql, dialect_);
    if (dialect_ == Dialect::Postgres) translated = sortedOnFoldedKeys(handles_, typePlaceholders(translated, params));
    auto stmt = prepared(handles_, translated, sql, describe(), params, bound,
                         SQL_CURSOR_FORWARD_ONLY);
    return std::make_unique<OdbcRecordset>(handles_, std::move(stmt), cursor, sql, describe(),
                                           dialect_ == Dialect::Postgres);
}

void OdbcBackend::run(const std::string& sql, const std::vector<Value>& params) {
    BoundParameters bound;
    prepared(handles_, sql, sql, describe(), params, bound,
             SQL_CURSOR_FORWARD_ONLY);
}

void OdbcBackend::begin() {
    if (!succeeded(SQLSetConnectAttr(handles_->dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0))) {
        throw QuarnelError(errnum::DatabaseError, kSource,
                           fmt::format("Cannot start a transaction on {}: {}", describe(), diagnostics(SQL_HANDLE_DBC, handles_->dbc)));
    }
}

namespace {

void endTransaction(OdbcHandles& h, SQLSMALLINT how, const std::string& where) {
    const SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, h.dbc, how);
    SQLSetConnectAttr(h.dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
    if (!succeeded(rc)) {
        throw QuarnelError(errnum::DatabaseError, kSource,
                           fmt::format("Cannot end the transaction on {}: {}", where, diagnostics(SQL_HANDLE_DBC, h.dbc)));
    }
}

}  // namespace

void OdbcBackend::commit() { endTransaction(*handles_, SQL_COMMIT, describe()); }
void OdbcBackend::rollback() { endTransaction(*handles_, SQL_ROLLBACK, describe()); }

}  // namespace quarnel::db
