// Text pieces the families share: parameter fields, formula date ranges,
// quoted data, the leading number of a document id, and the alias rewrite of
// a slot.
#include "requests/request_text.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "common/date_format.h"

using namespace quarnel::requests;
namespace datefmt = quarnel::datefmt;

TEST(RequestText, QuotedDataAndLeadingNumbers) {
    // formulaQuoted doubles each single quote so the text can sit inside a quoted formula literal.
    // brandFilter appends an and-clause on the brand, and trimBlanks strips only the outer blanks.
    EXPECT_EQ(formulaQuoted("O'Neil's"), "O''Neil''s");
    EXPECT_EQ(brandFilter("Acme"), " and {aitem.brand}='Acme'");
    EXPECT_EQ(trimBlanks("  Acme Ltd "), "Acme Ltd");
    const struct {
        const char* text;
        const char* number;
    } rows[] = {{"00123", "123"}, {" 45 ", "45"}, {"17 ", "17"}, {"12abc", "12"},
                {"abc", "0"},     {"", "0"},      {"2.5", "2.5"}};
    // leadingNumberText trims blanks, drops leading zeros and keeps the numeric prefix. So 00123
    // gives 123, 12abc gives 12, 2.5 keeps its point, and text with no leading digit, empty
    // included, gives 0.
    for (const auto& row : rows) EXPECT_EQ(leadingNumberText(row.text), row.number) << row.text;
}

TEST(RequestText, AliasRewriteReplacesTheExactWordOnlyWhenSwitchedOn) {
    RequestValues values;
    values.godownAlias = "Store";
    values.shopAlias = "Outlet";
    ReportRequest request;
    // The field call itself is the one recorded step, so a count of one afterwards means the
    // rewrite added nothing.
    request.field(0, "strReportname;Godown BinCard godown Godown;true");
    // With packageAlias off, the rewrite writes no step at all, even though the slot holds the
    // word Godown.
    godownAliasRewrite(request, values, 0);
    EXPECT_EQ(request.steps().size(), 1u);  // flag off: nothing written

    values.packageAlias = true;
    // Once switched on, each capitalised Godown becomes the godown alias while lower-case godown
    // is left alone, so the match is case-sensitive.
    godownAliasRewrite(request, values, 0);
    EXPECT_EQ(request.fieldText(0), "strReportname;Store BinCard godown Store;true");
    request.field(1, "reportname; Despatch To Shop - Shops;true");
    // The shop rewrite also turns the plural Shops into Outlets and keeps the leading blank of the
    // value.
    shopAliasRewrite(request, values, 1);
    EXPECT_EQ(request.fieldText(1), "reportname; Despatch To Outlet - Outlets;true");
}

TEST(RequestText, ParameterFieldsKeepTheirFlagSpellingAndTheValueAsItStands) {
    const struct {
        const char* name;
        const char* value;
        Flag flag;
        const char* text;
    } rows[] = {
        {"strUserName", "Ravi", Flag::Lower, "strUserName;Ravi;true"},
        {"UserName", "Ravi", Flag::Capital, "UserName;Ravi;True"},
        {"StrReportname", "Godown Expiry", Flag::LowerClosed, "StrReportname;Godown Expiry;true;"},
        {"Partcode", "1", Flag::CapitalClosed, "Partcode;1;True;"},
        // Empty and blank values are sent as they are, blanks around a value kept.
        {"@strBrandName", "", Flag::Lower, "@strBrandName;;true"},
        {"@dtExpiryDate", " ", Flag::Capital, "@dtExpiryDate; ;True"},
        {"reportname", " Despatch To Shop - Main ", Flag::Lower, "reportname; Despatch To Shop - Main ;true"},
        // Nothing in a value is quoted: a separator in a name goes out as typed.
        {"strUser", "A;B", Flag::Lower, "strUser;A;B;true"},
    };
    // parameterText joins name, value and flag with semicolons. The Flag picks true or True, and
    // the Closed variants add a trailing semicolon; values are not escaped, so a semicolon inside
    // one yields an extra separator.
    for (const auto& row : rows) EXPECT_EQ(parameterText(row.name, row.value, row.flag), row.text) << row.text;
    // Without a flag, the lower-case true spelling is used.
    EXPECT_EQ(parameterText("showcost", "0"), "showcost;0;true");  // lower case unless told
}

