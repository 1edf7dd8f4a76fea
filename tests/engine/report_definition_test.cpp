// Report definitions: the documented example parses, the data set statement
// is put together with bound values, and a broken definition names its file,
// line and reason.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "common/error.h"
#include "engine/definitions/data_set_query.h"
#include "engine/definitions/engine_errors.h"
#include "engine/definitions/parameter_fields.h"
#include "engine/definitions/report_definition.h"
#include "engine/definitions/selection_formula.h"

namespace quarnel::engine {
namespace {

// The TOML block of the complete example in the user documentation.
std::string documentedExample() {
    // QUARNEL_SOURCE_DIR is a macro the test uses to reach the docs folder in the source tree.
    std::ifstream in(std::string(QUARNEL_SOURCE_DIR) + "/docs/report-definitions.md");
    std::stringstream text;
    text << in.rdbuf();
    const std::string doc = text.str();
    const auto start = doc.find("```toml\nname =");
    EXPECT_NE(start, std::string::npos);
    // 8 is the length of the opening fence with its language tag and newline, so the body starts
    // at "name ="; the TOML runs to the next fence.
    const auto body = start + 8;
    return doc.substr(body, doc.find("```", body) - body);
}

// The {?@cats} inside the trailing SQL comment is expected to stay verbatim while the one in the
// IN list is expanded, and the single sort entry 'Code desc' becomes ORDER BY Code DESC.
const char* kSmall = R"toml(
[data]
sql = """
SELECT i.ItemCode AS Code, i.Qty AS Qty
FROM aitem i
WHERE i.CategoryID IN ({?@cats}) AND {selection} -- trailing 'comment' {?@cats}
"""
sort = ["Code desc"]

[fields]
"aitem.brand" = { sql = "i.Brand", type = "text" }

[parameters]
"@cats" = { type = "idlist", default = [1, 2] }

[[columns]]
field = "Code"
)toml";

// Prints the statement, then each bound value's text followed by ';' inside angle brackets, so
// '<3;7;12;Acme;>' means four values bound in that order.
std::string describe(const SqlFragment& f) {
    std::string out = f.sql + " <";
    for (const auto& v : f.params) out += v.toText() + ";";
    return out + ">";
}

TEST(ReportDefinition, DocumentedExampleParses) {
    const ReportDefinition def = parseDefinition(documentedExample(), "rptgodownstockitems.rpt");
    // The documented example has six columns, one group with three subtotals and a totals section.
    EXPECT_EQ(def.columns.size(), 6u);
    ASSERT_EQ(def.groups.size(), 1u);
    EXPECT_EQ(def.groups[0].subtotals.size(), 3u);
    ASSERT_TRUE(def.totals);
    EXPECT_NE(def.fields.find("agodown.GodownID"), nullptr);
    // Looked up with a space before the dot, yet the formula below names the same table without it
    // and still translates.
    EXPECT_NE(def.fields.find("vwgodownstockitemwithnegative .stock"), nullptr);
    EXPECT_NE(def.findParameter("STRDEPARTMENTNAME"), nullptr);
    // The example's own formula translates against its fields.
    const auto f = translateSelectionFormula(
        "{aItemCategory.ItemCategoryID} in [3,7] and  {vwgodownstockitemwithnegative.stock}<>0 and {aitem.active}=1  and "
        "{agodown.GodownID} = 1",
        def.fields);
    // Each literal becomes a '?', the list [3,7] two of them, and the four conditions are joined
    // by AND inside one pair of parentheses.
    EXPECT_EQ(f.sql, "(i.ItemCategoryID IN (?, ?) AND s.stock <> ? AND i.Active = ? AND s.godownid = ?)");
}

TEST(ReportDefinition, DataSetBindsParametersAndSplicesTheSelection) {
    const ReportDefinition def = parseDefinition(kSmall, "small.rpt");
    const SqlFragment brand = translateSelectionFormula("{aitem.brand} = 'Acme'", def.fields);

    // One placeholder per id: 3,7,12 gives IN (?, ?, ?), and the selection is spliced in
    // parentheses where {selection} stood, its 'Acme' bound after the ids.
    ParameterSet sent = resolveParameters(def, {{0, "@cats;3,7,12;true"}});
    EXPECT_EQ(describe(buildDataSetQuery(def, sent, brand)),
              "SELECT i.ItemCode AS Code, i.Qty AS Qty\nFROM aitem i\nWHERE i.CategoryID IN (?, ?, ?) AND (i.Brand = ?) "
              "-- trailing 'comment' {?@cats}\nORDER BY Code DESC <3;7;12;Acme;>");

    // With no slots the default [1, 2] gives two placeholders, and an empty selection fragment
    // puts '1 = 1' in place of {selection}.
    ParameterSet defaults = resolveParameters(def, {});
    EXPECT_EQ(describe(buildDataSetQuery(def, defaults, {})),
              "SELECT i.ItemCode AS Code, i.Qty AS Qty\nFROM aitem i\nWHERE i.CategoryID IN (?, ?) AND 1 = 1 "
              "-- trailing 'comment' {?@cats}\nORDER BY Code DESC <1;2;>");
}

// Without a {selection} mark the statement, its final ';' dropped, is wrapped as a subquery q and
// filtered outside it; the group field Category leads ORDER BY ahead of the sort entry Code.
TEST(ReportDefinition, DataSetWithoutMarkIsWrappedAndCountsIdLists) {
    const ReportDefinition def = parseDefinition(R"toml(
[data]
sql = "SELECT Category, Code FROM stock WHERE ({?ids:count} = 0 OR CategoryID IN ({?ids}));"
sort = ["Code"]
[fields]
"stock.code" = { sql = "Code", type = "text" }
[parameters]
ids = { type = "idlist" }
[[columns]]
field = "Code"
[[groups]]
field = "Category"
)toml",
                                                 "wrap.rpt");
    // 'ids;;true' sends an empty id list: {?ids:count} binds 0 and the IN list becomes NULL, so no
    // value is bound for it.
    const ParameterSet params = resolveParameters(def, {{0, "ids;;true"}});
    // The '*' wildcard becomes '%' in the bound value 'A%', with a backslash escape clause.
    const SqlFragment sel = translateSelectionFormula("{stock.code} like 'A*'", def.fields);
    EXPECT_EQ(describe(buildDataSetQuery(def, params, sel)),
              "SELECT * FROM (\nSELECT Category, Code FROM stock WHERE (? = 0 OR CategoryID IN (NULL))\n) q WHERE "
              "Code LIKE ? ESCAPE '\\'\nORDER BY Category, Code <0;A%;>");
}

