#include "engine/rows/kept_rows.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "common/error.h"
#include "engine/definitions/names.h"
#include "engine/rows/row_codec.h"

namespace quarnel::engine {

namespace {

// Rows are appended to blocks of about this size, so memory grows without copying what it holds.
constexpr std::size_t kBlockBytes = 64 * 1024;

}  // namespace

void KeptRows::add(const Row& row) {
    {
        std::lock_guard lock(mutex_);
        // Once a row went past memory every later one does, so the rows stay in order.
        if (!spillTried_ && places_.size() < limit_ && bytes_ < bytesLimit_) {
            encoded_.clear();
            encodeRow(encoded_, row);
            if (blocks_.empty() || blocks_.back().size() + encoded_.size() > kBlockBytes) {
                blocks_.emplace_back().reserve(std::max(kBlockBytes, encoded_.size()));
            }
            places_.push_back({static_cast<std::uint32_t>(blocks_.size() - 1), static_cast<std::uint32_t>(blocks_.back().size())});
            blocks_.back() += encoded_;
            bytes_ += encoded_.size();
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
    blocks_.clear();
    places_.clear();
    bytes_ = 0;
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

bool KeptRows::wait(long n, Row& out) const {
    std::unique_lock lock(mutex_);
    const auto at = static_cast<std::size_t>(n);
    // Past memory only once the first row past it has come: until then
    // the reader cannot know whether the rest goes to a file or is dropped.
    grown_.wait(lock, [&] { return at < places_.size() || finished_ || spillTried_; });
    if (at >= places_.size()) return false;
    const Place place = places_[at];
    const char* p = blocks_[place.block].data() + place.offset;
    decodeRow(p + sizeof(std::uint32_t), p + sizeof(std::uint32_t) + encodedLength(p), out);
    return true;
}

long KeptRows::limit() const {
    std::lock_guard lock(mutex_);
    return static_cast<long>(places_.size());
}

std::unique_ptr<RowSpill::Reader> KeptRows::spillReader() const {
    std::lock_guard lock(mutex_);
    return spill_ ? std::make_unique<RowSpill::Reader>(*spill_) : nullptr;
}

bool KeptRows::waitSpilled(long n) const {
    std::unique_lock lock(mutex_);
    const long row = n - static_cast<long>(places_.size());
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
    if (!spillWanted_) return fmt::format("only the first {} rows are kept for a run", places_.size());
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
    return static_cast<long>(places_.size());
}

namespace {

class KeptRecordset final : public db::Recordset {
public:
    KeptRecordset(const KeptRows& kept, const RowSource& query) : kept_(kept), query_(query) { settle(); }

    bool eof() const override { return !onRow_ && (!rest_ || rest_->eof()); }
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
        if (!onRow_ || index < 0 || index >= static_cast<int>(row_.size())) {
            throw QuarnelError(errnum::ItemNotFound, "Report engine", "Item cannot be found in the collection");
        }
        return row_[static_cast<std::size_t>(index)];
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
            onRow_ = kept_.wait(at_, row_);
            if (onRow_) return;
            // Rows reach here in order, so once past memory the spill
            // holds every row after.
            spill_ = kept_.spillReader();
        }
        if (spill_ && kept_.waitSpilled(at_) && spill_->readAt(at_ - kept_.limit(), row_)) {
            onRow_ = true;
            return;
        }
        onRow_ = false;
        spill_.reset();
        if (kept_.whole()) return;  // past the last row
        rest_ = query_.open();
        rest_->skip(at_);
    }

    const KeptRows& kept_;
    const RowSource& query_;
    long at_ = 0;
    bool onRow_ = false;
    Row row_;  // row at_, read back from memory or the spill
    std::unique_ptr<RowSpill::Reader> spill_;
    std::unique_ptr<db::Recordset> rest_;
};

}  // namespace

std::unique_ptr<db::Recordset> KeptRowSource::open() const {
    return std::make_unique<KeptRecordset>(*kept_, *query_);
}

}  // namespace quarnel::engine
