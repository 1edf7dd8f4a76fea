#pragma once
// Where a report's rows come from: a data set that can be run again from its
// first row, and a cursor that reads rows by number, forward, so that a page
// is printed from just its own rows.
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "db/connection.h"
#include "engine/rows/report_model.h"
#include "engine/definitions/sql_fragment.h"

namespace quarnel::engine {

class RowSource {
public:
    virtual ~RowSource() = default;
    // Runs the data set; the recordset stands on its first row.
    virtual std::unique_ptr<db::Recordset> open() const = 0;

    // Something the user should know about this run's output that does not
    // stop it (a text repaired, a cell cut): recorded in the error log the
    // first time it is said for this data set, and kept for notes().
    void noteOnce(const std::string& note) const;
    std::vector<std::string> notes() const;

private:
    mutable std::mutex notesMutex_;
    mutable std::vector<std::string> notes_;
};

// The data set statement with its bound values, run on the engine's connection.
class QueryRowSource final : public RowSource {
public:
    QueryRowSource(db::ConnectionPtr connection, SqlFragment query)
        : connection_(std::move(connection)), query_(std::move(query)) {}
    std::unique_ptr<db::Recordset> open() const override;
    // The same, keeping the connection alive for as long as the recordset.
    std::unique_ptr<db::Recordset> openHolding() const;
    const SqlFragment& query() const { return query_; }

private:
    db::ConnectionPtr connection_;
    SqlFragment query_;
};

std::vector<std::string> columnNamesOf(const db::Recordset& rs);

class KeptRows;

class RowCursor {
public:
    // slots: the columns to copy into a Row (the others stay null).
    RowCursor(const RowSource& source, std::vector<int> slots) : source_(source), slots_(std::move(slots)) {}

    // Reads row n (0 upward); false past the last row. An earlier row than
    // the one the cursor stands on runs the data set again.
    bool read(long n, Row& out);

    // Starts from a data set run already (standing on its first row).
    void adopt(std::unique_ptr<db::Recordset> rs) {
        rs_ = std::move(rs);
        at_ = 0;
    }
    // Copies other columns from the next row read on.
    void setSlots(std::vector<int> slots) { slots_ = std::move(slots); }
    // Hands every row read, in order from the first, to kept.
    void keepInto(KeptRows* kept) { kept_ = kept; }

private:
    const RowSource& source_;
    std::vector<int> slots_;
    std::unique_ptr<db::Recordset> rs_;
    long at_ = 0;
    KeptRows* kept_ = nullptr;
    long keptCount_ = 0;
};

}  // namespace quarnel::engine