// Page 1's own statement is built as the data set is (parameters bound, the
// selection spliced, the same order) and limited; without one, the data set
// itself is limited.
TEST(ReportDefinition, FirstPageQueryIsItsOwnStatementInTheSameOrderLimited) {
    std::string text = kSmall;
    // Replacing zero characters inserts first_page_sql just before the sort line, so it lands
    // inside [data].
    text.replace(text.find("sort = "), 0, "first_page_sql = \"SELECT Code, Qty FROM fast WHERE {selection} AND {?@cats:count} > 0;\"\n");
    const ReportDefinition def = parseDefinition(text, "small.rpt");
    const SqlFragment brand = translateSelectionFormula("{aitem.brand} = 'Acme'", def.fields);
    const ParameterSet sent = resolveParameters(def, {{0, "@cats;3,7,12;true"}});
    // Values are bound in the order the marks appear in this statement: 'Acme' from {selection},
    // then 3, the id count; the data set's ORDER BY follows, then LIMIT 40.
    EXPECT_EQ(describe(buildFirstPageQuery(def, sent, brand, 40)),
              "SELECT Code, Qty FROM fast WHERE (i.Brand = ?) AND ? > 0\nORDER BY Code DESC\nLIMIT 40 <Acme;3;>");

    const ReportDefinition plain = parseDefinition(kSmall, "small.rpt");
    // Without first_page_sql the whole data set statement, with the same bound values, gets the
    // limit.
    EXPECT_EQ(describe(buildFirstPageQuery(plain, sent, brand, 40)),
              "SELECT i.ItemCode AS Code, i.Qty AS Qty\nFROM aitem i\nWHERE i.CategoryID IN (?, ?, ?) AND (i.Brand = ?) "
              "-- trailing 'comment' {?@cats}\nORDER BY Code DESC\nLIMIT 40 <3;7;12;Acme;>");
}

