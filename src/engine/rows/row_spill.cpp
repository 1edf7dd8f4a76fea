/*
 * Buffers rows for readers on other threads in a temporary file with no name. append encodes rows
 * into pending_ and writes them out with pwrite in blocks of about kBlockBytes. After each block
 * it publishes readableBytes_ and then readableRows_ with release stores, so a Reader that
 * acquires them sees only whole rows. The byte offset of every kMarkRows-th row goes into marks_,
 * so a Reader can jump near any row and step forward by lengths alone. A failed write, or growth
 * past kMaxBytes, abandons the spill and records errno or kTooLarge in failure_.
 */
#include "engine/rows/row_spill.h"

#include "engine/rows/row_codec.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace quarnel::engine {

namespace {

// Rows are written in blocks of about this size: one write, and one moment
// the readers are told of more rows.
constexpr std::size_t kBlockBytes = 256 * 1024;
// Readers ask for at least this many bytes, so short rows do not each cost a system call.
constexpr std::size_t kReadBytes = 64 * 1024;

// A file with no name leaves nothing on disk once its descriptor is closed.
int unnamedFile() {
    std::error_code ec;
    const std::filesystem::path dir = std::filesystem::temp_directory_path(ec);
    if (ec) {
        errno = ec.value();
        return -1;
    }
    int fd = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
    // A file system without unnamed files: a named one, unlinked at once.
    std::string pattern = (dir / "quarnel-rows-XXXXXX").string();
    // mkostemp fills in the X's. Unlinking at once leaves the open descriptor as the only way to
    // reach the file.
    fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd >= 0) ::unlink(pattern.c_str());
    return fd;
}

}  // namespace

// When temp_directory_path fails, it falls back to TMPDIR if set and non-empty, and otherwise to
// "/tmp".
std::string RowSpill::folder() {
    std::error_code ec;
    const std::filesystem::path dir = std::filesystem::temp_directory_path(ec);
    if (!ec) return dir.string();
    const char* named = std::getenv("TMPDIR");
    return named && *named ? named : "/tmp";
}

// Returns nullptr when no file can be made; errno then holds the failing call's code.
std::unique_ptr<RowSpill> RowSpill::create() {
    const int fd = unnamedFile();
    if (fd < 0) return nullptr;
    return std::unique_ptr<RowSpill>(new RowSpill(fd));
}

RowSpill::~RowSpill() { ::close(fd_); }

bool RowSpill::append(const Row& row) {
    if (abandoned()) return false;
    // n is the number of the row being appended, counting both written and pending rows, so marks
    // fall on rows 0, kMarkRows, 2×kMarkRows and so on.
    const long n = readableRows_.load(std::memory_order_relaxed) + pendingRows_;
    if (n % kMarkRows == 0) {
        std::lock_guard lock(marksMutex_);
        // The mark is the file offset where this row's length will land once its block is written.
        // The lock is needed because readers call markBefore concurrently.
        marks_.push_back(written_ + pending_.size());
    }
    encodeRow(pending_, row);
    ++pendingRows_;
    // A block is written only once pending_ reaches kBlockBytes, so append's result reflects a
    // write only on those calls.
    return pending_.size() < kBlockBytes || flush();
}

bool RowSpill::flush() {
    if (abandoned()) return false;
    if (pending_.empty()) return true;
    // The size is checked before writing, so the file never grows past kMaxBytes.
    const bool tooLarge = written_ + pending_.size() > kMaxBytes;
    if (tooLarge || !writeOut()) {
        failure_.store(tooLarge ? kTooLarge : errno, std::memory_order_release);
        abandoned_.store(true, std::memory_order_release);
        pending_.clear();
        return false;
    }
    written_ += pending_.size();
    // Bytes are published before rows: a reader that sees the new row count then finds those rows'
    // bytes readable.
    readableBytes_.store(written_, std::memory_order_release);
    readableRows_.store(readableRows_.load(std::memory_order_relaxed) + pendingRows_, std::memory_order_release);
    pending_.clear();
    pendingRows_ = 0;
    return true;
}

