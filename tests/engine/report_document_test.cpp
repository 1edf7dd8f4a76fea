// The layout model: rows counted and cut into pages with group headers,
// footers and totals kept together sensibly, and any page printed again from
// its own rows with the same result as printing in order.
#include <gtest/gtest.h>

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
    ASSERT_EQ(doc->pageCount(), 4);
    EXPECT_EQ(source->opens, 1);  // counting and the first page: one run of the data set

    const auto p0 = doc->page(0);
    const auto lines0 = bodyLines(p0, bodyTop(p0));
    ASSERT_EQ(lines0.size(), 7u);  // "Cat B" would stand alone at the foot: it moves on with its first row
    EXPECT_EQ(lines0[0], "Cat A");
    EXPECT_EQ(lines0[1], "A01 | 1.50 | 01/03/2024");
    EXPECT_EQ(lines0[6], "Total A (5) | 22.50");

    const auto p1 = doc->page(1);
    const auto lines1 = bodyLines(p1, bodyTop(p1));
    ASSERT_EQ(lines1.size(), 8u);
    EXPECT_EQ(lines1.front(), "Cat B");
    EXPECT_EQ(lines1.back(), "B07 | 700.00 | 07/03/2024");

    const auto p2 = doc->page(2);
    const auto lines2 = bodyLines(p2, bodyTop(p2));
    ASSERT_EQ(lines2.size(), 8u);
    EXPECT_EQ(lines2[0], "B08 | 800.00 | 08/03/2024");
    EXPECT_EQ(lines2[5], "Total B (12) | 7,800.00");  // summed over two pages
    EXPECT_EQ(lines2[7], "C01 | 1,234.50 | 01/03/2024");

    const auto p3 = doc->page(3);
    EXPECT_EQ(bodyLines(p3, bodyTop(p3)), (std::vector<std::string>{"Total C (1) | 1,234.50", "All (18) | 9,057.00"}));
    EXPECT_EQ(source->opens, 2);  // pages 1 to 3 in order: one more run

    bool header = false, user = false, pageNo = false;
    for (const auto& t : p3.texts) {
        header = header || (t.style == TextStyle::Title && t.text == "Stock, \"all\" <godowns>");
        user = user || t.text == "User: Asha";
        pageNo = pageNo || t.text == "Page 4 of 4";
    }
    EXPECT_TRUE(header && user && pageNo);

    ASSERT_EQ(doc->outline().size(), 3u);
    EXPECT_EQ(doc->outline()[1].text, "Cat B");
    EXPECT_EQ(doc->outline()[1].page, 1);
    EXPECT_EQ(doc->outline()[2].page, 2);
}

TEST(ReportDocument, AnyPageOutOfOrderMatchesThePagesInOrder) {
    auto inOrder = groupedDocument(groupedSource());
    std::vector<std::vector<std::string>> expected;
    for (int p = 0; p < inOrder->pageCount(); ++p) {
        const auto page = inOrder->page(p);
        expected.push_back(bodyLines(page, bodyTop(page)));
    }
    auto jumping = groupedDocument(groupedSource());
    for (int p : {3, 1, 2, 0, 3, 2}) {
        const auto page = jumping->page(p);
        EXPECT_EQ(bodyLines(page, bodyTop(page)), expected[p]) << "page " << p;
    }
}

TEST(ReportDocument, FindsTextFromAGivenPage) {
    auto doc = groupedDocument(groupedSource());
    EXPECT_EQ(doc->findText("total b", 0), 2);
    EXPECT_EQ(doc->findText("B02", 0), 1);
    EXPECT_EQ(doc->findText("B02", 2), std::nullopt);
    EXPECT_EQ(doc->findText("all (18)", 0), 3);
}

TEST(ReportDocument, EmptyReportHasOnePageWithItsTotal) {
    auto doc = groupedDocument(groupedSource({}));
    EXPECT_EQ(doc->recordCount(), 0);
    ASSERT_EQ(doc->pageCount(), 1);
    const auto page = doc->page(0);
    EXPECT_EQ(bodyLines(page, bodyTop(page)), std::vector<std::string>{"All (0) | 0.00"});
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

}  // namespace
}  // namespace quarnel::engine
