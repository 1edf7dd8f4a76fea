#pragma once
// Rows held in memory as a report's data set, for layout and export tests
// that need no database. A source can be told to fail part-way through a
// run, as a database that breaks off in the middle would.
#include <string>
#include <vector>

#include "common/error.h"
#include "engine/rows/row_source.h"

namespace quarnel::engine::testing {

class MemoryRecordset final : public db::Recordset {
public:
    MemoryRecordset(const std::vector<std::string>& names, const std::vector<Row>& rows, long failAt,
                    std::string failure = "the connection broke off")
        : names_(names), rows_(rows), failAt_(failAt), failure_(std::move(failure)) {}

    bool eof() const override { return pos_ >= rows_.size(); }
    void moveNext() override {
        ++pos_;
        if (failAt_ >= 0 && static_cast<long>(pos_) >= failAt_) {
            throw QuarnelError(errnum::DatabaseError, "test database", failure_);
        }
    }
    int fieldCount() const override { return static_cast<int>(names_.size()); }
    std::string fieldName(int index) const override { return names_.at(index); }
    const db::Value& field(int index) const override { return rows_.at(pos_).at(index); }
    const db::Value& field(std::string_view name) const override {
        for (std::size_t i = 0; i < names_.size(); ++i) {
            if (names_[i] == name) return field(static_cast<int>(i));
        }
        throw QuarnelError(errnum::ItemNotFound, "test database", "no such field");
    }
    long recordCount() const override { return -1; }
    void close() override {}
    bool isOpen() const override { return true; }

private:
    const std::vector<std::string>& names_;
    const std::vector<Row>& rows_;
    long failAt_;
    std::string failure_;
    std::size_t pos_ = 0;
};

class MemoryRowSource final : public RowSource {
public:
    MemoryRowSource(std::vector<std::string> names, std::vector<Row> rows) : names_(std::move(names)), rows_(std::move(rows)) {}

    std::unique_ptr<db::Recordset> open() const override {
        ++opens;
        const bool fails = failFromOpen >= 0 && opens > failFromOpen && (failingOpens < 0 || opens <= failFromOpen + failingOpens);
        return std::make_unique<MemoryRecordset>(names_, rows_, fails ? failAtRow : -1, failure);
    }

    mutable int opens = 0;
    // Runs after the first failFromOpen ones break off on reaching row
    // failAtRow with the error failure: failingOpens of them, or all.
    int failFromOpen = -1;
    int failingOpens = -1;
    long failAtRow = -1;
    std::string failure = "the connection broke off";

private:
    std::vector<std::string> names_;
    std::vector<Row> rows_;
};

}  // namespace quarnel::engine::testing