// pwrite writes at an explicit offset without moving a shared file position, so readers' pread
// calls do not interfere. The loop retries after EINTR and continues after partial writes.
bool RowSpill::writeOut() {
    const char* p = pending_.data();
    std::size_t left = pending_.size();
    off_t at = static_cast<off_t>(written_);
    while (left > 0) {
        const ssize_t n = ::pwrite(fd_, p, left, at);
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = ENOSPC;  // nothing written and no error: no room
        if (n <= 0) return false;
        p += n;
        at += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

void RowSpill::reset() {
    pending_.clear();
    pendingRows_ = 0;
    written_ = 0;
    readableRows_.store(0);
    readableBytes_.store(0);
    {
        std::lock_guard lock(marksMutex_);
        marks_.clear();
    }
    // A failed truncate abandons the spill, like a failed write.
    if (::ftruncate(fd_, 0) != 0) {
        failure_.store(errno);
        abandoned_.store(true);
    }
}

// Drops the bytes already consumed, then reads at least kReadBytes, but never past what has been
// published. For example, with need 4 and 2 unread bytes left, it asks for min(published
// remainder, 65536).
bool RowSpill::Reader::fill(std::size_t need) {
    if (buffer_.size() - pos_ >= need) return true;
    offset_ += pos_;
    buffer_.erase(0, pos_);
    pos_ = 0;
    const std::uint64_t readable = spill_.readableBytes_.load(std::memory_order_acquire);
    const std::uint64_t from = offset_ + buffer_.size();
    if (from >= readable) return false;
    const std::size_t want = static_cast<std::size_t>(
        std::min<std::uint64_t>(readable - from, std::max(need - buffer_.size(), kReadBytes)));
    const std::size_t had = buffer_.size();
    buffer_.resize(had + want);
    std::size_t got = 0;
    while (got < want) {
        const ssize_t n = ::pread(spill_.fd_, buffer_.data() + had + got, want - got, static_cast<off_t>(from + got));
        if (n < 0 && errno == EINTR) continue;
        // A result of 0 is end of file; the loop stops and the size check below returns false.
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    buffer_.resize(had + got);
    return buffer_.size() - pos_ >= need;
}

std::uint64_t RowSpill::markBefore(long n, long& markRow) const {
    std::lock_guard lock(marksMutex_);
    // k is the mark at or before row n, capped at the last mark. For n = 2×kMarkRows + 5, k is 2
    // and markRow is 2×kMarkRows.
    const auto k = std::min(static_cast<std::size_t>(n / kMarkRows), marks_.size() - 1);
    markRow = static_cast<long>(k) * kMarkRows;
    return marks_[k];
}

// Makes the row whose length comes next whole in the buffer.
bool RowSpill::Reader::nextLength(std::uint32_t& length) {
    // Checking the published row count first keeps a reader from reading a row whose block is not
    // yet written.
    if (spill_.abandoned() || at_ >= spill_.readableRows()) return false;
    if (!fill(sizeof length)) return false;
    length = encodedLength(buffer_.data() + pos_);
    // The second fill makes the whole row, length included, present in the buffer.
    return fill(sizeof length + length);
}

bool RowSpill::Reader::read(Row& out) {
    std::uint32_t length;
    if (!nextLength(length)) return false;
    const char* p = buffer_.data() + pos_ + sizeof length;
    decodeRow(p, p + length, out);
    pos_ += sizeof length + length;
    ++at_;
    return true;
}

void RowSpill::Reader::jumpTo(long n) {
    long markRow = 0;
    const std::uint64_t offset = spill_.markBefore(n, markRow);
    // If the reader already stands between the mark and n, stepping on from here reads no more
    // rows than jumping back would.
    if (markRow <= at_ && at_ <= n) return;  // stepping on from here is as near
    at_ = markRow;
    offset_ = offset;
    buffer_.clear();
    pos_ = 0;
}

bool RowSpill::Reader::readAt(long n, Row& out) {
    if (n < 0 || spill_.abandoned() || n >= spill_.readableRows()) return false;
    if (n != at_) jumpTo(n);
    // The rows between are passed by their lengths, not decoded.
    for (std::uint32_t length; at_ < n; ++at_) {
        if (!nextLength(length)) return false;
        pos_ += sizeof length + length;
    }
    return read(out);
}

}  // namespace quarnel::engine
