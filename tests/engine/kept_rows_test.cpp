// The rows a run keeps while it counts: the first in memory, the rest in a
// temporary file, so a report of any size is read from the database once,
// and rows read back are the rows counted, value for value.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/rows/kept_rows.h"
#include "memory_rows.h"
#include "report_fixture.h"

namespace quarnel::engine {
namespace {

using testing::MemoryRowSource;

// Every kind of value, with the texts a file format could trip on.
std::vector<Row> mixedRows(int n) {
    std::vector<Row> rows;
    for (int i = 0; i < n; ++i) {
        rows.push_back({db::Value(static_cast<long long>(i) * 3'000'000'000LL), db::Value(i * 0.25 - 7),
                        i % 3 ? db::Value(std::string("Müller\t\"") + std::to_string(i)) : db::Value(std::string("a\0b", 3)),
                        i % 4 ? db::Value(DateTime{2024, 2, 29, i % 24, 30, 5}) : db::Value(),
                        db::Value(i % 2 == 0), db::Value(std::string())});
    }
    return rows;
}

std::vector<Row> readAll(const RowSource& source) {
    std::vector<Row> out;
    for (auto rs = source.open(); !rs->eof(); rs->moveNext()) {
        Row row;
        for (int c = 0; c < rs->fieldCount(); ++c) row.push_back(rs->field(c));
        out.push_back(row);
    }
    return out;
}

const std::vector<std::string> kNames{"n", "x", "text", "day", "flag", "empty"};

TEST(KeptRows, RowsPastMemoryComeBackFromTheFileAndTheQueryIsNotRunAgain) {
    const auto rows = mixedRows(3000);
    struct Case {
        const char* label;
        std::size_t limit;
        bool spill;
        int opens;  // runs of the data set when everything is read back
        std::size_t bytes = KeptRows::kDefaultBytes;
    } cases[] = {
        {"all in memory", 5000, true, 0},
        {"most in the file", 7, true, 0},
        {"no file: the rest read again", 7, false, 1},
        {"memory full by its bytes before its rows", 5000, true, 0, 2000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto query = std::make_shared<MemoryRowSource>(kNames, rows);
        auto kept = std::make_shared<KeptRows>(kNames, c.limit, c.spill, c.bytes);
        for (const auto& row : rows) kept->add(row);
        kept->finish(true);
        EXPECT_EQ(kept->whole(), c.spill);
        const KeptRowSource source(kept, query);
        EXPECT_EQ(readAll(source), rows);
        EXPECT_EQ(readAll(source), rows);  // and again, from the first row
        EXPECT_EQ(query->opens, c.opens * 2);
    }
}

TEST(KeptRows, PagesReachTheirRowsByJumpsInAnyOrder) {
    // Jumps forward and back, across memory, the file and its marks, past
    // the end and back: every row read is the row counted there.
    const auto rows = mixedRows(3000);
    const long total = static_cast<long>(rows.size());
    struct Case {
        const char* label;
        bool spill;
        std::size_t counted;  // rows the count reached before it ended
        int opens;
    } cases[] = {
        {"rows in memory and the file", true, rows.size(), 0},
        {"no file: the rest read again", false, rows.size(), 7},
        {"count stopped part-way", true, 1000, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto query = std::make_shared<MemoryRowSource>(kNames, rows);
        auto kept = std::make_shared<KeptRows>(kNames, 7, c.spill);
        for (std::size_t i = 0; i < c.counted; ++i) kept->add(rows[i]);
        kept->finish(c.counted == rows.size());
        const KeptRowSource source(kept, query);
        RowCursor cursor(source, {0, 1, 2, 3, 4, 5});
        for (long n : {0L, 2999L, 2998L, 5L, 6L, 7L, 8L, 262L, 263L, 264L, 1500L, 1499L, 2000L, 2999L, 3000L, 0L,
                       3005L, 1234L, 999L, 1001L}) {
            SCOPED_TRACE(n);
            Row out;
            ASSERT_EQ(cursor.read(n, out), n < total);
            if (n < total) {
                EXPECT_EQ(out, rows[static_cast<std::size_t>(n)]);
            }
        }
        EXPECT_EQ(query->opens, c.opens);
    }
}

TEST(KeptRows, AReaderWaitsForRowsStillBeingCounted) {
    const auto rows = mixedRows(20000);
    auto query = std::make_shared<MemoryRowSource>(kNames, rows);
    auto kept = std::make_shared<KeptRows>(kNames, 100);
    std::thread counting([&] {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            kept->add(rows[i]);
            // A pause with memory just full: the reader reaches the first row
            // past it before the spill file exists.
            if (i % 5000 == 0 || i + 1 == 100) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        kept->finish(true);
    });
    const KeptRowSource source(kept, query);
    const auto read = readAll(source);
    counting.join();
    EXPECT_EQ(read, rows);
    EXPECT_EQ(query->opens, 0);
}

TEST(KeptRows, ACountStoppedPartWayLeavesTheRestToTheDatabase) {
    const auto rows = mixedRows(500);
    auto query = std::make_shared<MemoryRowSource>(kNames, rows);
    auto kept = std::make_shared<KeptRows>(kNames, 10);
    for (int i = 0; i < 300; ++i) kept->add(rows[static_cast<std::size_t>(i)]);
    kept->finish(false);
    EXPECT_FALSE(kept->whole());
    EXPECT_EQ(readAll(KeptRowSource(kept, query)), rows);
    EXPECT_EQ(query->opens, 1);
}

TEST(KeptRows, AReportLargerThanMemoryHoldsIsPrintedWithoutRunningItsStatementAgain) {
    std::vector<Row> rows;
    for (int i = 0; i < 60000; ++i) {
        rows.push_back({db::Value(std::string("Cat ") + char('A' + i / 20000)), db::Value("C" + std::to_string(i)),
                        db::Value(i * 0.5), db::Value(DateTime{2024, 3, 1 + i % 28, 0, 0, 0})});
    }
    auto source = testing::groupedSource(rows);
    auto doc = testing::groupedDocument(source);
    EXPECT_EQ(doc->recordCount(), 60000);
    const auto last = doc->page(doc->pageCount() - 1);
    const auto middle = doc->page(doc->pageCount() / 2);
    const auto first = doc->page(0);
    EXPECT_EQ(source->opens, 1);
    bool total = false;
    for (const auto& t : last.texts) total = total || t.text == "All (60000)";
    EXPECT_TRUE(total);
    EXPECT_FALSE(middle.texts.empty());
    EXPECT_FALSE(first.texts.empty());
}

}  // namespace
}  // namespace quarnel::engine
