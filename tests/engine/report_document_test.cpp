// The layout model: rows counted and cut into pages with group headers,
// footers and totals kept together sensibly, and any page printed again from
// its own rows with the same result as printing in order.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "report_fixture.h"

namespace quarnel::engine {
namespace {

using testing::groupedDocument;
using testing::groupedSource;

// The body lines of a page, one text per line: its texts joined by " | ".
std::vector<std::string> bodyLines(const PageContent& page, double bodyTop) {
    std::map<double, std::string> byY;
    for (const auto& t : page.texts) {
        if (t.y < bodyTop) continue;
        auto& line = byY[t.y];
        line += (line.empty() ? "" : " | ") + t.text;
    }
    std::vector<std::string> out;
    for (auto& [y, text] : byY) out.push_back(text);
    return out;
}

double bodyTop(const PageContent& page) {
    for (const auto& t : page.texts) {
        if (t.style == TextStyle::Caption) return t.y + 1;
    }
    return 0;
}

TEST(ReportDocument, PagesGroupsSubtotalsAndTotals) {
    auto source = groupedSource();
    auto doc = groupedDocument(source);
    ASSERT_EQ(doc->layout().linesPerPage(), 8);
    EXPECT_EQ(doc->recordCount(), 18);
    ASSERT_EQ(doc->pageCount(), 5);
    EXPECT_EQ(source->opens, 1);  // counting and the first page: one run of the data set

    // Each page keeps its last line for the sums carried forward; a page
    // that starts inside a group repeats the group's header under the sums
    // brought forward.
    const std::vector<std::vector<std::string>> expected = {
        {"Cat A", "A01 | 1.50 | 01/03/2024", "A02 | 3.00 | 02/03/2024", "A03 | 4.50 | 03/03/2024",
         "A04 | 6.00 | 04/03/2024", "A05 | 7.50 | 05/03/2024", "Total A (5) | 22.50",
         "Carried forward | 22.50"},  // "Cat B" would stand alone at the foot: it moves on with its first row
        {"Brought forward | 22.50", "Cat B", "B01 | 100.00 | 01/03/2024", "B02 | 200.00 | 02/03/2024",
         "B03 | 300.00 | 03/03/2024", "B04 | 400.00 | 04/03/2024", "B05 | 500.00 | 05/03/2024", "Carried forward | 1,522.50"},
        {"Brought forward | 1,522.50", "Cat B (continued)", "B06 | 600.00 | 06/03/2024", "B07 | 700.00 | 07/03/2024",
         "B08 | 800.00 | 08/03/2024", "B09 | 900.00 | 09/03/2024", "B10 | 1,000.00 | 10/03/2024",
         "Carried forward | 5,522.50"},
        {"Brought forward | 5,522.50", "Cat B (continued)", "B11 | 1,100.00 | 11/03/2024", "B12 | 1,200.00 | 12/03/2024",
         "Total B (12) | 7,800.00", "Cat C", "C01 | 1,234.50 | 01/03/2024", "Carried forward | 9,057.00"},  // summed over three pages
        {"Brought forward | 9,057.00", "Cat C (continued)", "Total C (1) | 1,234.50", "All (18) | 9,057.00"},
    };
    for (int p = 0; p < doc->pageCount(); ++p) {
        const auto page = doc->page(p);
        EXPECT_EQ(bodyLines(page, bodyTop(page)), expected[p]) << "page " << p;
    }
    EXPECT_EQ(source->opens, 1);  // a report this small is kept while counted: never run again

    const auto last = doc->page(4);
    bool header = false, user = false, pageNo = false, captions = false;
    for (const auto& t : last.texts) {
        header = header || (t.style == TextStyle::Title && t.text == "Stock, \"all\" <godowns>");
        user = user || t.text == "User: Asha";
        pageNo = pageNo || t.text == "Page 5 of 5";
        captions = captions || (t.style == TextStyle::Caption && t.text == "Quantity");
    }
    EXPECT_TRUE(header && user && pageNo && captions);

    ASSERT_EQ(doc->outline().size(), 3u);
    EXPECT_EQ(doc->outline()[1].text, "Cat B");
    EXPECT_EQ(doc->outline()[1].page, 1);
    EXPECT_EQ(doc->outline()[2].page, 3);
}

TEST(ReportDocument, CarryForwardCanBeSwitchedOff) {
    const std::string text = std::string(testing::kGroupedDefinition) + "carry_forward = false\n";  // [totals] is last
    ReportDefinition def = parseDefinition(text, "grouped.rpt");
    auto doc = ReportDocument::build(def, resolveParameters(def, {}), groupedSource(), DateTime{});
    ASSERT_EQ(doc->pageCount(), 4);
    const auto p2 = doc->page(2);
    const auto lines = bodyLines(p2, bodyTop(p2));
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "Cat B (continued)");
    EXPECT_EQ(lines[1], "B08 | 800.00 | 08/03/2024");
    EXPECT_EQ(lines[6], "Total B (12) | 7,800.00");
}

TEST(ReportDocument, AnyPageOutOfOrderMatchesThePagesInOrder) {
    auto inOrder = groupedDocument(groupedSource());
    std::vector<std::vector<std::string>> expected;
    for (int p = 0; p < inOrder->pageCount(); ++p) {
        const auto page = inOrder->page(p);
        expected.push_back(bodyLines(page, bodyTop(page)));
    }
    auto jumping = groupedDocument(groupedSource());
    for (int p : {3, 1, 4, 2, 0, 3, 2}) {
        const auto page = jumping->page(p);
        EXPECT_EQ(bodyLines(page, bodyTop(page)), expected[p]) << "page " << p;
    }
}

TEST(ReportDocument, FindsTextFromAGivenPage) {
    auto doc = groupedDocument(groupedSource());
    EXPECT_EQ(doc->findText("total b", 0), 3);
    EXPECT_EQ(doc->findText("B02", 0), 1);
    EXPECT_EQ(doc->findText("B02", 2), std::nullopt);
    EXPECT_EQ(doc->findText("all (18)", 0), 4);
}

TEST(ReportDocument, EmptyReportHasOnePageWithItsTotal) {
    auto doc = groupedDocument(groupedSource({}));
    EXPECT_EQ(doc->recordCount(), 0);
    ASSERT_EQ(doc->pageCount(), 1);
    const auto page = doc->page(0);
    EXPECT_EQ(bodyLines(page, bodyTop(page)), std::vector<std::string>{"All (0) | 0.00"});
}

// Documents of two kinds, some cancelled: totals kept apart by status.
std::shared_ptr<ReportDocument> documents(const std::string& definition) {
    std::vector<Row> rows;
    auto add = [&](const char* kind, const char* no, const char* status, double amount, const char* day) {
        rows.push_back({db::Value(kind), db::Value(no), db::Value(status), db::Value(amount), db::Value(day), db::Value(148)});
    };
    add("Arrival", "GA-1", "Valid", 100, "2025-01-02");
    add("Arrival", "GA-2", "Cancelled", 40, "2025-01-03");
    add("Arrival", "GA-3", "Valid", 5, "2025-01-04");
    add("Despatch", "DS-1", "Valid", 7, "2025-02-01");
    auto source = std::make_shared<testing::MemoryRowSource>(
        std::vector<std::string>{"Kind", "DocNo", "Status", "Amount", "Day", "Opening"}, std::move(rows));
    ReportDefinition def = parseDefinition(definition, "documents.rpt");
    ParameterSet params = resolveParameters(def, {{0, "@fromdate;2025/01/01;true"}});
    return ReportDocument::build(std::move(def), std::move(params), source, DateTime{2026, 3, 31, 0, 0, 0});
}

constexpr const char* kDocuments = R"toml(
[data]
sql = "SELECT * FROM docs WHERE {selection}"
[parameters]
"@fromdate" = { type = "date" }
[header]
title = "Documents from {?@fromdate}"
date_range = "Since {?@fromdate:yyyy-mm-dd}"
[[columns]]
caption = "Document"
field = "DocNo"
[[columns]]
caption = "Status"
field = "Status"
[[columns]]
caption = "Amount"
field = "Amount"
format = "#,##0.00"
[[groups]]
field = "Kind"
header = "{Kind} from {Day:dd.mm.yyyy}, opening {Opening:#,##0.00}, on {Day:date}"
footer = "{Kind} ({count})"
subtotals = ["Amount"]
split_totals_by = "Status"
[totals]
caption = "All ({count})"
sum = ["Amount"]
split_totals_by = "Status"
split_caption = "{Status} documents ({count})"
carry_forward = false
)toml";

