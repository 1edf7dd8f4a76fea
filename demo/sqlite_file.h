#pragma once
// A thin owner of an SQLite database file and its prepared statements, for the
// demo generator and its summary. Failures become QuarnelError with the
// driver's code and message and the file's name.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

struct sqlite3;
struct sqlite3_stmt;

namespace quarnel::demo {

class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, std::string_view sql, const std::string& fileName);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Binds the values to ?1, ?2, ... in order, runs the statement once and
    // resets it. Text is bound without copying: it must outlive the call. A
    // null const char* and an empty optional bind SQL null.
    template <class... Args>
    void insert(const Args&... values) {
        int index = 1;
        (bind(index++, values), ...);
        runOnce();
    }

    // Row by row reading: step() is true while a row is current.
    bool step();
    long long integer(int column) const;
    double real(int column) const;
    std::string text(int column) const;  // null reads as ""
    bool isNull(int column) const;
    int columnCount() const;
    std::string columnName(int column) const;
    void reset();

private:
    template <class T>
    void bind(int index, const T& value) {
        if constexpr (std::is_same_v<T, std::nullptr_t>) {
            bindNull(index);
        } else if constexpr (std::is_same_v<T, bool>) {
            bindInteger(index, value ? 1 : 0);
        } else if constexpr (std::is_integral_v<T>) {
            bindInteger(index, static_cast<long long>(value));
        } else if constexpr (std::is_floating_point_v<T>) {
            bindReal(index, static_cast<double>(value));
        } else if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, char*>) {
            if (value) {
                bindText(index, std::string_view(value));
            } else {
                bindNull(index);  // a null C string is a null value
            }
        } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            bindText(index, std::string_view(value));
        } else {
            if (value) {
                bind(index, *value);
            } else {
                bindNull(index);
            }
        }
    }
    void bindNull(int index);
    void bindInteger(int index, long long value);
    void bindReal(int index, double value);
    void bindText(int index, std::string_view value);
    void runOnce();
    [[noreturn]] void fail(int code) const;

    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    std::string fileName_;
};

class SqliteFile {
public:
    enum class Mode { ReadOnly, Create };
    SqliteFile(const std::string& path, Mode mode);
    ~SqliteFile();
    SqliteFile(const SqliteFile&) = delete;
    SqliteFile& operator=(const SqliteFile&) = delete;

    // Runs one or more statements separated by ";".
    void exec(const std::string& sql);
    SqliteStatement prepare(std::string_view sql) { return SqliteStatement(db_, sql, path_); }
    // First column of the first row as an integer, or nullopt without a row.
    std::optional<long long> scalar(std::string_view sql);
    const std::string& path() const { return path_; }
    sqlite3* handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
    std::string path_;
};

}  // namespace quarnel::demo
