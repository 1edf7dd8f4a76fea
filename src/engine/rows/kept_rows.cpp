#include "engine/rows/kept_rows.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>

#include "common/error.h"
#include "engine/definitions/names.h"

namespace quarnel::engine {

void KeptRows::add(const Row& row) {
    {
        std::lock_guard lock(mutex_);
        if (rows_.size() < limit_) {
            rows_.push_back(row);
            grown_.notify_all();
            return;
        }
        if (!spillTried_) {
            spillTried_ = true;
            if (spillWanted_ && !spill_) {
                spill_ = RowSpill::create();
                if (!spill_) dropError_ = errno;
            }
            grown_.notify_all();  // a reader past memory can now tell the file from the database
        }
        if (!spill_) {
            dropped_ = true;
            return;
        }
    }
    spillRow(row);
}

// Outside the lock: the file is written by this thread alone, and readers
// only look at what it has made readable.
void KeptRows::spillRow(const Row& row) {
    const long before = spill_->readableRows();
    const bool ok = spill_->append(row);
    if (ok && spill_->readableRows() == before) return;
    {
        std::lock_guard lock(mutex_);  // so that no reader misses the wake-up
        if (!ok) {
            dropped_ = true;
            dropError_ = spill_->failure();
        }
    }
    grown_.notify_all();
}

void KeptRows::clear() {
    std::lock_guard lock(mutex_);
    rows_.clear();
    dropped_ = false;
    dropError_ = 0;
    spillTried_ = false;  // the spill file, if any, is emptied below and used again
    if (spill_) spill_->reset();
}

void KeptRows::finish(bool reachedEnd) {
    const bool spilled = !spill_ || spill_->flush();
    {
        std::lock_guard lock(mutex_);
        if (!spilled) {
            dropped_ = true;
            dropError_ = spill_->failure();
        }
        finished_ = true;
        reachedEnd_ = reachedEnd;
    }
    grown_.notify_all();
}

const Row* KeptRows::wait(long n) const {
    std::unique_lock lock(mutex_);
    const auto at = static_cast<std::size_t>(n);
    // Past memory only once the first row past it has come: until then
    // the reader cannot know whether the rest goes to a file or is dropped.
    grown_.wait(lock, [&] { return at < rows_.size() || finished_ || spillTried_; });
    return at < rows_.size() ? &rows_[at] : nullptr;
}

std::unique_ptr<RowSpill::Reader> KeptRows::spillReader() const {
    std::lock_guard lock(mutex_);
    return spill_ ? std::make_unique<RowSpill::Reader>(*spill_) : nullptr;
}

bool KeptRows::waitSpilled(long n) const {
    std::unique_lock lock(mutex_);
    const long row = n - static_cast<long>(limit_);
    const auto readable = [&] { return spill_ && !spill_->abandoned() && row >= 0 && row < spill_->readableRows(); };
    grown_.wait(lock, [&] { return readable() || finished_ || dropped_ || !spill_; });
    return readable();
}

bool KeptRows::whole() const {
    std::lock_guard lock(mutex_);
    return finished_ && reachedEnd_ && !dropped_;
}

std::string KeptRows::lostRows() const {
    std::lock_guard lock(mutex_);
    if (!dropped_) return {};
    if (!spillWanted_) return fmt::format("only the first {} rows are kept for a run", limit_);
    const std::string folder = RowSpill::folder();
    switch (dropError_) {
        case ENOSPC:
        case EDQUOT: return fmt::format("the temporary folder '{}' is full", folder);
        case RowSpill::kTooLarge:
            return fmt::format("the report's rows pass the {} GB a run may keep in the temporary folder '{}'",
                               RowSpill::kMaxBytes >> 30, folder);
        default:
            return fmt::format("the temporary folder '{}' cannot be written ({})", folder,
                               std::strerror(dropError_ ? dropError_ : EIO));
    }
}

long KeptRows::size() const {
    std::lock_guard lock(mutex_);
    return static_cast<long>(rows_.size());
}

namespace {

class KeptRecordset final : public db::Recordset {
public:
    KeptRecordset(const KeptRows& kept, const RowSource& query) : kept_(kept), query_(query) { settle(); }

    bool eof() const override { return !row_ && (!rest_ || rest_->eof()); }
    void moveNext() override {
        if (eof()) throw QuarnelError(errnum::NoCurrentRecord, "Report engine", "Either BOF or EOF is True");
        ++at_;
        if (rest_) rest_->moveNext();
        else settle();
    }
    // Jumps over the kept rows (a page far back in a large report) instead
    // of stepping through each of them.
    void skip(long count) override {
        if (count <= 0 || eof()) return;
        if (rest_) return db::Recordset::skip(count);
        at_ += count;
        settle();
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
    long recordCount() const override { return -1; }
    void close() override { rest_.reset(); }
    bool isOpen() const override { return true; }

private:
    // Stands on row at_: in memory, else in the spill file, else (when
    // neither holds the rest of a larger report) read from the database.
    void settle() {
        if (!spill_) {
            row_ = kept_.wait(at_);
            if (row_) return;
            // Rows reach here in order, so once past memory the spill
            // holds every row after.
            spill_ = kept_.spillReader();
        }
        if (spill_ && kept_.waitSpilled(at_) && spill_->readAt(at_ - kept_.limit(), spilled_)) {
            row_ = &spilled_;
            return;
        }
        row_ = nullptr;
        spill_.reset();
        if (kept_.whole()) return;  // past the last row
        rest_ = query_.open();
        rest_->skip(at_);
    }

    const KeptRows& kept_;
    const RowSource& query_;
    long at_ = 0;
    const Row* row_ = nullptr;
    std::unique_ptr<RowSpill::Reader> spill_;
    Row spilled_;
    std::unique_ptr<db::Recordset> rest_;
};

}  // namespace

std::unique_ptr<db::Recordset> KeptRowSource::open() const {
    return std::make_unique<KeptRecordset>(*kept_, *query_);
}

}  // namespace quarnel::engine