TEST(ReportDocument, SplitTotalsPrintEachValueApart) {
    auto doc = documents(kDocuments);
    ASSERT_EQ(doc->pageCount(), 1);
    const auto page = doc->page(0);
    EXPECT_EQ(bodyLines(page, bodyTop(page)),
              (std::vector<std::string>{
                  "Arrival from 02.01.2025, opening 148.00, on 02/01/2025", "GA-1 | Valid | 100.00",
                  "GA-2 | Cancelled | 40.00", "GA-3 | Valid | 5.00", "Arrival (2) - Valid | 105.00",
                  "Arrival (1) - Cancelled | 40.00", "Despatch from 01.02.2025, opening 148.00, on 01/02/2025",
                  "DS-1 | Valid | 7.00", "Despatch (1) - Valid | 7.00", "Valid documents (3) | 112.00",
                  "Cancelled documents (1) | 40.00"}));
    // A date parameter prints in the short date setting, or in the mark's own pattern.
    std::vector<std::string> header;
    for (const auto& t : page.texts) {
        if (t.style == TextStyle::Title || t.style == TextStyle::Heading) header.push_back(t.text);
    }
    EXPECT_EQ(header, (std::vector<std::string>{"Documents from 01/01/2025", "Since 2025-01-01"}));
}

TEST(ReportDocument, SplitTotalsAtTheTopLevelAndTheirMistakes) {
    const std::string split = "split_totals_by = \"Status\"\nsplit_caption = \"{Status} documents ({count})\"\n";
    std::string topLevel = kDocuments;
    topLevel.erase(topLevel.find(split), split.size());
    topLevel = split + topLevel;
    auto doc = documents(topLevel);
    const auto page = doc->page(0);
    const auto lines = bodyLines(page, bodyTop(page));
    EXPECT_EQ(lines.back(), "Cancelled documents (1) | 40.00");

    const std::pair<std::string, std::string> wrong[] = {
        {"split_totals_by = \"Status\"\n[data]\nsql = \"SELECT 1\"\n[[columns]]\nfield = \"a\"\n",
         "'split_totals_by' needs a [totals] section whose sums it splits"},
        {std::string(kDocuments).replace(std::string(kDocuments).find("{Status} documents"), 8, "{Kind}"),
         "'split_caption' of [totals] may name only its split field {Status}"},
    };
    for (const auto& [text, message] : wrong) {
        try {
            documents(text);
            ADD_FAILURE() << "no error for " << message;
        } catch (const QuarnelError& e) {
            EXPECT_NE(e.description().find(message), std::string::npos) << e.description();
        }
    }
}

