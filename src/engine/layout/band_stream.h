#pragma once
// The report as a sequence of one-line bands: group headers, detail rows,
// group footers and the grand total, with the running sums the footers and
// the total print. A position in the sequence plus the sums at that point (a
// checkpoint) is all a page needs to be printed again from its own rows.
#include <vector>

#include "common/decimal.h"

#include "engine/rows/report_model.h"
#include "engine/rows/row_source.h"

namespace quarnel::engine {

enum class BandKind { GroupHeader, Detail, GroupFooter, Total };

struct Band {
    BandKind kind = BandKind::Detail;
    int level = 0;  // group level of a header or footer
    long row = 0;   // the data set row it belongs to
    int part = -1;  // of a split footer or total: which value of the split field
};

// A running sum of one column, exact. Rows that all leave the column blank
// (a price the report hides) make a blank sum, printed as nothing rather than
// 0.00; no rows at all make 0.
struct Sum {
    Decimal value;
    bool counted = false;  // a row gave it a number
    bool blank = false;    // rows were added and none gave it a number

    void add(const db::Value& cell);
};

// Sums kept apart for each value of a field, in the order the values come.
struct SplitSums {
    std::vector<db::Value> keys;
    std::vector<std::vector<Sum>> sums;  // per key, per summed column
    std::vector<long> counts;               // rows per key

    int find(const db::Value& key) const;
    // The number of parts a line of these sums prints once `upcoming` is added.
    int partsWith(const db::Value& upcoming) const;
};

struct Accumulators {
    std::vector<std::vector<Sum>> sums;  // per group level, per subtotal
    std::vector<long> counts;                // rows per group level
    std::vector<Sum> totals;                 // per grand total sum
    long totalCount = 0;
    std::vector<SplitSums> groupSplits;  // per group level; used where the group splits its totals
    SplitSums totalSplits;
};

// The band about to be printed: the n-th band (phase) of a data set row.
struct BandPosition {
    long row = 0;
    int phase = 0;
    bool operator==(const BandPosition&) const = default;
};

struct Checkpoint {
    BandPosition at;
    Accumulators acc;
    int openGroups = 0;  // group levels whose header is printed and footer not yet
};

class BandStream {
public:
    BandStream(const ReportModel& model, const RowSource& source, std::vector<int> slots);

    void restart() { resume(Checkpoint{{0, 0}, emptyAccumulators()}); }
    void resume(const Checkpoint& checkpoint);

    bool atEnd() const { return phase_ >= static_cast<int>(bands_.size()); }
    BandPosition position() const { return {row_, phase_}; }
    Checkpoint checkpoint() const { return {position(), acc_, open_}; }
    // Bands that must stay on one page with the next one: a group header
    // keeps the headers after it and the first detail row with it.
    int unitLength() const;
    // The band emit() prints next; only while not atEnd().
    const Band& next() const { return bands_[static_cast<std::size_t>(phase_)]; }

    // Prints the next band: returns it and updates the sums.
    const Band& emit();
    // The row of the band emitted last (empty for the total of an empty report).
    const Row& row() const { return emittedFromPrevious_ ? prev_ : cur_; }
    const Accumulators& acc() const { return acc_; }
    // The row the next band belongs to (empty at the end).
    const Row& upcoming() const { return cur_; }

    Accumulators emptyAccumulators() const;
    RowCursor& cursor() { return cursor_; }

private:
    void load(long row);
    void advance();
    void buildBands();
    int firstChange(const Row& a, const Row& b) const;

    const ReportModel& model_;
    RowCursor cursor_;
    Row prev_, cur_, next_;
    bool hasPrev_ = false, hasCur_ = false, hasNext_ = false;
    bool emittedFromPrevious_ = false;  // emit() moved on to the next row after its band
    long row_ = 0;
    int phase_ = 0;
    int open_ = 0;
    std::vector<Band> bands_;
    Band emitted_;
    Accumulators acc_;
};

}  // namespace quarnel::engine
