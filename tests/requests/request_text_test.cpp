// Text pieces the families share: quoted data, the leading number of a
// document id, and the alias rewrite of a slot.
#include "requests/request_text.h"

#include <gtest/gtest.h>

using namespace quarnel::requests;

TEST(RequestText, QuotedDataAndLeadingNumbers) {
    EXPECT_EQ(formulaQuoted("O'Neil's"), "O''Neil''s");
    EXPECT_EQ(brandFilter("Acme"), " and {aitem.brand}='Acme'");
    EXPECT_EQ(trimBlanks("  Acme Ltd "), "Acme Ltd");
    const struct {
        const char* text;
        const char* number;
    } rows[] = {{"00123", "123"}, {" 45 ", "45"}, {"17 ", "17"}, {"12abc", "12"},
                {"abc", "0"},     {"", "0"},      {"2.5", "2.5"}};
    for (const auto& row : rows) EXPECT_EQ(leadingNumberText(row.text), row.number) << row.text;
}

TEST(RequestText, AliasRewriteReplacesTheExactWordOnlyWhenSwitchedOn) {
    RequestValues values;
    values.godownAlias = "Store";
    values.shopAlias = "Outlet";
    ReportRequest request;
    request.field(0, "strReportname;Godown BinCard godown Godown;true");
    godownAliasRewrite(request, values, 0);
    EXPECT_EQ(request.steps().size(), 1u);  // flag off: nothing written

    values.packageAlias = true;
    godownAliasRewrite(request, values, 0);
    EXPECT_EQ(request.fieldText(0), "strReportname;Store BinCard godown Store;true");
    request.field(1, "reportname; Despatch To Shop - Shops;true");
    shopAliasRewrite(request, values, 1);
    EXPECT_EQ(request.fieldText(1), "reportname; Despatch To Outlet - Outlets;true");
}
