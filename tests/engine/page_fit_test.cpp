// Nothing printed is cut: the report font's widths, texts shortened with an
// ellipsis, column widths that give every number its room, and a laid-out
// page whose every number fits its box whole.
#include <gtest/gtest.h>

#include "engine/layout/column_fit.h"
#include "engine/layout/text_metrics.h"
#include "report_fixture.h"

namespace quarnel::engine {
namespace {

const FontSpec kNormal{9, false};
const FontSpec kBold{9, true};

TEST(TextMetrics, WidthsFollowTheReportFont) {
    // DejaVu Sans at 9 pt: a digit is 1303/2048 em, a comma 651/2048.
    EXPECT_NEAR(textWidth("0", kNormal), 1303.0 / 2048 * 9 * 25.4 / 72, 1e-9);
    EXPECT_NEAR(textWidth("1,000", kNormal), (4 * 1303.0 + 651) / 2048 * 9 * 25.4 / 72, 1e-9);
    EXPECT_EQ(textWidth("123,456.00", kNormal), textWidth("999,999.99", kNormal));  // digits all alike
    EXPECT_GT(textWidth("123,456.00", kBold), textWidth("123,456.00", kNormal));
    EXPECT_GT(textWidth("WWW", kNormal), textWidth("iii", kNormal));
    EXPECT_GT(textWidth("Müller", kNormal), textWidth("Muller", kNormal) - 1e-9);
    EXPECT_NEAR(textWidth("\xE0\xA4\x95", kNormal), 9 * 25.4 / 72, 1e-9);  // unknown script: one em
}

TEST(TextMetrics, ElidingKeepsWholeCharactersAndShowsTheEllipsis) {
    const std::string code = "HOME-00204(B)";
    const double full = textWidth(code, kNormal);
    struct Case {
        std::string text;
        double width;
        std::string expected;
    };
    const Case cases[] = {
        {code, full, code},                                                  // fits exactly
        {code, full - 0.01, "HOME-00204(…"},                                 // one character too many
        {"Damaged Goods", textWidth("Damaged …", kNormal), "Damaged…"},   // no blank before the ellipsis
        {"Müller Straße", textWidth("Mü…", kNormal) + 0.01, "Mü…"},             // two-byte letters whole
        {"Cafe\xCC\x81 Noir", textWidth("Cafe…", kNormal) + 0.01, "Cafe\xCC\x81…"},  // the accent stays with its e
        {"ABC", 0.5, "…"},                                                   // nothing more fits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string shown = elideText(c.text, c.width, kNormal);
        EXPECT_EQ(shown, c.expected);
        if (shown != c.text) {
            EXPECT_LE(textWidth(shown, kNormal), std::max(c.width, textWidth("…", kNormal)));
        }
    }
}

TEST(ColumnFit, NumbersGetTheirRoomFromFreeSpaceThenTexts) {
    const double pad = 1;
    struct Case {
        const char* what;
        std::vector<double> defined;
        std::vector<ColumnNeed> needs;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {"everything fits: the definition's widths stand", {30, 20}, {{0, 10}, {15, 5}}, {30, 20}},
        {"free space on the line first", {30, 20}, {{0, 10}, {30, 5}}, {30, 30 * 1.01 + 2.05}},
        {"then what a text column does not need", {80, 20}, {{0, 50}, {30, 5}}, {100 - (30 * 1.01 + 2.05), 30 * 1.01 + 2.05}},
        {"then the text column itself, which shortens", {80, 20}, {{0, 90}, {60, 5}}, {100 - (60 * 1.01 + 2), 60 * 1.01 + 2}},
        {"a long description gives up room before a short code", {20, 60, 20}, {{0, 18}, {0, 200}, {30, 0}},
         {20.05, 100 - 20.05 - (30 * 1.01 + 2.05), 30 * 1.01 + 2.05}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ColumnFit fit = fitColumns(c.defined, c.needs, 100, pad);
        EXPECT_EQ(fit.fontScale, 1);
        ASSERT_EQ(fit.widths.size(), c.expected.size());
        for (std::size_t i = 0; i < c.expected.size(); ++i) EXPECT_NEAR(fit.widths[i], c.expected[i], 1e-6) << "column " << i;
    }
}

TEST(ColumnFit, ShortenedTextsGetWhatIsLeftAndNumbersTooWideForTheLineShrinkTheFont) {
    // Room left after the numbers goes to the text that would be shortened.
    const ColumnFit wants = fitColumns({20, 20, 20}, {{0, 40}, {10, 5}, {0, 8}}, 100, 1);
    EXPECT_NEAR(wants.widths[0], 42.05, 1e-6);
    EXPECT_NEAR(wants.widths[2], 20, 1e-6);  // already enough

    // Three numbers of 50 mm on a 100 mm line: only a smaller font fits them.
    const ColumnFit shrunk = fitColumns({30, 30, 30}, {{50, 0}, {50, 0}, {50, 0}}, 100, 1);
    ASSERT_LT(shrunk.fontScale, 1);
    double total = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_GE(shrunk.widths[i], 50 * shrunk.fontScale + 2 - 1e-6);
        total += shrunk.widths[i];
    }
    EXPECT_LE(total, 100 + 1e-6);
}

// A stock page whose definition gives too little room: a long part code, a
// long location and values whose grand total needs more digits than the
// value column's 18 mm hold.
constexpr const char* kNarrowStock = R"toml(
[data]
sql = "SELECT Category, Code, Location, Qty, Value FROM stock WHERE {selection}"
[page]
size = "A4"
[[columns]]
caption = "Part Code"
field = "Code"
width = 20
[[columns]]
caption = "Location"
field = "Location"
width = 120
[[columns]]
caption = "Damaged Goods"
field = "Qty"
width = 12
format = "#,##0.00"
[[columns]]
caption = "Value"
field = "Value"
width = 18
format = "#,##0.00"
[[groups]]
field = "Category"
header = "Category {Category}"
footer = "Total {Category}"
subtotals = ["Qty", "Value"]
[totals]
caption = "Grand total ({count} items)"
sum = ["Qty", "Value"]
)toml";

std::shared_ptr<ReportDocument> narrowStock(int rows) {
    std::vector<Row> data;
    for (int i = 0; i < rows; ++i) {
        data.push_back({db::Value("Edible Oils"), db::Value(i == 3 ? "HOME-00204(B)-EXTRA-LONG-PART" : "HOME-00204"),
                        db::Value(i == 5 ? "Main Godown, Rack 14, Shelf 3, Bin 22 near the loading bay door of the north wing, "
                                            "behind the cold store"
                                          : "Rack 1"),
                        db::Value(i == 7 ? -1.0 : 12.0), db::Value(4'124'747'395.93 / rows)});
    }
    auto source = std::make_shared<testing::MemoryRowSource>(
        std::vector<std::string>{"Category", "Code", "Location", "Qty", "Value"}, std::move(data));
    ReportDefinition def = parseDefinition(kNarrowStock, "narrow.rpt");
    ParameterSet params = resolveParameters(def, {});
    return ReportDocument::build(std::move(def), std::move(params), source, DateTime{2026, 3, 31, 0, 0, 0});
}

TEST(PageFit, NumbersPrintWholeAndLongTextsVisiblyShortened) {
    auto doc = narrowStock(80);
    bool sawTotal = false, sawLongCode = false, sawLongLocation = false, sawCaption = false;
    for (int p = 0; p < doc->pageCount(); ++p) {
        const PageContent page = doc->page(p);
        for (const auto& t : page.texts) {
            SCOPED_TRACE(t.text);
            const FontSpec font{page.fontSize * styleScale(t.style), styleBold(t.style)};
            EXPECT_LE(textWidth(t.text, font), t.width + 1e-9);  // every text inside its box
            if (t.whole) {
                EXPECT_TRUE(t.full.empty());  // numbers never shortened
            }
            if (!t.full.empty()) {
                EXPECT_EQ(t.text.substr(t.text.size() - 3), "…");
                EXPECT_EQ(t.full.rfind(t.text.substr(0, t.text.size() - 3), 0), 0u);
            }
            sawTotal = sawTotal || t.text.rfind("4,124,747,395.9", 0) == 0;
            sawLongCode = sawLongCode || t.full == "HOME-00204(B)-EXTRA-LONG-PART" || t.text == "HOME-00204(B)-EXTRA-LONG-PART";
            sawLongLocation = sawLongLocation || t.full.rfind("Main Godown, Rack 14", 0) == 0;
            sawCaption = sawCaption || t.text == "Damaged Goods" || t.full == "Damaged Goods";
        }
    }
    EXPECT_TRUE(sawTotal && sawLongCode && sawLongLocation && sawCaption);
    EXPECT_EQ(doc->findText("loading bay door", 0), 0);  // a shortened text is still found
    EXPECT_GE(doc->layout().places()[3].width, textWidth("4,124,747,395.93", {9, true}) + 2);
    EXPECT_LE(doc->layout().places()[3].x + doc->layout().places()[3].width, 210 - 12 + 1e-9);  // still on the paper
}

}  // namespace
}  // namespace quarnel::engine
