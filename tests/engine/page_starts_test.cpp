// Page starts kept as bytes come back as the checkpoints they were: every
// sum, count and split part, whatever the values that key the splits.
#include <gtest/gtest.h>

#include "engine/layout/page_starts.h"

namespace quarnel::engine {
namespace {

// Decimal::parse's result is dereferenced unchecked, so every figure passed in must be decimal
// text it accepts.
Sum sum(const char* figure, bool counted, bool blank) {
    Sum s;
    s.value = *Decimal::parse(figure);
    s.counted = counted;
    s.blank = blank;
    return s;
}

// Several parts are derived from row so each checkpoint differs: row 80 gives at {80, 2},
// totalCount 240 and counts {80, 7}. The split keys cover a non-ASCII text, a double, a null value
// and a leap-day date, and groupSplits ends with an empty SplitSums, so every key kind and an
// empty split must survive the byte form.
Checkpoint checkpoint(long row, const char* figure) {
    Checkpoint c;
    c.at = {row, 2};
    c.openGroups = 2;
    c.acc.totalCount = row * 3;
    c.acc.sums = {{sum(figure, true, false), sum("0", false, true)}, {}};
    c.acc.counts = {row, 7};
    c.acc.totals = {sum("-12345678901234.5678", true, false)};
    SplitSums split;
    split.keys = {db::Value("Müller"), db::Value(3.25), db::Value(), db::Value(DateTime{2024, 2, 29, 0, 0, 0})};
    split.sums = {{sum(figure, true, false)}, {}, {sum("1", true, false)}, {sum("0.0001", true, false)}};
    split.counts = {1, 0, 2, 3};
    c.acc.groupSplits = {split, SplitSums{}};
    c.acc.totalSplits = split;
    return c;
}

// The size check is an ASSERT, so a short result stops the helper before the loop indexes past its
// end.
void expectSums(const std::vector<Sum>& got, const std::vector<Sum>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t k = 0; k < want.size(); ++k) {
        EXPECT_EQ(got[k].value, want[k].value);
        EXPECT_EQ(got[k].counted, want[k].counted);
        EXPECT_EQ(got[k].blank, want[k].blank);
    }
}

void expectSplit(const SplitSums& got, const SplitSums& want) {
    EXPECT_EQ(got.keys, want.keys);
    ASSERT_EQ(got.sums.size(), want.sums.size());
    for (std::size_t k = 0; k < want.sums.size(); ++k) expectSums(got.sums[k], want.sums[k]);
    EXPECT_EQ(got.counts, want.counts);
}

void expectSame(const Checkpoint& got, const Checkpoint& want) {
    EXPECT_EQ(got.at, want.at);
    EXPECT_EQ(got.openGroups, want.openGroups);
    EXPECT_EQ(got.acc.totalCount, want.acc.totalCount);
    ASSERT_EQ(got.acc.sums.size(), want.acc.sums.size());
    for (std::size_t k = 0; k < want.acc.sums.size(); ++k) expectSums(got.acc.sums[k], want.acc.sums[k]);
    EXPECT_EQ(got.acc.counts, want.acc.counts);
    expectSums(got.acc.totals, want.acc.totals);
    ASSERT_EQ(got.acc.groupSplits.size(), want.acc.groupSplits.size());
    for (std::size_t k = 0; k < want.acc.groupSplits.size(); ++k) expectSplit(got.acc.groupSplits[k], want.acc.groupSplits[k]);
    expectSplit(got.acc.totalSplits, want.acc.totalSplits);
}

TEST(PageStarts, EachStartComesBackAsItWasKeptAfterReplacingAndCutting) {
    PageStarts starts;
    std::vector<Checkpoint> kept;
    // Five checkpoints at rows 0, 40, 80, 120 and 160, the odd ones with a large positive figure
    // and the even ones with -0.5.
    for (long row = 0; row < 5; ++row) {
        kept.push_back(checkpoint(row * 40, row % 2 ? "99999999.9999" : "-0.5"));
        starts.push_back(kept.back());
    }
    // kept is changed in step with starts (entry 1 replaced, then cut to four), so index k of both
    // must describe the same checkpoint.
    kept[1] = checkpoint(41, "7");  // a later pass's own idea of page 2
    starts.set(1, kept[1]);
    starts.truncate(4);
    kept.resize(4);
    ASSERT_EQ(starts.size(), kept.size());
    for (std::size_t k = 0; k < kept.size(); ++k) {
        SCOPED_TRACE(k);
        expectSame(starts[k], kept[k]);
    }
}

}  // namespace
}  // namespace quarnel::engine
