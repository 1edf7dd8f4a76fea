#pragma once
// The rows of a run kept while they are counted, so that a report is read
// from the database once: the pages, the exports and a jump back are then
// printed from what was kept. The first rows stay in memory, as compact bytes
// (row_codec.h); the rest go to a temporary file (row_spill.h), which the
// system's file cache holds rather than the process. Only when no file can
// be written (or the file grows too large) are the rows past memory read
// again from the database.
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/rows/row_source.h"
#include "engine/rows/row_spill.h"

namespace quarnel::engine {

class KeptRows {
public:
    // At most this many rows, in at most this many bytes, stay in memory:
    // enough that a report of some pages never makes a file, and little
    // beside what a run needs anyway.
    static constexpr std::size_t kDefaultLimit = 50000;
    static constexpr std::size_t kDefaultBytes = 1u << 20;

    // limit, bytes: the rows kept in memory and the bytes they may take;
    // spill: whether the rows past them go to a temporary file (without one
    // they are dropped).
    KeptRows(std::vector<std::string> names, std::size_t limit = kDefaultLimit, bool spill = true,
             std::size_t bytes = kDefaultBytes)
        : names_(std::move(names)), limit_(limit), bytesLimit_(bytes), spillWanted_(spill) {}

    // The counting pass hands over every row in order; past the limit they
    // go to the spill file, or are dropped when there is none.
    void add(const Row& row);
    // Forgets every row (before anyone reads them).
    void clear();
    // No more rows come: the pass reached the end (whole) or stopped early.
    void finish(bool reachedEnd);

    // Row n into out, waiting while the counting pass may still bring it;
    // false when it will not be in memory (past the end, or past the limit).
    bool wait(long n, Row& out) const;
    // A reader of the spilled rows, the first being row limit; null when
    // nothing was spilled.
    std::unique_ptr<RowSpill::Reader> spillReader() const;
    // Waits until row n (past the limit) can be read from the spill, or
    // never will be; true when it can.
    bool waitSpilled(long n) const;
    // Every row of the data set is here.
    bool whole() const;
    // Why rows past memory were not kept, as the end of a sentence naming
    // the temporary folder ("the temporary folder '/tmp' is full"); "" when
    // none were lost.
    std::string lostRows() const;
    long size() const;
    // The rows in memory: once rows are spilled, row n is spilled row n - limit().
    long limit() const;
    const std::vector<std::string>& names() const { return names_; }

private:
    void spillRow(const Row& row);

    const std::vector<std::string> names_;
    const std::size_t limit_;
    const std::size_t bytesLimit_;
    const bool spillWanted_;
    std::unique_ptr<RowSpill> spill_;  // made by the first row past the limit
    bool spillTried_ = false;
    mutable std::mutex mutex_;
    mutable std::condition_variable grown_;
    // The rows in memory: blocks of encoded rows, and where each row starts.
    struct Place {
        std::uint32_t block, offset;
    };
    std::vector<std::string> blocks_;
    std::vector<Place> places_;
    std::size_t bytes_ = 0;
    std::string encoded_;  // the row being added
    bool finished_ = false, reachedEnd_ = false, dropped_ = false;
    int dropError_ = 0;  // errno of the spill that failed (RowSpill::kTooLarge past its size)
};

// Reads the kept rows first and, past them, the rest of the data set from
// the database (skipping what was kept); notes go to the same place as the
// query's.
class KeptRowSource final : public RowSource {
public:
    KeptRowSource(std::shared_ptr<KeptRows> kept, std::shared_ptr<const RowSource> query)
        : kept_(std::move(kept)), query_(std::move(query)) {}
    std::unique_ptr<db::Recordset> open() const override;
    const KeptRows& kept() const { return *kept_; }
    const RowSource& query() const { return *query_; }  // the statement the rows were read from

private:
    std::shared_ptr<KeptRows> kept_;
    std::shared_ptr<const RowSource> query_;
};

}  // namespace quarnel::engine
