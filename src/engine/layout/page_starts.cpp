/*
 * Packs page-start checkpoints into one growing byte string and decodes a start only when it is
 * asked for. Each start is appended as a record, and places_ keeps that record's offset and
 * length. operator[] reads the fields in exactly the order push_back writes them, so the two must
 * change together. set and truncate only edit places_, and the bytes written earlier stay in the
 * string.
 */
#include "engine/layout/page_starts.h"

#include <cassert>
#include <cstring>
#include <type_traits>

#include "engine/rows/row_codec.h"

namespace quarnel::engine {

namespace {

static_assert(std::is_trivially_copyable_v<Decimal>, "a sum's figure is copied as its bytes");


// Writes the count and then, per sum, the figure's raw bytes and one flag byte, where bit 1 is
// counted and bit 2 is blank, so a counted blank sum writes 3.
void putSums(std::string& out, const std::vector<Sum>& sums) {
    putBytes(out, static_cast<std::uint32_t>(sums.size()));
    for (const Sum& s : sums) {
        putBytes(out, s.value);
        out += static_cast<char>((s.counted ? 1 : 0) | (s.blank ? 2 : 0));
    }
}

// The vector is sized from the stored count before each entry is read, and p ends just past what
// putSums wrote.
std::vector<Sum> takeSums(const char*& p) {
    std::vector<Sum> sums(takeBytes<std::uint32_t>(p));
    for (Sum& s : sums) {
        s.value = takeBytes<Decimal>(p);
        const auto flags = static_cast<unsigned char>(*p++);
        s.counted = flags & 1;
        s.blank = flags & 2;
    }
    return sums;
}

void putCounts(std::string& out, const std::vector<long>& counts) {
    putBytes(out, static_cast<std::uint32_t>(counts.size()));
    for (long n : counts) putBytes(out, static_cast<std::int64_t>(n));
}

// Counts are stored as 64-bit values whatever the width of long.
std::vector<long> takeCounts(const char*& p) {
    std::vector<long> counts(takeBytes<std::uint32_t>(p));
    for (long& n : counts) n = static_cast<long>(takeBytes<std::int64_t>(p));
    return counts;
}

void putSplit(std::string& out, const SplitSums& split) {
    encodeRow(out, split.keys);
    putBytes(out, static_cast<std::uint32_t>(split.sums.size()));
    for (const auto& sums : split.sums) putSums(out, sums);
    putCounts(out, split.counts);
}

SplitSums takeSplit(const char*& p) {
    SplitSums split;
    // The encoded row follows its 32-bit length, so p steps past that field before decodeRow reads
    // exactly length bytes.
    const std::uint32_t length = encodedLength(p);
    p += sizeof length;
    decodeRow(p, p + length, split.keys);
    p += length;
    split.sums.resize(takeBytes<std::uint32_t>(p));
    for (auto& sums : split.sums) sums = takeSums(p);
    split.counts = takeCounts(p);
    return split;
}

}  // namespace

void PageStarts::push_back(const Checkpoint& start) {
    // The record begins at the string's current end, and its length is how far the string grew
    // once every field was written.
    const std::uint64_t offset = bytes_.size();
    putBytes(bytes_, static_cast<std::int64_t>(start.at.row));
    putBytes(bytes_, static_cast<std::int32_t>(start.at.phase));
    putBytes(bytes_, static_cast<std::int32_t>(start.openGroups));
    const Accumulators& a = start.acc;
    putBytes(bytes_, static_cast<std::int64_t>(a.totalCount));
    putBytes(bytes_, static_cast<std::uint32_t>(a.sums.size()));
    for (const auto& sums : a.sums) putSums(bytes_, sums);
    putCounts(bytes_, a.counts);
    putSums(bytes_, a.totals);
    putBytes(bytes_, static_cast<std::uint32_t>(a.groupSplits.size()));
    for (const auto& split : a.groupSplits) putSplit(bytes_, split);
    putSplit(bytes_, a.totalSplits);
    places_.push_back({offset, static_cast<std::uint32_t>(bytes_.size() - offset)});
}

Checkpoint PageStarts::operator[](std::size_t index) const {
    assert(index < places_.size());
    const char* p = bytes_.data() + places_[index].offset;
    Checkpoint start;
    start.at.row = static_cast<long>(takeBytes<std::int64_t>(p));
    start.at.phase = takeBytes<std::int32_t>(p);
    start.openGroups = takeBytes<std::int32_t>(p);
    Accumulators& a = start.acc;
    a.totalCount = static_cast<long>(takeBytes<std::int64_t>(p));
    a.sums.resize(takeBytes<std::uint32_t>(p));
    for (auto& sums : a.sums) sums = takeSums(p);
    a.counts = takeCounts(p);
    a.totals = takeSums(p);
    a.groupSplits.resize(takeBytes<std::uint32_t>(p));
    for (auto& split : a.groupSplits) split = takeSplit(p);
    a.totalSplits = takeSplit(p);
    // Checks that decoding used exactly the bytes the record was stored with.
    assert(p == bytes_.data() + places_[index].offset + places_[index].length);
    return start;
}

void PageStarts::set(std::size_t index, const Checkpoint& start) {
    assert(index < places_.size());
    // Appends the new record, moves its place into index and drops the appended place, so size()
    // stays the same.
    push_back(start);
    places_[index] = places_.back();
    places_.pop_back();
}

void PageStarts::truncate(std::size_t count) {
    // A larger count is ignored, and bytes_ is not shrunk, so later push_back calls append after
    // the dropped records.
    if (count < places_.size()) places_.resize(count);
}

}  // namespace quarnel::engine
