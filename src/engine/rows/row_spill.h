#pragma once
// Rows past what a run keeps in memory, written as they are counted to a
// temporary file that has no name (it can never be left behind), so that the
// pages and exports read them back instead of running the statement again:
// for a large report the statement is most of the time. One thread writes;
// any thread may read what has been made readable.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/rows/report_model.h"

namespace quarnel::engine {

class RowSpill {
public:
    // Past this size the spill gives up and the rows are read again from
    // the database, so a huge report cannot fill the temporary folder.
    static constexpr std::uint64_t kMaxBytes = 4ull << 30;

    // A spill in the temporary folder (TMPDIR); null when no file can be
    // made, with errno saying why.
    static std::unique_ptr<RowSpill> create();
    // The folder spills are made in.
    static std::string folder();
    ~RowSpill();
    RowSpill(const RowSpill&) = delete;
    RowSpill& operator=(const RowSpill&) = delete;

    // The writer's side. A row appended is readable after the next flush;
    // both return false once writing has failed, and the spill is then
    // abandoned for good (nothing more is readable).
    bool append(const Row& row);
    bool flush();
    void reset();  // forgets every row; only before anyone reads

    long readableRows() const { return readableRows_.load(std::memory_order_acquire); }
    bool abandoned() const { return abandoned_.load(std::memory_order_acquire); }
    // Why it was abandoned: the errno of the failed write, or kTooLarge.
    static constexpr int kTooLarge = -1;
    int failure() const { return failure_.load(std::memory_order_acquire); }

    // Reads the rows, from any thread, while the writer goes on.
    class Reader {
    public:
        explicit Reader(const RowSpill& spill) : spill_(spill) {}
        // The next row; false when it is not readable (yet).
        bool read(Row& out);
        // Row n (0 for the first spilled); false when it is not readable
        // (yet). A row far from the last one read is reached through the
        // spill's marks, so paging back near the end of a large report does
        // not decode every row before it.
        bool readAt(long n, Row& out);

    private:
        bool fill(std::size_t need);
        bool nextLength(std::uint32_t& length);
        void jumpTo(long n);

        const RowSpill& spill_;
        long at_ = 0;
        std::uint64_t offset_ = 0;  // of the buffer's first byte in the file
        std::string buffer_;
        std::size_t pos_ = 0;
    };

private:
    // Every this many rows the offset of the row is noted.
    static constexpr long kMarkRows = 256;

    explicit RowSpill(int fd) : fd_(fd) {}
    bool writeOut();
    std::uint64_t markBefore(long n, long& markRow) const;

    int fd_;
    std::string pending_;  // rows appended, not yet written
    long pendingRows_ = 0;
    std::uint64_t written_ = 0;  // bytes in the file
    std::atomic<long> readableRows_{0};
    std::atomic<std::uint64_t> readableBytes_{0};
    std::atomic<bool> abandoned_{false};
    std::atomic<int> failure_{0};
    mutable std::mutex marksMutex_;
    std::vector<std::uint64_t> marks_;  // offset of row k * kMarkRows
};

}  // namespace quarnel::engine
