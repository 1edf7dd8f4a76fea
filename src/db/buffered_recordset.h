#pragma once
// What the SQLite and ODBC recordsets share: rows read into values, either
// all of them as the recordset opens (a keyset, which then knows its count)
// or one at a time as the reader moves on (forward-only, holding only the
// current row). A backend tells only how it reads its next row and
// what its columns are called; moving through the rows, finding a field and
// the errors for misuse are the same for every backend, and live here.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "db/connection.h"

namespace quarnel::db {

class BufferedRecordset : public Recordset {
public:
    bool eof() const override;
    void moveNext() override;
    int fieldCount() const override;
    std::string fieldName(int index) const override;
    const Value& field(int index) const override;
    const Value& field(std::string_view name) const override;
    long recordCount() const override;
    // Lets go of the statement and the rows; a backend that holds its
    // connection lets go of that too.
    void close() override;
    bool isOpen() const override { return open_; }

protected:
    explicit BufferedRecordset(CursorType cursor) : keyset_(cursor == CursorType::Keyset) {}

    // Reads every row of a keyset, or the first row of a forward-only read.
    // The backend calls it from its constructor once its statement has run
    // and its columns are named (the reading calls back into the backend).
    void readFirstRows(std::vector<std::string> columnNames);

    // The next row into row, in place of what it held; false past the last.
    virtual bool readRow(std::vector<Value>& row) = 0;
    // Frees the statement: after its last row is read, and on close. It may
    // be called more than once.
    virtual void finish() = 0;

private:
    void requireOpen() const;
    std::size_t checkedIndex(int index) const;
    const Value& current(std::size_t column) const;
    // A forward-only read's next row; at the end, the statement goes.
    void readNext();

    bool keyset_;
    std::vector<std::string> names_;
    std::vector<std::vector<Value>> rows_;  // keyset: every row
    std::vector<Value> row_;                // forward-only: the current row
    std::size_t pos_ = 0;                   // keyset: the current row's index
    bool eof_ = true;
    bool open_ = true;
};

}  // namespace quarnel::db
