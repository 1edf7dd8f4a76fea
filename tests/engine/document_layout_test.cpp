// Documents and summaries are read line by line: their texts wrap onto
// further lines of their row instead of being shortened, numbers take the
// room their widest figure needs, a column nobody fills gives its room away,
// and every page header says which rows were selected.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/definitions/selection_text.h"
#include "engine/layout/text_metrics.h"
#include "report_fixture.h"

namespace quarnel::engine {
namespace {

// Body text: 9 point, not bold.
const FontSpec kNormal{9, false};

TEST(WrapText, BreaksBetweenWordsThenWithinAWordAndShortensOnlyPastTheLastLine) {
    // Each case holds the text, the width it must fit, the most lines allowed and the lines
    // expected.
    struct Case {
        std::string text;
        double width;
        int maxLines;
        std::vector<std::string> lines;
    };
    // Spaces at the ends and runs of spaces between words are dropped rather than kept as padding
    // or empty lines; a word wider than the width is split between characters.
    const std::vector<Case> cases = {
        {"Family Stapler", 60, 3, {"Family Stapler"}},
        {"Family Stapler Heavy Duty", 25, 3, {"Family Stapler", "Heavy Duty"}},
        {"  Damaged   Goods  ", 18, 3, {"Damaged", "Goods"}},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 20, 3, {"ABCDEFGHIJKL", "MNOPQRSTUVWXY", "Z"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto lines = wrapText(c.text, c.width, kNormal, c.maxLines);
        // Every line must fit the width, with a tiny allowance for floating-point rounding.
        for (const auto& line : lines) EXPECT_LE(textWidth(line, kNormal), c.width + 1e-9) << line;
        // Character breaks depend on the font's widths: check those by what they keep.
        if (c.text.find(' ') == std::string::npos) {
            std::string joined;
            for (const auto& line : lines) joined += line;
            EXPECT_EQ(joined, c.text);
            EXPECT_GT(lines.size(), 1u);
            continue;
        }
        EXPECT_EQ(lines, c.lines);
    }
    // Past the last line allowed the rest is shortened, visibly.
    const double width = textWidth("one two three", kNormal) + 0.1;
    const auto lines = wrapText("one two three four five six seven", width, kNormal, 2);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "one two three");
    // The ellipsis takes three bytes in UTF-8, hence the last three bytes of the second line.
    EXPECT_EQ(lines[1].substr(lines[1].size() - 3), "…");
    // rfind at position 0 checks that the second line starts with "four", the first word that did
    // not fit on line one.
    EXPECT_EQ(lines[1].rfind("four", 0), 0u);
}

// A despatch: long descriptions and locations, small figures with wide
// captions, and a Status column no line fills.
constexpr const char* kDespatch = R"toml(
name = "Despatch"
[data]
sql = "SELECT Code, Description, Location, Status, Requested, Sent, Rate FROM lines WHERE {selection}"
[page]
wrap_texts = true
row_height = 6
[header]
title = "Despatch DS/000944"
[[columns]]
caption = "Item Code"
field = "Code"
width = 22
[[columns]]
caption = "Description"
field = "Description"
width = 45
[[columns]]
caption = "Location"
field = "Location"
width = 25
[[columns]]
caption = "Status"
field = "Status"
width = 20
[[columns]]
caption = "Requested"
field = "Requested"
width = 25
format = "#,##0.00"
[[columns]]
caption = "Sent"
field = "Sent"
width = 25
format = "#,##0.00"
[[columns]]
caption = "Rate"
field = "Rate"
width = 25
format = "#,##0.00"
[totals]
caption = "Total"
sum = ["Requested", "Sent"]
)toml";

// Each description starts with "Family Stapler" and adds i % 14 words from the ten-word list,
// beginning at word i % 10; i = 2 adds "Heavy Duty", so lengths run from two to fifteen words.
std::string description(int i) {
    static const char* kWords[] = {"Family", "Stapler", "Heavy", "Duty", "with", "Staples", "Box", "of", "5000", "Blue"};
    std::string out = "Family Stapler";
    for (int k = 0; k < i % 14; ++k) out += std::string(" ") + kWords[(i + k) % 10];
    return out;
}

// Builds a despatch from rows held in memory: every third row gets the long location, Status is
// always empty, Requested is 12 + i, Sent is 10 + i, and the printing date is fixed.
std::shared_ptr<ReportDocument> despatch(int lines) {
    std::vector<Row> rows;
    for (int i = 0; i < lines; ++i) {
        rows.push_back({db::Value(fmt::format("HOME-{:05d}", i)), db::Value(description(i)),
                        db::Value(i % 3 == 0 ? "Damaged Goods Store, Rack 14, Bay 2" : "Main Store"), db::Value(""),
                        db::Value(12.0 + i), db::Value(10.0 + i), db::Value(3.5)});
    }
    auto source = std::make_shared<testing::MemoryRowSource>(
        std::vector<std::string>{"Code", "Description", "Location", "Status", "Requested", "Sent", "Rate"}, std::move(rows));
    ReportDefinition def = parseDefinition(kDespatch, "despatch.rpt");
    ParameterSet params = resolveParameters(def, {});
    return ReportDocument::build(std::move(def), std::move(params), source, DateTime{2026, 3, 31, 0, 0, 0});
}

TEST(DocumentLayout, TextsWrapInTheirRowNumbersTakeTheirWidestFigureAndAnEmptyColumnGoes) {
    auto doc = despatch(60);
    const auto& places = doc->layout().places();
    // One place per column, the empty Status column included.
    ASSERT_EQ(places.size(), 7u);
    EXPECT_EQ(places[3].width, 0);  // Status: no line has one
    // A figure column is as wide as its widest figure or its caption, no wider.
    const double padding = doc->layout().padding();
    for (std::size_t c = 4; c < 7; ++c) {
        // The bound is the wider of the bold caption and a bold sample figure, with one per cent
        // and a small constant of slack, plus padding on both sides.
        EXPECT_LE(places[c].width, std::max(textWidth("Requested", {9, true}), textWidth("1,530.00", {9, true})) * 1.01 + 2 * padding + 0.06)
            << c;
    }

    std::map<std::string, std::string> descriptionOf;  // code -> description as printed, lines joined
    std::set<std::string> wrapped;
    double lastY = -1;
    int page = 0;
    for (int p = 0; p < doc->pageCount(); ++p) {
        const PageContent content = doc->page(p);
        std::map<long, std::set<long>> linesAtX;  // no two texts on one line of one column
        std::map<long, std::string> codeAtY;
        for (const auto& t : content.texts) {
            SCOPED_TRACE(t.text);
            EXPECT_EQ(t.text.find("…"), std::string::npos);  // nothing shortened
            EXPECT_NE(t.text, "Status");
            // Each text must fit its box at the font size scaled and emboldened by its style.
            EXPECT_LE(textWidth(t.text, {content.fontSize * styleScale(t.style), styleBold(t.style)}), t.width + 1e-9);
            // Right and bottom edges must stay 12 inside the page.
            EXPECT_LE(t.x + t.width, content.width - 12 + 1e-9);
            EXPECT_LE(t.y + t.height, content.height - 12 + 1e-9);  // within the paper's margins
            // Positions are compared in tenths, rounded; insert returns false when a text already
            // sits at this x and y, which fails the check.
            EXPECT_TRUE(linesAtX[std::lround(t.x * 10)].insert(std::lround(t.y * 10)).second);
        }
        // Rows in order: a row's code, then its description's lines under it.
        for (const auto& t : content.texts) {
            // Codes are indexed by their rounded y, which is the top line of each row.
            if (t.text.rfind("HOME-", 0) == 0) codeAtY[std::lround(t.y * 10)] = t.text;
        }
        for (const auto& t : content.texts) {
            // Only normal-style texts starting at the Description column's padded left edge are
            // description lines; other columns and styles are skipped.
            if (std::abs(t.x - (places[1].x + padding)) > 1e-6 || t.style != TextStyle::Normal) continue;
            // upper_bound finds the first code below this text; stepping back gives the code at or
            // above it, the row this line belongs to.
            auto row = codeAtY.upper_bound(std::lround(t.y * 10));
            ASSERT_NE(row, codeAtY.begin());
            --row;
            std::string& joined = descriptionOf[row->second];
            joined += (joined.empty() ? "" : " ") + t.text;
            // A line not level with its row's code is a continuation, so that row wrapped.
            if (row->first != std::lround(t.y * 10)) wrapped.insert(row->second);
        }
        lastY = content.texts.empty() ? lastY : content.texts.back().y;
        ++page;
    }
    // Every row was found, and its lines rejoined with single spaces must give back the whole
    // description: wrapping broke only between words and shortened nothing.
    ASSERT_EQ(descriptionOf.size(), 60u);
    for (int i = 0; i < 60; ++i) EXPECT_EQ(descriptionOf[fmt::format("HOME-{:05d}", i)], description(i)) << i;
    EXPECT_FALSE(wrapped.empty());  // some rows did grow
    EXPECT_EQ(doc->recordCount(), 60);
    EXPECT_EQ(doc->findText("Heavy Duty with", 0).has_value(), true);  // found across the lines of a row
}

TEST(SelectionText, DescribesTheFormulaAndTheNarrowingParametersInWords) {
    const char* kDefinition = R"toml(
name = "Items"
[data]
sql = "SELECT 1 AS x WHERE {selection}"
[fields]
"aItemCategory.ItemCategoryID" = { sql = "c", type = "integer", label = "Category", names = "category ?" }
"agodownDetail.GodownID" = { sql = "g", type = "integer", label = "Godown", names = "godown ?" }
"aitem.brand" = { sql = "b", type = "text", label = "Brand" }
"vwgdnBinCard.GDate" = { sql = "d", type = "date", label = "Date" }
"aitem.stock" = { sql = "s", type = "number" }
[parameters]
intActiveOnly = { type = "integer", default = 0, selection = "active items only" }
"@intLocationID" = { type = "integer", default = 0, selection = "location {value}", names = "location ?" }
"@strItemCategoryIDs" = { type = "idlist", selection = "category {value}", names = "category ?" }
[[columns]]
field = "x"
)toml";
    const ReportDefinition def = parseDefinition(kDefinition, "items.rpt");
    const std::map<std::string, std::string> names = {{"category 3", "Soaps"}, {"category 7", "Oils"},
                                                      {"godown 1", "Central Godown"}, {"location 5", "Rack 5"}};
    // Resolves a names text by dropping its trailing ? and appending the value, so "category ?"
    // with 3 looks up "category 3" and gives Soaps; an unknown key gives an empty name.
    const NameLookup lookup = [&](const std::string& sql, const db::Value& value) {
        const auto it = names.find(sql.substr(0, sql.size() - 1) + value.toText());
        return it == names.end() ? std::string() : it->second;
    };
    // fields gives parameter values by index as "name;value;true" text, the form resolveParameters
    // takes.
    struct Case {
        std::string formula;
        std::map<int, std::string> fields;
        std::string expected;
    };
    // Conditions joined by and become parts divided by semicolons, an or-group keeps its
    // parentheses, dates print day first, a field without a label is named by the part after its
    // dot, an idlist has each id named and joined by commas, and intActiveOnly adds its text at 1
    // but not at 0.
    const std::vector<Case> cases = {
        {"", {}, "all records"},
        {"{aItemCategory.ItemCategoryID} in [3,7] and {agodownDetail.GodownID} = 1 and {aitem.brand}='Acme'",
         {{0, "intActiveOnly;1;true"}},
         "Category in Soaps, Oils; Godown = Central Godown; Brand = Acme; active items only"},
        {" {agodownDetail.GodownID} = 9", {{0, "intActiveOnly;0;true"}}, "Godown = 9"},  // no name: the id as sent
        {"{vwgdnBinCard.GDate} >= date(2025, 04, 01) and {vwgdnBinCard.GDate} <= date(2026,03,31)", {},
         "Date >= 01/04/2025; Date <= 31/03/2026"},
        {"({aitem.brand} = 'A' or {aitem.brand} = 'B') and not {aitem.stock} < -2", {},
         "(Brand = A or Brand = B); not stock < -2"},
        {"", {{0, "@intLocationID;5;true"}, {1, "@strItemCategoryIDs;3,7;true"}}, "location Rack 5; category Soaps, Oils"},
        {"{aitem.brand} = 'unclosed", {}, "{aitem.brand} = 'unclosed"},  // printed as sent when it does not parse
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        EXPECT_EQ(describeSelection(c.formula, def, resolveParameters(def, c.fields), lookup), c.expected);
    }
}