TEST(ReportDocument, ColumnTheDataSetLacksIsNamed) {
    ReportDefinition def = parseDefinition(testing::kGroupedDefinition, "grouped.rpt");
    def.columns[1].field = "Quantity";
    try {
        ReportDocument::build(def, resolveParameters(def, {}), groupedSource(), DateTime{});
        FAIL() << "no error";
    } catch (const QuarnelError& e) {
        EXPECT_EQ(e.description(), "grouped.rpt: column 2 names the column 'Quantity', which the data set does not return");
    }
}

// The first page from a query limited to it, the rest counted on a thread
// whose query waits for `release`: page 1 shows before the count has read a
// row, and once counted every page is the one a plain run prints.
struct StartedRun {
    std::shared_ptr<testing::MemoryRowSource> first, all;
    std::promise<void> release;
    std::shared_ptr<ReportDocument> doc;

    explicit StartedRun(std::shared_ptr<RunControl> control = nullptr) {
        ReportDefinition def = parseDefinition(testing::kGroupedDefinition, "grouped.rpt");
        auto rows = testing::groupedRows();
        const long limit = ReportDocument::firstPageRows(def);
        EXPECT_LT(limit, static_cast<long>(rows.size()));  // the fixture must need the count
        first = groupedSource({rows.begin(), rows.begin() + limit});
        all = groupedSource();
        auto released = release.get_future().share();
        auto opener = [all = all, released] {
            released.wait();
            return all->open();
        };
        ParameterSet params = resolveParameters(def, {});
        doc = ReportDocument::start(std::move(def), std::move(params), all, first, opener, DateTime{2024, 3, 31, 0, 0, 0},
                                    std::move(control));
    }
};

