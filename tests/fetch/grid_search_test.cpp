// The grid operations the lookup relies on (sort with its fast path, paste,
// header format) and the leftmost-match search over a sorted column.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <stdexcept>

#include "common/error.h"
#include "fetch/item_search.h"
#include "forms/flex_grid.h"
#include "support/counting_rows.h"

using namespace quarnel;
using quarnel::forms::FlexGrid;
using quarnel::forms::GridSort;

namespace {

// A grid with a header row and one row per value in column 1 (column 0 holds
// the original position, so moves can be followed).
FlexGrid gridOf(const std::vector<std::string>& values) {
    FlexGrid g;
    // The grid gets one row more than there are values, so row 0 stays the header; three values
    // give a 4 by 2 grid with data in rows 1 to 3.
    g.resize(static_cast<int>(values.size()) + 1, 2);
    for (std::size_t i = 0; i < values.size(); ++i) {
        g.at(static_cast<int>(i) + 1, 0) = std::to_string(i);
        g.at(static_cast<int>(i) + 1, 1) = values[i];
    }
    return g;
}

// Reads from row 1 up to the last row and skips the header, so the result lines up index for index
// with the vector given to gridOf.
std::vector<std::string> column(const FlexGrid& g, int c) {
    std::vector<std::string> out;
    for (int r = 1; r < g.rows; ++r) out.push_back(g.at(r, c));
    return out;
}

}  // namespace

// The expected order shows several rules. " 2 ", with its spaces, still sorts as a number, and 9
// comes before 10. Numbers come ahead of text. Text compares without case, and that includes
// accented letters. Equal values keep the order they came in, in both directions: "Alpha" stays
// ahead of "alpha" and "Émile" ahead of "émile" even when descending.
TEST(GridSort, GenericOrderPutsNumbersFirstAndIgnoresCaseKeepingTiesInPlace) {
    auto g = gridOf({"beta", "10", "Alpha", "9", " 2 ", "alpha", "Émile", "émile", "b"});
    // Returns true because the values start out of order and the rows have to move.
    EXPECT_TRUE(g.sortRows(1, 1, GridSort::GenericAscending));
    EXPECT_EQ(column(g, 1), (std::vector<std::string>{" 2 ", "9", "10", "Alpha", "alpha", "b", "beta", "Émile", "émile"}));

    g.sortRows(1, 1, GridSort::GenericDescending);
    // Descending flips the order of unequal values only; the tied pairs are not reversed.
    EXPECT_EQ(column(g, 1), (std::vector<std::string>{"Émile", "émile", "beta", "b", "Alpha", "alpha", "10", "9", " 2 "}));
}

TEST(GridSort, ColumnRangeComparesColumnsInOrder) {
    FlexGrid g;
    // Five rows are one header plus four data rows, and column 0 is left empty. Sorting columns 1
    // to 2 compares column 1 first and uses column 2 only on a tie. "A" and "a" tie, so 3 goes
    // before 9. The two "B" rows order as 1 then 2, which gives 3, 9, 1, 2.
    g.resize(5, 3);
    const char* rows[][2] = {{"B", "2"}, {"A", "9"}, {"B", "1"}, {"a", "3"}};
    // The comma operator fills both cells of a row in one statement.
    for (int r = 0; r < 4; ++r) g.at(r + 1, 1) = rows[r][0], g.at(r + 1, 2) = rows[r][1];
    g.sortRows(1, 2, GridSort::GenericAscending);
    EXPECT_EQ(column(g, 2), (std::vector<std::string>{"3", "9", "1", "2"}));
}

TEST(GridSort, ColumnOutsideTheGridFails) {
    FlexGrid g;
    g.resize(2, 1);
    try {
        // Column 5 lies past the only column, so the call must throw QuarnelError with
        // kGridInvalidCol. FAIL is reached only if nothing is thrown.
        g.sortRows(5, 5, GridSort::GenericAscending);
        FAIL() << "sorting a missing column must fail";
    } catch (const QuarnelError& e) {
        EXPECT_EQ(e.number(), forms::kGridInvalidCol);
    }
}