// setParameter records one Field step per call in call order, not slot order, and writes any
// integer width in decimal, so a long of -12 is sent as -12.
TEST(RequestText, SetParameterWritesTheSlotInOrderWithNumbersInDecimal) {
    ReportRequest request;
    setParameter(request, 4, "@intGodownid", std::int16_t{4});
    setParameter(request, 0, "strReportName", "Godown Stock", Flag::Capital);
    setParameter(request, 9, "intdepartmentid", -12L, Flag::Capital);
    setParameter(request, 5, "@intItemID", std::int32_t{0});
    const auto& steps = request.steps();
    ASSERT_EQ(steps.size(), 4u);
    const std::pair<int, std::string> sent[] = {{4, "@intGodownid;4;true"},
                                                {0, "strReportName;Godown Stock;True"},
                                                {9, "intdepartmentid;-12;True"},
                                                {5, "@intItemID;0;true"}};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].kind, RequestStep::Kind::Field) << i;
        EXPECT_EQ(steps[i].slot, sent[i].first) << i;
        EXPECT_EQ(steps[i].text, sent[i].second) << i;
    }
}

// formulaDateRange lays out, in order: field, first part, from date, second part, field, third
// part, to date, fourth part. The pattern writes each date comma-separated with a two-digit month
// and day, and puts a blank after each comma only in the spaced pattern.
TEST(RequestText, DateRangesKeepEachFormulasBlanksAndPattern) {
    const quarnel::DateTime from{2024, 3, 1}, to{2024, 11, 30};
    const struct {
        DateRangeSpelling spelling;
        std::string_view pattern;
        const char* text;
    } rows[] = {
        {kRangePlain, datefmt::kFormulaTight, "{f} >= date(2024,03,01) and {f} <= date(2024,11,30)"},
        {kRangePlain, datefmt::kFormulaSpaced, "{f} >= date(2024, 03, 01) and {f} <= date(2024, 11, 30)"},
        {kRangeBlankClose, datefmt::kFormulaSpaced,
         "{f} >= date(2024, 03, 01 ) and {f} <= date(2024, 11, 30)"},
        {{">=date(", ") and ", "<=date(", ")"}, datefmt::kFormulaTight,
         "{f}>=date(2024,03,01) and {f}<=date(2024,11,30)"},
        {{" >=  date(", ")  and  ", " <= date( ", " ) "}, datefmt::kFormulaTight,
         "{f} >=  date(2024,03,01)  and  {f} <= date( 2024,11,30 ) "},
    };
    // kRangeBlankClose differs from plain only by a blank before the first closing parenthesis.
    // The custom spellings show that every blank in the parts reaches the output unchanged.
    for (const auto& row : rows) EXPECT_EQ(formulaDateRange("{f}", from, to, row.pattern, row.spelling), row.text);
    // With no spelling given, kRangePlain is used. The two-column overload below puts the first
    // column before the from date and the second column before the to date.
    EXPECT_EQ(formulaDateRange("{f}", from, to, datefmt::kFormulaTight),
              "{f} >= date(2024,03,01) and {f} <= date(2024,11,30)");  // plain unless told
    // A span that starts in one column and ends in another.
    EXPECT_EQ(formulaDateRange("{in}", "{out}", from, to, datefmt::kFormulaSpaced,
                               {" >= DATE(", ") AND ", " <= DATE(", ")"}),
              "{in} >= DATE(2024, 03, 01) AND {out} <= DATE(2024, 11, 30)");
    // datesTo writes both dates in the given pattern and joins them with To, and kRangeText puts
    // the day first.
    EXPECT_EQ(datesTo(from, to, datefmt::kRangeText), "01/03/2024 To 30/11/2024");
}
