/*
 * Keeps the rows of a data set as they are read, so that other readers can go over them while
 * reading continues, and plays them back as a recordset. KeptRows guards its vector with one
 * mutex. add appends rows up to limit_ and after that only marks rows as dropped. finish records
 * whether reading reached the end. Both wake any reader blocked in wait. KeptRecordset walks the
 * kept rows by index; when they run out and the kept set is not whole, it opens the query again,
 * skips to the same row and serves the rest from the database.
 */
#include "engine/kept_rows.h"

#include "common/error.h"
#include "engine/names.h"

namespace quarnel::engine {

void KeptRows::add(const Row& row) {
    {
        std::lock_guard lock(mutex_);
        // Past the limit a row is not kept, and dropped_ stays set until clear(), so whole() reads
        // false and a reader past the kept rows goes to the query.
        if (rows_.size() >= limit_) {
            dropped_ = true;
            return;
        }
        rows_.push_back(row);
    }
    grown_.notify_all();
}

void KeptRows::clear() {
    std::lock_guard lock(mutex_);
    rows_.clear();
    dropped_ = false;
}

void KeptRows::finish(bool reachedEnd) {
    {
        std::lock_guard lock(mutex_);
        finished_ = true;
        reachedEnd_ = reachedEnd;
    }
    grown_.notify_all();
}

const Row* KeptRows::wait(long n) const {
    std::unique_lock lock(mutex_);
    const auto at = static_cast<std::size_t>(n);
    // Wakes once row n is kept or no more rows will come. Once a row was dropped, no later row is
    // ever kept, so waiting longer could block for good.
    grown_.wait(lock, [&] { return at < rows_.size() || finished_ || dropped_; });
    // A null result means row n is not kept and never will be.
    return at < rows_.size() ? &rows_[at] : nullptr;
}

bool KeptRows::whole() const {
    std::lock_guard lock(mutex_);
    return finished_ && reachedEnd_ && !dropped_;
}

long KeptRows::size() const {
    std::lock_guard lock(mutex_);
    return static_cast<long>(rows_.size());
}

namespace {

class KeptRecordset final : public db::Recordset {
public:
    KeptRecordset(const KeptRows& kept, const RowSource& query) : kept_(kept), query_(query) { settle(); }

    // Without a kept row it is at the end only if no database recordset was opened (the kept set
    // was whole) or that recordset is at its end.
    bool eof() const override { return !row_ && (!rest_ || rest_->eof()); }
    void moveNext() override {
        if (eof()) throw QuarnelError(errnum::NoCurrentRecord, "Report engine", "Either BOF or EOF is True");
        // at_ counts rows in both modes, so settle() and the skip loop know how far the reader has
        // gone.
        ++at_;
        if (rest_) rest_->moveNext();
        else settle();
    }
    int fieldCount() const override { return static_cast<int>(kept_.names().size()); }
    std::string fieldName(int index) const override { return kept_.names().at(static_cast<std::size_t>(index)); }
    const db::Value& field(int index) const override {
        if (rest_) return rest_->field(index);
        if (!row_ || index < 0 || index >= static_cast<int>(row_->size())) {
            throw QuarnelError(errnum::ItemNotFound, "Report engine", "Item cannot be found in the collection");
        }
        return (*row_)[static_cast<std::size_t>(index)];
    }
    const db::Value& field(std::string_view name) const override {
        const auto folded = foldName(name);
        for (std::size_t i = 0; i < kept_.names().size(); ++i) {
            if (foldName(kept_.names()[i]) == folded) return field(static_cast<int>(i));
        }
        throw QuarnelError(errnum::ItemNotFound, "Report engine", "Item cannot be found in the collection");
    }
    // -1: the count is not known while rows may still arrive.
    long recordCount() const override { return -1; }
    void close() override { rest_.reset(); }
    bool isOpen() const override { return true; }

private:
    // Stands on row at_: kept, or (past what is kept of a larger report)
    // read from the database.
    void settle() {
        row_ = kept_.wait(at_);
        if (row_ || kept_.whole()) return;
        rest_ = query_.open();
        // If 1000 rows were kept and the next one was dropped, at_ is 1000: the query is opened
        // again and moved 1000 times, onto the first row that was not kept.
        for (long skip = 0; skip < at_ && !rest_->eof(); ++skip) rest_->moveNext();
    }

    const KeptRows& kept_;
    const RowSource& query_;
    long at_ = 0;
    const Row* row_ = nullptr;
    std::unique_ptr<db::Recordset> rest_;
};

}  // namespace

std::unique_ptr<db::Recordset> KeptRowSource::open() const {
    return std::make_unique<KeptRecordset>(*kept_, *query_);
}

}  // namespace quarnel::engine