TEST(ReportDefinition, ErrorsNameFileLineAndReason) {
    const std::pair<const char*, const char*> cases[] = {
        {"[data]\nsql = \"SELECT 1 AS a\"\n[[columns]]\nfield = \"a\"\nwidth = = 3\n", "bad.rpt, line 5: "},
        {"[data]\nsql = \"SELECT 1 AS a\"\n[[columns]]\nfield = \"a\"\ncolour = \"red\"\n",
         "bad.rpt, line 5: unknown key 'colour' in column 1"},
        {"[data]\nsql = \"SELECT 1 AS a\"\n[[columns]]\ncaption = \"A\"\n", "bad.rpt, line 3: column 1 names no 'field'"},
        {"[data]\nsql = \"SELECT 1 AS a\"\n", "bad.rpt, line 1: the report has no [[columns]]"},
        {"[[columns]]\nfield = \"a\"\n", "the section [data] is missing"},
        {"[data]\nsql = \"SELECT 1 AS a WHERE {?nope} = 1\"\n[[columns]]\nfield = \"a\"\n",
         "bad.rpt: the data set names the parameter {?nope}, which is not declared under [parameters]"},
        {"[data]\nsql = \"SELECT 1 AS a\"\nfirst_page_sql = \"SELECT 1 AS a WHERE {?nope} = 1\"\n[[columns]]\nfield = \"a\"\n",
         "bad.rpt: the data set names the parameter {?nope}, which is not declared under [parameters]"},
        {"[data]\nsql = \"SELECT 1 AS a\"\nfirst_page_sql = \" ;\"\n[[columns]]\nfield = \"a\"\n",
         "bad.rpt, line 3: 'first_page_sql' in [data] is empty"},
        {"[data]\nsql = \"SELECT 1 AS a\"\n[fields]\n\"t.f\" = { sql = \"f\", type = \"money\" }\n[[columns]]\nfield = \"a\"\n",
         "bad.rpt, line 4: 'type' in the field 't.f' must be one of integer, number, text, date, datetime, boolean"},
        {"[data]\nsql = \"SELECT 1 AS a\"\nsort = [\"a; DROP TABLE x\"]\n[[columns]]\nfield = \"a\"\n",
         "bad.rpt, line 3: 'sort' entry"},
        {"[data]\nsql = \"SELECT 1 AS a\"\n[parameters]\nd = { type = \"date\", default = \"soon\" }\n[[columns]]\nfield = \"a\"\n",
         "bad.rpt, line 4: default: The parameter field 'd' has the value 'soon'"},
        // Sizes outside what a page can hold (inf, nan, a vanishing fraction).
        {"[data]\nsql = \"SELECT 1 AS a\"\n[[columns]]\nfield = \"a\"\nwidth = inf\n",
         "bad.rpt, line 5: 'width' in column 1 must be a number from 1 to 1000 (millimetres)"},
        {"[data]\nsql = \"SELECT 1 AS a\"\n[[columns]]\nfield = \"a\"\nwidth = nan\n", "bad.rpt, line 5: 'width'"},
        {"[data]\nsql = \"SELECT 1 AS a\"\n[page]\nrow_height = 1e-300\n[[columns]]\nfield = \"a\"\n",
         "bad.rpt, line 4: 'row_height' in [page] must be a number from 1 to 50 (millimetres)"},
        {"[data]\nsql = \"SELECT 1 AS a\"\n[page]\nfont_size = 1e308\n[[columns]]\nfield = \"a\"\n",
         "bad.rpt, line 4: 'font_size' in [page] must be a number from 2 to 72 (points)"},
        {"[data]\nsql = \"SELECT 1 AS a\"\n[page]\nmargin = -inf\n[[columns]]\nfield = \"a\"\n",
         "bad.rpt, line 4: 'margin' in [page]"},
    };
    // ADD_FAILURE rather than FAIL keeps the loop going, so one case that parses does not hide the
    // rest.
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        try {
            parseDefinition(text, "bad.rpt");
            ADD_FAILURE() << "no error";
        } catch (const QuarnelError& e) {
            EXPECT_NE(e.description().find(message), std::string::npos) << e.description();
        }
    }
}

TEST(ReportDefinition, MissingFileIsAnInvalidFileName) {
    try {
        // A path that cannot be opened gives exactly kInvalidFileName as the whole description.
        loadDefinition("/nonexistent/rptnothing.rpt");
        FAIL() << "no error";
    } catch (const QuarnelError& e) {
        EXPECT_EQ(e.description(), kInvalidFileName);
    }
}

}  // namespace
}  // namespace quarnel::engine