TEST(GridSort, SortingAgainSkipsTheWorkAndMatchesAFreshSort) {
    std::mt19937 rng(7);
    std::vector<std::string> values;
    // Seed 7 makes the run repeatable. Each value is a letter followed by 0 to 49, so among 2000
    // values there are many duplicates to test stable ties.
    for (int i = 0; i < 2000; ++i) values.push_back(std::string(1, static_cast<char>('a' + rng() % 26)) + std::to_string(rng() % 50));
    auto g = gridOf(values);
    g.sortRows(1, 1, GridSort::GenericAscending);
    // This snapshot of every cell after a real sort is the reference for the repeated sorts.
    const auto sorted = g.cells;

    EXPECT_FALSE(g.sortRows(1, 1, GridSort::GenericAscending));  // remembered order
    EXPECT_EQ(g.cells, sorted);

    FlexGrid copy = g;  // another grid: no memory, one pass finds the order holding
    EXPECT_FALSE(copy.sortRows(1, 1, GridSort::GenericAscending));
    EXPECT_EQ(copy.cells, sorted);

    // A changed cell must not be hidden by the remembered order.
    g.at(1, 1) = "zzz";
    // After the edit the grid must really sort again and return true. It is checked against a
    // fresh grid built from the same column 1 values; only column 1 is compared, because the fresh
    // grid numbers column 0 anew.
    EXPECT_TRUE(g.sortRows(1, 1, GridSort::GenericAscending));
    auto fresh = gridOf(column(g, 1));
    fresh.sortRows(1, 1, GridSort::GenericAscending);
    EXPECT_EQ(column(g, 1), column(fresh, 1));
    // "zzz" sorts after every letter-and-digit value, so it must end up on the last row.
    EXPECT_EQ(g.at(g.lastRow(), 1), "zzz");
}

TEST(GridPaste, BlockFillsTheSelectionRowByRow) {
    FlexGrid g;
    g.resize(4, 3);
    g.select(1, 1, 2, 2);
    // The selection covers 2 by 2 cells, filled left to right and then down. The fifth value has
    // no cell left and is ignored, and cells outside the selection stay empty.
    g.pasteBlock({"a", "b", "c", "d", "dropped"});
    EXPECT_EQ(g.at(1, 1), "a");
    EXPECT_EQ(g.at(1, 2), "b");
    EXPECT_EQ(g.at(2, 1), "c");
    EXPECT_EQ(g.at(2, 2), "d");
    EXPECT_EQ(g.at(3, 1), "");
    EXPECT_EQ(g.at(1, 0), "");
}

TEST(GridFormat, SectionsHeadTheColumnsThatExistAndThoseAddedLater) {
    FlexGrid g;
    g.resize(2, 1);
    // The format splits at '|' into "", "Code  " and " Name", with spaces kept. The empty first
    // section heads column 0.
    g.setFormatString("|Code  | Name");
    EXPECT_EQ(g.at(0, 0), "");
    g.resize(2, 3);
    // Headings for columns 1 and 2 were given while the grid had one column; they are applied once
    // resize adds those columns.
    EXPECT_EQ(g.at(0, 1), "Code  ");
    EXPECT_EQ(g.at(0, 2), " Name");
    EXPECT_GT(g.colWidths[1], 0);
}

// A grid filled from a source as it is wanted holds, once read, exactly the
// rows of one filled whole; a sort reads the rest first, so it orders the
// whole result, not the rows read so far.
TEST(GridRows, ReadAsWantedTheyEqualAWholeReadAndASortReadsTheRestFirst) {
    using quarnel::testing::CountingRows;
    // 5000 source rows, 3 columns wide, with a first lazy block of 100 rows.
    constexpr int kRows = 5000, kWidth = 3, kFirst = 100;
    // Each call attaches a new CountingRows and passes it out through rows, so the test can read
    // how many rows the source handed over (asked).
    const auto filled = [&](bool whole, std::shared_ptr<CountingRows>& rows) {
        FlexGrid g;
        g.resize(1, kWidth);
        rows = std::make_shared<CountingRows>(kRows, kWidth);
        g.setRowSource(rows);
        if (whole) g.readAllRows();
        else EXPECT_EQ(g.readMoreRows(kFirst), kFirst);
        return g;
    };
    std::shared_ptr<CountingRows> rows;
    const FlexGrid whole = filled(true, rows);
    ASSERT_EQ(whole.lastRow(), kRows);
    ASSERT_FALSE(whole.hasPendingRows());

    struct Sort {
        int from, to;
        GridSort order;
    };
    const Sort sorts[] = {{1, 1, GridSort::GenericAscending}, {1, 1, GridSort::GenericDescending},
                          {1, 2, GridSort::GenericAscending}, {2, 2, GridSort::GenericDescending}};
    for (const Sort& sort : sorts) {
        SCOPED_TRACE(::testing::Message() << "columns " << sort.from << "-" << sort.to);
        FlexGrid lazy = filled(false, rows);
        EXPECT_EQ(rows->asked, kFirst) << "nothing beyond the first block before it is wanted";
        EXPECT_TRUE(lazy.hasPendingRows());
        EXPECT_EQ(lazy.lastRow(), kFirst);
        // Cells are stored row by row, so the lazy grid's header and first 100 rows must equal the
        // start of the whole grid's cells.
        EXPECT_TRUE(std::equal(lazy.cells.begin(), lazy.cells.end(), whole.cells.begin()));

        FlexGrid expected = whole;
        expected.sortRows(sort.from, sort.to, sort.order);
        lazy.sortRows(sort.from, sort.to, sort.order);
        // The sort must have read the remaining rows itself: nothing is pending, and rows and
        // cells match a sort of the fully read grid.
        EXPECT_FALSE(lazy.hasPendingRows());
        EXPECT_EQ(lazy.rows, expected.rows);
        EXPECT_EQ(lazy.cells, expected.cells);
    }
}

