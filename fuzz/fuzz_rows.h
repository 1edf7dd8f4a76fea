/*
 * Serves a fixed list of column names and rows as a row source. open() hands out a Cursor that
 * walks the rows by position; each cursor keeps a reference to its Rows rather than a copy, so the
 * Rows must outlive every cursor opened from it. Several cursors may be open at once, each with
 * its own position.
 */
#pragma once
// Rows held in memory as a report's data set, for the fuzz targets that lay
// out or export a report without a database.
#include <memory>
#include <string>
#include <vector>

#include "common/error.h"
#include "engine/rows/row_source.h"

namespace quarnel::fuzz {

class Rows final : public engine::RowSource {
public:
    Rows(std::vector<std::string> names, std::vector<engine::Row> rows) : names_(std::move(names)), rows_(std::move(rows)) {}

    std::unique_ptr<db::Recordset> open() const override { return std::make_unique<Cursor>(*this); }

private:
    class Cursor final : public db::Recordset {
    public:
        explicit Cursor(const Rows& rows) : rows_(rows) {}
        bool eof() const override { return at_ >= rows_.rows_.size(); }
        void moveNext() override { ++at_; }
        int fieldCount() const override { return static_cast<int>(rows_.names_.size()); }
        std::string fieldName(int index) const override { return rows_.names_.at(static_cast<std::size_t>(index)); }
        // Read past the last row or beyond a short row, at() throws std::out_of_range, not a
        // QuarnelError.
        const db::Value& field(int index) const override { return rows_.rows_.at(at_).at(static_cast<std::size_t>(index)); }
        const db::Value& field(std::string_view name) const override {
            for (std::size_t i = 0; i < rows_.names_.size(); ++i) {
                // Names are compared exactly and the first match wins, so a column listed twice is
                // always read from its first position.
                if (rows_.names_[i] == name) return field(static_cast<int>(i));
            }
            throw QuarnelError(errnum::ItemNotFound, "fuzz rows", "no such field");
        }
        long recordCount() const override { return static_cast<long>(rows_.rows_.size()); }
        void close() override {}
        bool isOpen() const override { return true; }

    private:
        const Rows& rows_;
        std::size_t at_ = 0;
    };

    std::vector<std::string> names_;
    std::vector<engine::Row> rows_;
};

}  // namespace quarnel::fuzz
