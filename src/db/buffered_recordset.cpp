/*
 * Implements the row handling every backend shares. A keyset reads all its rows into rows_ and
 * then moves an index through them. A forward-only read holds one row in row_ and asks the backend
 * for the next one on each move. Every accessor first checks that the recordset is still open.
 */
#include "db/buffered_recordset.h"

#include "common/text.h"
#include "db/db_errors.h"

namespace quarnel::db {

void BufferedRecordset::readFirstRows(std::vector<std::string> columnNames) {
    names_ = std::move(columnNames);
    if (keyset_) {
        std::vector<Value> row;
        while (readRow(row)) rows_.push_back(std::move(row));
        finish();
        // An empty result starts at end of file, so field() fails at once with 3021.
        eof_ = rows_.empty();
    } else {
        readNext();
    }
}

void BufferedRecordset::readNext() {
    eof_ = !readRow(row_);
    if (eof_) finish();
}

bool BufferedRecordset::eof() const {
    requireOpen();
    return eof_;
}

void BufferedRecordset::moveNext() {
    requireOpen();
    if (eof_) throw noCurrentRecord();
    if (keyset_) {
        // Past the last row eof_ turns true while pos_ stays one beyond the end; current() checks
        // eof_ first, so that index is never read.
        eof_ = ++pos_ >= rows_.size();
    } else {
        readNext();
    }
}

int BufferedRecordset::fieldCount() const {
    requireOpen();
    return static_cast<int>(names_.size());
}

std::string BufferedRecordset::fieldName(int index) const {
    requireOpen();
    return names_.at(checkedIndex(index));
}

const Value& BufferedRecordset::field(int index) const { return current(checkedIndex(index)); }

const Value& BufferedRecordset::field(std::string_view name) const {
    requireOpen();
    for (std::size_t i = 0; i < names_.size(); ++i) {
        if (equalsIgnoringCase(names_[i], name)) return current(i);
    }
    throw itemNotFound(name);
}

long BufferedRecordset::recordCount() const {
    requireOpen();
    // A forward-only read cannot know its count without reading ahead, so it reports -1.
    return keyset_ ? static_cast<long>(rows_.size()) : -1;
}

void BufferedRecordset::close() {
    finish();
    rows_.clear();
    row_.clear();
    // After close, every accessor except isOpen throws error 3704.
    open_ = false;
}

void BufferedRecordset::requireOpen() const {
    if (!open_) throw objectClosed("Recordset");
}

std::size_t BufferedRecordset::checkedIndex(int index) const {
    requireOpen();
    if (index < 0 || static_cast<std::size_t>(index) >= names_.size()) throw itemNotFound(std::to_string(index));
    return static_cast<std::size_t>(index);
}

const Value& BufferedRecordset::current(std::size_t column) const {
    if (eof_) throw noCurrentRecord();
    return (keyset_ ? rows_[pos_] : row_)[column];
}

}  // namespace quarnel::db