TEST(GridRows, ASourceThatFailsIsLetGoAndTheGridKeepsWhatItRead) {
    FlexGrid g;
    g.resize(1, 2);
    g.setRowSource(std::make_shared<quarnel::testing::CountingRows>(1000, 2, 150));
    EXPECT_EQ(g.readMoreRows(100), 100);
    // With this source, the second block of 100 throws std::runtime_error, and the error reaches
    // the caller.
    EXPECT_THROW(g.readMoreRows(100), std::runtime_error);
    // After the failure the source is dropped, and the 100 rows already read stay in the grid.
    EXPECT_FALSE(g.hasPendingRows());
    EXPECT_EQ(g.lastRow(), 100);
    // The cells are flat: 101 rows (header plus 100) times 2 columns.
    EXPECT_EQ(g.cells.size(), 101u * 2);
    EXPECT_EQ(g.at(100, 0), "100");

    // Rows that would no longer follow on are let go by a resize.
    g.setRowSource(std::make_shared<quarnel::testing::CountingRows>(10, 2));
    // Resizing drops the rows the newly attached source still had pending.
    g.resize(2, 2);
    EXPECT_FALSE(g.hasPendingRows());
}

TEST(ItemSearch, NumericColumnFindsTheFirstRowStartingWithTheNumber) {
    // Sorted as numbers or as text, the first row whose first two characters read 12 wins.
    auto numeric = gridOf({"3", "12", "120"});
    // Sorted as numbers, "3" comes first, so the first cell starting with "12" is row 2. In text
    // order "12" sorts first and is row 1.
    EXPECT_EQ(fetch::findFirstRowStartingWith(numeric, 1, "12"), 2);
    auto text = gridOf({"12", "120", "3"});
    EXPECT_EQ(fetch::findFirstRowStartingWith(text, 1, "12"), 1);
}

TEST(ItemSearch, TextColumnMatchesPrefixesWithoutRegardToCase) {
    auto g = gridOf({"Anchor", "bolt", "Bolt 10", "BOLT 12", "müller", "Müller 2", "nut"});
    // nullopt means no row matches.
    const std::pair<std::string, std::optional<int>> cases[] = {
        {"bolt", 2}, {"BOLT 1", 3}, {"b", 2}, {"MÜ", 5}, {"Müller 2", 6}, {"nuts", std::nullopt},
        {"zz", std::nullopt}, {"a", 1},
    };
    // "BOLT 1" matches "Bolt 10" (row 3) without regard to case, and "MÜ" folds case on a
    // non-ASCII letter. "nuts" is longer than "nut" and matches nothing. "zz" sorts past every row
    // and finds nothing.
    for (const auto& [text, row] : cases) EXPECT_EQ(fetch::findFirstRowStartingWith(g, 1, text), row) << text;
}

TEST(ItemSearch, AgreesWithALinearScanOnAnySortedColumn) {
    // Seed 11 gives 20 repeatable rounds of 1 to 300 values, each 1 to 4 letters long and drawn
    // from a, A, b, B and c, so case-only ties are frequent.
    std::mt19937 rng(11);
    for (int round = 0; round < 20; ++round) {
        std::vector<std::string> values;
        const int n = 1 + static_cast<int>(rng() % 300);
        for (int i = 0; i < n; ++i) {
            std::string v;
            for (int k = 0, len = 1 + static_cast<int>(rng() % 4); k < len; ++k) v += "aAbBc"[rng() % 5];
            values.push_back(v);
        }
        auto g = gridOf(values);
        g.sortRows(1, 1, GridSort::GenericAscending);
        // "AB" tests matching without case. "d" sorts after every value, so it must return
        // nullopt.
        for (const char* text : {"a", "AB", "b", "cc", "bca", "d"}) {
            std::optional<int> expected;
            for (int r = 1; r < g.rows && !expected; ++r) {
                // substr returns the whole cell when the cell is shorter than text. The reference
                // is therefore the first row whose first characters, taken to text's length, equal
                // text without regard to case.
                const std::string prefix = g.at(r, 1).substr(0, std::string(text).size());
                if (forms::compareNoCase(prefix, text) == 0) expected = r;
            }
            EXPECT_EQ(fetch::findFirstRowStartingWith(g, 1, text), expected) << text << " in round " << round;
        }
    }
}
