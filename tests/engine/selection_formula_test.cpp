// The selection formula translator: the formulas the requests send, turned
// into SQL conditions with bound values, and the errors for bad formulas.
#include <gtest/gtest.h>

#include "common/error.h"
#include "engine/definitions/selection_formula.h"

namespace quarnel::engine {
namespace {

// Each entry maps a formula name to the SQL written for it and the type its comparisons are
// checked against; the last one maps to an expression, which the translator wraps in parentheses,
// as the "(s.stock * i.CostPrice) > ?" case expects.
FieldCatalog catalog() {
    FieldCatalog c;
    c.add({"aGodown.GodownID", "g.GodownID", FieldType::Integer, {}, {}});
    c.add({"vwGdnBinCard.GDate", "b.GDate", FieldType::Date, {}, {}});
    c.add({"aitem.brand", "i.Brand", FieldType::Text, {}, {}});
    c.add({"aitem.active", "i.Active", FieldType::Boolean, {}, {}});
    c.add({"LOiArrivalHeader.ahCancelled", "h.ahCancelled", FieldType::Integer, {}, {}});
    c.add({"loiUserAuditHeader.ghExitedDateTime", "a.ghExitedDateTime", FieldType::DateTime, {}, {}});
    c.add({"vwLocalUserRightsRptDtls.ModuleCode", "r.ModuleCode", FieldType::Text, {}, {}});
    c.add({"aItemCategory.ItemCategoryID", "c.ItemCategoryID", FieldType::Integer, {}, {}});
    c.add({"vwstock.value", "s.stock * i.CostPrice", FieldType::Number, {}, {}});
    return c;
}

// Joins the bound values' text with "|" so one string compares a whole parameter list; a fragment
// with no bound values gives "", which is what the cases without parameters expect.
std::string paramsText(const SqlFragment& f) {
    std::string out;
    for (const auto& v : f.params) out += (out.empty() ? "" : "|") + v.toText();
    return out;
}

// One row of a table-driven test: the formula sent, the SQL expected, and the bound values as
// paramsText writes them.
struct Case {
    const char* formula;
    const char* sql;
    const char* params;
};

TEST(SelectionFormula, TranslatesToBoundConditions) {
    // A date comparison covers whole days as a half-open range: = date(2024,2,29) binds 2024-02-29
    // and the next day 2024-03-01, > date(2024,3,5) becomes >= 2024-03-06, and <= on a DateTime
    // field becomes < 2024-04-01. In like patterns '*' becomes '%' and '?' becomes '_', while a
    // literal '_' or '%' is escaped, so 'A?_%*' binds A_\_\%%. "and" binds tighter than "or", and
    // a bare field becomes "<> 0". An empty list gives "1 = 0", and an empty or blank formula
    // gives empty SQL.
    const Case cases[] = {
        // A request's own text: odd blanks, dates mean whole days.
        {" {aGodown.GodownID}= 5 and {vwGdnBinCard.GDate}>=date(2024, 03, 01 ) and {vwGdnBinCard.GDate} <=date(2024, 03, 31)",
         "(g.GodownID = ? AND b.GDate >= ? AND b.GDate < ?)", "5|2024-03-01|2024-04-01"},
        {"{vwGdnBinCard.GDate} = date(2024,2,29)", "(b.GDate >= ? AND b.GDate < ?)", "2024-02-29|2024-03-01"},
        {"{vwGdnBinCard.GDate} <> date(2024,12,31)", "(b.GDate < ? OR b.GDate >= ?)", "2024-12-31|2025-01-01"},
        {"{vwGdnBinCard.GDate} > date(2024,3,5)", "b.GDate >= ?", "2024-03-06"},
        {"{vwGdnBinCard.GDate} < date(2024,3,5)", "b.GDate < ?", "2024-03-05"},
        {"{loiUserAuditHeader.ghExitedDateTime} <= DATE(2024, 03, 31)", "a.ghExitedDateTime < ?", "2024-04-01"},
        {"date(2024,3,5) <= {vwGdnBinCard.GDate}", "b.GDate >= ?", "2024-03-05"},
        // Blanks around the dot and any letter case find the field.
        {"{LOiArrivalHeader .ahCancelled}  In  [0,1]", "h.ahCancelled IN (?, ?)", "0|1"},
        {"{AGODOWN.godownid} = 12", "g.GodownID = ?", "12"},
        {"{aItemCategory.ItemCategoryID} in []", "1 = 0", ""},
        {"{vwGdnBinCard.GDate} in [date(2024,1,2)]", "(b.GDate >= ? AND b.GDate < ?)", "2024-01-02|2024-01-03"},
        {"{vwLocalUserRightsRptDtls.ModuleCode} like '*INV*' ", "r.ModuleCode LIKE ? ESCAPE '\\'", "%INV%"},
        {"{aitem.brand} like 'A?_%*'", "i.Brand LIKE ? ESCAPE '\\'", "A_\\_\\%%"},
        {"{aitem.brand}='O''Neil'", "i.Brand = ?", "O'Neil"},
        {"{aitem.brand}=\"say \"\"hi\"\"\"", "i.Brand = ?", "say \"hi\""},
        {"{aitem.brand}='x; DROP TABLE aitem; --'", "i.Brand = ?", "x; DROP TABLE aitem; --"},
        {"{LOiArrivalHeader.ahCancelled}", "h.ahCancelled <> 0", ""},
        {"{aitem.active} = true and {LOiArrivalHeader.ahCancelled} = FALSE", "(i.Active = ? AND h.ahCancelled = ?)", "True|0"},
        {"5 < {aGodown.GodownID}", "g.GodownID > ?", "5"},
        {"{vwstock.value} > -2.5", "(s.stock * i.CostPrice) > ?", "-2.5"},
        {"{aGodown.GodownID}=1 or {aGodown.GodownID}=2 and {aitem.brand}='X'",
         "(g.GodownID = ? OR (g.GodownID = ? AND i.Brand = ?))", "1|2|X"},
        {"not ({aGodown.GodownID} = 1 or {aGodown.GodownID} = 2)", "NOT ((g.GodownID = ? OR g.GodownID = ?))", "1|2"},
        {"NOT {LOiArrivalHeader.ahCancelled}", "NOT (h.ahCancelled <> 0)", ""},
        {"true", "1 = 1", ""},
        {"", "", ""},
        {"   ", "", ""},
    };
    // The quoted texts, including the one holding a DROP TABLE statement, are sent as bound values
    // behind "?" rather than written into the SQL.
    const auto fields = catalog();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        // SCOPED_TRACE puts the formula into any failure message, so a failing row of the table
        // can be found.
        const SqlFragment f = translateSelectionFormula(c.formula, fields);
        EXPECT_EQ(f.sql, c.sql);
        EXPECT_EQ(paramsText(f), c.params);
    }
}

// Messages are matched as substrings, so each case names only the part that must appear. Positions
// count characters from 1: "{aGodown.GodownID} = " has 21 characters, so "ends too early" is
// reported at 22, one past the end, and in "{aGodown.GodownID} # 1" the '#' is character 20.
TEST(SelectionFormula, ErrorsNameTheFieldOrThePosition) {
    const std::pair<const char*, const char*> cases[] = {
        {"{aGodown.GodownID} = 1 and {aitem.nosuch} = 1", "names the field {aitem.nosuch}, which this report does not declare"},
        {"{aGodown.GodownID} = ", "position 22: the formula ends too early"},
        {"{aGodown.GodownID} = 1 and", "position 27: the formula ends too early"},
        {"{aitem.brand = 'x'", "position 1: the field reference has no closing '}'"},
        {"{aitem.brand} = 'abc", "position 17: the text has no closing quote"},
        {"{aGodown.GodownID} in [1,2", "position 27: expected ']' or ','"},
        {"{aGodown.GodownID} = 1 )", "position 24: unexpected ')'"},
        {"{aGodown.GodownID} # 1", "position 20: the character '#' is not understood"},
        {"{aGodown.GodownID} = 'x'", "position 22: {aGodown.GodownID} holds a number and cannot be compared with a text"},
        {"{vwGdnBinCard.GDate} >= date(2024, 2, 30)", "date(2024, 2, 30) is not a valid date"},
        {"{aGodown.GodownID} like '1*'", "position 1: like compares texts only"},
        {"{aitem.brand}", "expected a comparison"},
        {"{aitem.brand} = 'a' and or", "position 25: expected a field or a value before 'or'"},
        {"({aGodown.GodownID} = 1", "expected ')'"},
        // Numbers beyond what a date or a double holds name their place.
        {"{vwGdnBinCard.GDate} = date(2147483648, 1, 1)", "position 29: the year 2147483648 is out of range (1 to 9999)"},
        {"{vwGdnBinCard.GDate} = date(4294969320, 3, 5)", "position 29: the year 4294969320 is out of range"},
        {"{vwGdnBinCard.GDate} = date(2024, 4294967299, 5)", "position 35: the month 4294967299 is out of range"},
        {"{vwGdnBinCard.GDate} = date(0, 1, 1)", "position 29: the year 0 is out of range"},
        {"{vwGdnBinCard.GDate} = date(10000, 1, 1)", "the year 10000 is out of range"},
        {"{aGodown.GodownID} = 99999999999999999999", "position 22: the number is too large"},
        {"{aGodown.GodownID} = maybe", "the word 'maybe' is not understood"},
    };
    // Years and months too large for a 32-bit integer are reported with their digits as written,
    // at the position where the number starts: in "{vwGdnBinCard.GDate} = date(" the year begins
    // at character 29.
    const auto fields = catalog();
    for (const auto& [formula, message] : cases) {
        SCOPED_TRACE(formula);
        try {
            translateSelectionFormula(formula, fields);
            ADD_FAILURE() << "no error";
        } catch (const QuarnelError& e) {
            EXPECT_NE(e.description().find(message), std::string::npos) << e.description();
        }
    }
}

// Each formula opens 50000 levels, far past the 200 named in the message; for "(" the closers are
// added too, so depth is the only fault, while "not " has nothing to close.
TEST(SelectionFormula, DeepNestingIsAnErrorNotACrash) {
    const auto fields = catalog();
    for (const std::string& opener : {std::string("("), std::string("not ")}) {
        SCOPED_TRACE(opener);
        std::string deep;
        for (int k = 0; k < 50000; ++k) deep += opener;
        deep += "{aGodown.GodownID} = 1";
        if (opener == "(") deep += std::string(50000, ')');
        try {
            translateSelectionFormula(deep, fields);
            ADD_FAILURE() << "no error";
        } catch (const QuarnelError& e) {
            EXPECT_NE(e.description().find("nests more than 200 levels deep"), std::string::npos) << e.description();
        }
    }
    // Real formulas nest a few levels: far below the limit.
    std::string fine = std::string(50, '(') + "{aGodown.GodownID} = 1" + std::string(50, ')');
    // Fifty redundant parentheses around one comparison leave no parentheses in the SQL.
    EXPECT_EQ(translateSelectionFormula(fine, fields).sql, "g.GodownID = ?");
}

// The last day there is has no day after it to bind: its comparisons hold
// the same rows as any other day's would.
TEST(SelectionFormula, TheLastDayOfYear9999SelectsAsAnyDayDoes) {
    // 9999-12-31 has no next day to bind, so these cases bind that day itself: <= becomes ">= d OR
    // < d", which every row meets, and > becomes ">= d AND < d", which no row meets. = becomes ">=
    // d" and <> becomes "< d". For 9999-12-30 the next day exists and is bound as usual.
    const auto fields = catalog();
    const Case cases[] = {
        {"{vwGdnBinCard.GDate} <= date(9999,12,31)", "(b.GDate >= ? OR b.GDate < ?)", "9999-12-31|9999-12-31"},
        {"{vwGdnBinCard.GDate} = date(9999,12,31)", "b.GDate >= ?", "9999-12-31"},
        {"{vwGdnBinCard.GDate} > date(9999,12,31)", "(b.GDate >= ? AND b.GDate < ?)", "9999-12-31|9999-12-31"},
        {"{vwGdnBinCard.GDate} <> date(9999,12,31)", "b.GDate < ?", "9999-12-31"},
        {"{vwGdnBinCard.GDate} <= date(9999,12,30)", "b.GDate < ?", "9999-12-31"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        const SqlFragment f = translateSelectionFormula(c.formula, fields);
        EXPECT_EQ(f.sql, c.sql);
        EXPECT_EQ(paramsText(f), c.params);
    }
}

}  // namespace
}  // namespace quarnel::engine