// Run once with a short selection and once with one of over 400 characters; the grouped fixture
// gives more than one page, so the header is checked on every page.
TEST(SelectionText, EveryPageHeaderSaysItShortenedVisiblyWhenLong) {
    for (const std::string& selection : {std::string("Category in Soaps, Oils; Godown = Central Godown"),
                                        "Category in " + std::string(400, 'x')}) {
        ReportDefinition def = parseDefinition(testing::kGroupedDefinition, "grouped.rpt");
        def.header.selection = selection;
        ParameterSet params = resolveParameters(def, {});
        auto doc = ReportDocument::build(std::move(def), std::move(params), testing::groupedSource(), DateTime{2024, 3, 31});
        ASSERT_GT(doc->pageCount(), 1);
        for (int p = 0; p < doc->pageCount(); ++p) {
            const PageContent page = doc->page(p);
            int found = 0;
            for (const auto& t : page.texts) {
                // Only the text starting with "Selection: " is the selection line.
                if (t.text.rfind("Selection: ", 0) != 0) continue;
                ++found;
                const std::string whole = "Selection: " + selection;
                // When the line is shortened, full keeps the whole line and text the shortened
                // form; otherwise full is empty and text is the whole line.
                EXPECT_EQ(t.full.empty() ? t.text : t.full, whole);
                // The short selection is under 100 characters and must print whole; the long one
                // must be shortened.
                EXPECT_EQ(t.full.empty(), selection.size() < 100);  // the long one ends in "…"
                EXPECT_LE(textWidth(t.text, {page.fontSize, false}), t.width + 1e-9);
            }
            // Exactly one selection line per page.
            EXPECT_EQ(found, 1) << "page " << p;
        }
    }
}

}  // namespace
}  // namespace quarnel::engine
