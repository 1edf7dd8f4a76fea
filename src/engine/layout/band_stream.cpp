/*
 * Turns the rows of a cursor into the bands a report prints, and keeps the running sums its
 * footers and total need. For each row, buildBands works from a window of the previous, current
 * and next rows. It lists headers for the group levels opened since the previous row, the detail,
 * and footers for the levels that close before the next row, one per split value where a level
 * splits its sums. After the last row it adds the grand total. emit hands out these bands by
 * phase, resets a level's sums at its header, and adds the row to every level's sums and to the
 * totals at its detail. After a row's last band it moves the window on. resume rebuilds the window
 * at a checkpoint's row, so a page can be laid out again.
 */
#include "engine/layout/band_stream.h"

#include "common/text_compare.h"
#include "engine/rows/cell_format.h"

namespace quarnel::engine {

// What a summed cell adds: the number it prints, exactly; anything else adds nothing.
void Sum::add(const db::Value& cell) {
    // A cell that does not type as a number leaves value alone. The sum stays blank only while no
    // earlier row counted. For cells "", 5, "": blank becomes true, then false with 5 counted, and
    // stays false.
    const Cell typed = typedCell(cell, ColumnType::Number);
    if (typed.kind != Cell::Kind::Number) {
        blank = !counted;
        return;
    }
    value += typed.number;
    counted = true;
    blank = false;
}

namespace {


void addTo(SplitSums& split, const db::Value& key, const Row& row, const std::vector<int>& slots) {
    // Keys match with ==, without the case folding that group keys get. A new key is appended, so
    // the parts keep the order in which values first come.
    int k = split.find(key);
    if (k < 0) {
        k = static_cast<int>(split.keys.size());
        split.keys.push_back(key);
        split.sums.emplace_back(slots.size(), Sum());
        split.counts.push_back(0);
    }
    for (std::size_t s = 0; s < slots.size(); ++s) split.sums[k][s].add(row[slots[s]]);
    ++split.counts[k];
}

}  // namespace

int SplitSums::find(const db::Value& key) const {
    for (std::size_t k = 0; k < keys.size(); ++k) {
        if (keys[k] == key) return static_cast<int>(k);
    }
    return -1;
}

int SplitSums::partsWith(const db::Value& upcoming) const {
    // With keys {A, B}, an upcoming B gives 2 parts and an upcoming C gives 3, because the row's
    // detail adds its key before its footers print.
    return static_cast<int>(keys.size()) + (find(upcoming) < 0 ? 1 : 0);
}

BandStream::BandStream(const ReportModel& model, const RowSource& source, std::vector<int> slots)
    : model_(model), cursor_(source, std::move(slots)) {}

Accumulators BandStream::emptyAccumulators() const {
    Accumulators a;
    for (const auto& sums : model_.subtotalIndex) a.sums.emplace_back(sums.size(), Sum());
    a.counts.assign(model_.subtotalIndex.size(), 0);
    a.totals.assign(model_.totalIndex.size(), Sum());
    a.groupSplits.resize(model_.subtotalIndex.size());
    return a;
}

void BandStream::resume(const Checkpoint& checkpoint) {
    acc_ = checkpoint.acc;  // the split lines of the bands depend on the sums so far
    open_ = checkpoint.openGroups;
    // load reads the rows around the checkpoint's row and lists that row's bands; the phase then
    // puts the stream back inside them.
    load(checkpoint.at.row);
    phase_ = checkpoint.at.phase;
    emittedFromPrevious_ = false;
    // A checkpoint past its row's last band goes on to the next row, as emit() would have done.
    if (atEnd() && hasNext_) advance();
}

void BandStream::load(long row) {
    row_ = row;
    hasPrev_ = row > 0 && cursor_.read(row - 1, prev_);
    hasCur_ = cursor_.read(row, cur_);
    // A next row is only looked for when the current one exists.
    hasNext_ = hasCur_ && cursor_.read(row + 1, next_);
    // An empty cur_ at the end makes upcoming() empty and gives the total of an empty report an
    // empty row.
    if (!hasCur_) cur_.clear();
    buildBands();
}

void BandStream::advance() {
    // The two swaps rotate the window without copying: next_ is left holding the old previous row,
    // and the read below overwrites it.
    std::swap(prev_, cur_);
    std::swap(cur_, next_);
    hasPrev_ = true;
    ++row_;
    hasNext_ = cursor_.read(row_ + 1, next_);
    phase_ = 0;
    buildBands();
}

namespace {

// Keys break a group as the statement's sort orders them: texts that differ
// only in letter case ("KIRAN MENON", "Kiran Menon") sort together on every
// backend, so they are one group, printed under the first row's spelling.
bool sameGroupKey(const db::Value& a, const db::Value& b) {
    if (a.type() == db::Value::Type::Text && b.type() == db::Value::Type::Text) return sameText(a.toText(), b.toText());
    return a == b;
}

}  // namespace

int BandStream::firstChange(const Row& a, const Row& b) const {
    for (int level = 0; level < model_.groupCount(); ++level) {
        const int slot = model_.groupIndex[level];
        // Returns the outermost level whose key differs; every level inside it counts as changed
        // too. The group count means no key changed.
        if (!sameGroupKey(a[slot], b[slot])) return level;
    }
    return model_.groupCount();
}

void BandStream::buildBands() {
    bands_.clear();
    const int groups = model_.groupCount();
    if (hasCur_) {
        // The first row opens every level and the last row closes every level. Take groups region
        // and city, with the previous row (North, Oslo) and this row (North, Bergen): opened is 1,
        // so only the city header is printed again.
        const int opened = hasPrev_ ? firstChange(prev_, cur_) : 0;
        const int closed = hasNext_ ? firstChange(cur_, next_) : 0;
        for (int level = opened; level < groups; ++level) bands_.push_back({BandKind::GroupHeader, level, row_});
        bands_.push_back({BandKind::Detail, 0, row_});
        for (int level = groups - 1; level >= closed; --level) {
            const int split = model_.groupSplitIndex[level];
            if (split < 0) {
                bands_.push_back({BandKind::GroupFooter, level, row_});
                continue;
            }
            // Opened on this row, the group has no sums yet: its parts start afresh.
            const int parts = level >= opened ? 1 : acc_.groupSplits[level].partsWith(cur_[split]);
            for (int part = 0; part < parts; ++part) bands_.push_back({BandKind::GroupFooter, level, row_, part});
        }
    }
    if (!hasNext_ && model_.hasTotals()) {
        const int split = model_.totalSplitIndex;
        // With no split field, parts is 0 and one unsplit total band (part -1) is printed. With a
        // split field, the current row's key is counted in. An empty report has no keys, which
        // again gives the single unsplit band.
        const int parts = split < 0 ? 0 : hasCur_ ? acc_.totalSplits.partsWith(cur_[split]) : static_cast<int>(acc_.totalSplits.keys.size());
        if (parts == 0) bands_.push_back({BandKind::Total, 0, row_});
        for (int part = 0; part < parts; ++part) bands_.push_back({BandKind::Total, 0, row_, part});
    }
}

int BandStream::unitLength() const {
    if (atEnd() || bands_[phase_].kind != BandKind::GroupHeader) return 1;
    int n = 1;
    // n starts at 1 for the detail row that ends the unit. For the bands H0 H1 D at phase 0, the
    // loop adds H0 and H1, giving 3.
    for (auto k = static_cast<std::size_t>(phase_); k < bands_.size() && bands_[k].kind != BandKind::Detail; ++k) ++n;
    return n;
}

const Band& BandStream::emit() {
    emitted_ = bands_[phase_];
    switch (emitted_.kind) {
        case BandKind::GroupHeader:
            // A header starts its level afresh: its sums, row count and split parts are reset, and
            // the levels up to this one are open.
            std::fill(acc_.sums[emitted_.level].begin(), acc_.sums[emitted_.level].end(), Sum());
            acc_.counts[emitted_.level] = 0;
            acc_.groupSplits[emitted_.level] = {};
            open_ = emitted_.level + 1;
            break;
        case BandKind::GroupFooter:
            // The level is closed only after its last split part, so a page that breaks between
            // parts still repeats that group's header.
            if (phase_ + 1 >= static_cast<int>(bands_.size()) || bands_[phase_ + 1].kind != BandKind::GroupFooter ||
                bands_[phase_ + 1].level != emitted_.level) {
                open_ = emitted_.level;
            }
            break;
        case BandKind::Detail:
            // Each detail row counts in every level, because each level sums all rows since its
            // own header.
            for (std::size_t level = 0; level < acc_.sums.size(); ++level) {
                const auto& slots = model_.subtotalIndex[level];
                for (std::size_t k = 0; k < slots.size(); ++k) acc_.sums[level][k].add(cur_[slots[k]]);
                ++acc_.counts[level];
            }
            for (std::size_t k = 0; k < model_.totalIndex.size(); ++k) acc_.totals[k].add(cur_[model_.totalIndex[k]]);
            ++acc_.totalCount;
            for (std::size_t level = 0; level < acc_.groupSplits.size(); ++level) {
                const int split = model_.groupSplitIndex[level];
                if (split >= 0) addTo(acc_.groupSplits[level], cur_[split], cur_, model_.subtotalIndex[level]);
            }
            if (model_.totalSplitIndex >= 0) addTo(acc_.totalSplits, cur_[model_.totalSplitIndex], cur_, model_.totalIndex);
            break;
        default:
            break;
    }
    ++phase_;
    // After the row's last band the window moves on; row() then answers from prev_, the row of the
    // band just emitted.
    emittedFromPrevious_ = atEnd() && hasNext_;
    if (emittedFromPrevious_) advance();
    return emitted_;
}

}  // namespace quarnel::engine