std::vector<std::string> pageTexts(ReportDocument& doc, int index) {
    std::vector<std::string> out;
    for (const auto& t : doc.page(index).texts) out.push_back(t.text);
    return out;
}

TEST(ReportDocument, FirstPageAtOnceThenEveryPageAsOneRunPrintsIt) {
    auto plain = groupedDocument(groupedSource());
    StartedRun run;
    ReportDocument& doc = *run.doc;
    ASSERT_TRUE(doc.counting());
    EXPECT_EQ(doc.pagesSoFar(), 1);
    // The count has read nothing yet, but page 1 has rows: the window's common
    // end must not take the run for "No data to Print".
    EXPECT_GT(doc.rowsSoFar(), 0);
    const auto early = doc.page(0);
    EXPECT_EQ(bodyLines(early, bodyTop(early)), bodyLines(plain->page(0), bodyTop(early)));
    bool pageOnly = false;
    for (const auto& t : early.texts) pageOnly = pageOnly || t.text == "Page 1";  // the total is not known yet
    EXPECT_TRUE(pageOnly);

    run.release.set_value();
    doc.waitCounted();
    EXPECT_FALSE(doc.counting());
    ASSERT_EQ(doc.pageCount(), plain->pageCount());
    EXPECT_EQ(doc.recordCount(), 18);
    for (int p : {0, 3, 1, 4, 2}) EXPECT_EQ(pageTexts(doc, p), pageTexts(*plain, p)) << "page " << p;
    ASSERT_EQ(doc.outline().size(), 3u);
    EXPECT_EQ(doc.outline()[2].page, 3);
    EXPECT_EQ(run.all->opens, 1);  // the count's run; the pages come from the rows it kept
    EXPECT_EQ(run.first->opens, 1);
}

// The count holds the document while it runs, so whoever showed it may let
// go mid-count: the document then lives until the count ends and goes with
// it, on the count's own thread, which must neither wait for itself nor be
// left running against a document already gone.
TEST(ReportDocument, TheCountKeepsTheDocumentUntilItEnds) {
    std::weak_ptr<ReportDocument> watched;
    {
        StartedRun run;
        watched = run.doc;
        run.doc.reset();
        EXPECT_FALSE(watched.expired()) << "the count must hold the document";
        run.release.set_value();
    }
    for (int i = 0; i < 1000 && !watched.expired(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(watched.expired()) << "the document outlives its count";
}

// A report whose page 1 comes from its own first-page statement, which leaves
// the group header's figure (known only from every row) null: page 1 shows
// the header meant for that while the rest is counted, and the figure once
// counted. Its rows are fewer than a page here, yet the count must still run,
// since only the whole data set brings the figure.
struct NotedRun {
    std::shared_ptr<testing::MemoryRowSource> first, all;
    std::promise<void> release;
    std::shared_ptr<ReportDocument> doc;

    explicit NotedRun(std::vector<std::string> firstNames = {"Category", "Code", "Qty", "Day", "Noted"}) {
        std::string text = testing::kGroupedDefinition;
        text.replace(text.find("[parameters]"), 0,
                     "first_page_sql = \"SELECT Category, Code, Qty, Day, NULL AS Noted FROM stock WHERE {selection}\"\n");
        text.replace(text.find("header = \"Cat {Category}\""), std::string("header = \"Cat {Category}\"").size(),
                     "header = \"Cat {Category}, noted {Noted}\"\nheader_while_counting = \"Cat {Category}, counting\"");
        ReportDefinition def = parseDefinition(text, "noted.rpt");
        std::vector<Row> rows = testing::groupedRows(), firstRows;
        for (auto& row : rows) {
            if (firstRows.size() < 3) {
                firstRows.push_back(row);
                firstRows.back().push_back(db::Value());
            }
            row.push_back(db::Value(7));
        }
        first = std::make_shared<testing::MemoryRowSource>(std::move(firstNames), std::move(firstRows));
        all = std::make_shared<testing::MemoryRowSource>(std::vector<std::string>{"Category", "Code", "Qty", "Day", "Noted"},
                                                         std::move(rows));
        auto released = release.get_future().share();
        auto opener = [all = all, released] {
            released.wait();
            return all->open();
        };
        ParameterSet params = resolveParameters(def, {});
        doc = ReportDocument::start(std::move(def), std::move(params), all, first, opener, DateTime{2024, 3, 31, 0, 0, 0});
    }
};

TEST(ReportDocument, FiguresOnlyTheWholeDataSetGivesArriveWithTheCount) {
    NotedRun run;
    ReportDocument& doc = *run.doc;
    ASSERT_TRUE(doc.counting());
    const auto early = doc.page(0);
    EXPECT_EQ(bodyLines(early, bodyTop(early)).front(), "Cat A, counting");

    run.release.set_value();
    doc.waitCounted();
    EXPECT_EQ(doc.recordCount(), 18);
    const auto counted = doc.page(0);
    EXPECT_EQ(bodyLines(counted, bodyTop(counted)).front(), "Cat A, noted 7");
    EXPECT_EQ(run.all->opens, 1);
}

TEST(ReportDocument, AFirstPageStatementWithOtherColumnsFailsTheCount) {
    NotedRun run({"Code", "Category", "Qty", "Day", "Noted"});
    run.release.set_value();
    try {
        run.doc->waitCounted();
        FAIL() << "no error";
    } catch (const QuarnelError& e) {
        EXPECT_EQ(e.description(), "The report's first page statement gives other columns than its data set: Stock by category");
    }
}

TEST(ReportDocument, StoppedCountKeepsThePagesLaidOut) {
    auto control = std::make_shared<RunControl>();
    StartedRun run(control);
    control->stop();
    run.release.set_value();
    run.doc->waitCounted();  // a stop is no error
    EXPECT_TRUE(run.doc->stopped());
    // What was laid out before the stop stays, and no more: the last page read is not whole.
    EXPECT_GE(run.doc->pagesSoFar(), 1);
    EXPECT_LT(run.doc->pagesSoFar(), 5);
    const auto page = run.doc->page(0);
    EXPECT_EQ(bodyLines(page, bodyTop(page)).front(), "Cat A");

    // A plain run stopped on its way fails with the stop, which callers tell
    // apart from an error.
    ReportDefinition def = parseDefinition(testing::kGroupedDefinition, "grouped.rpt");
    try {
        ReportDocument::build(def, resolveParameters(def, {}), groupedSource(), DateTime{}, control);
        ADD_FAILURE() << "not stopped";
    } catch (const QuarnelError& e) {
        EXPECT_TRUE(isStopError(e)) << e.description();
    }
}

}  // namespace
}  // namespace quarnel::engine
