// Serial number stock, the godown's item list and stock-out items.
#include <string>

#include "requests/families.h"
#include "requests/request_text.h"

namespace quarnel::requests {

using std::to_string;

namespace {
// Both serial number reports come through here and differ only in their report name and view. The
// godown condition is always present. Ticked categories go in front of it: for view "vw", ids
// "1,4" and godown 3, the formula is "{vw.ItemCategoryID} in [1,4] and {vw.godownid}=3".
void serialNumbers(const FamilyInput& in, ReportRequest& r, const std::string& reportName, const std::string& view) {
    const auto& v = in.values;
    setParameter(r, 0, "struser", v.userName);
    setParameter(r, 1, "ReportName", reportName);
    setParameter(r, 2, "strdepartmentname", v.departmentName);
    std::string formula = "{" + view + ".godownid}=" + to_string(v.godownId);
    if (v.categories.any()) formula = "{" + view + ".ItemCategoryID} in [" + v.categories.ids + "] and " + formula;
    r.formula(formula);
}
}  // namespace

void composeSerialItemStock(const FamilyInput& in, ReportRequest& r) {
    serialNumbers(in, r, "Items In Stock Having Serial No", "vwserialnogodownitemstock");
}

void composeSerialItemIssueStock(const FamilyInput& in, ReportRequest& r) {
    serialNumbers(in, r, "Issued Items Having Serial No", "vwserialnoitemsissuedgodownstock");
}

// Godown item details: a chosen brand shows in the report name and narrows the formula. Ticked
// categories narrow the formula and add their names to the title.
void composeItems(const FamilyInput& in, ReportRequest& r) {
    const auto& v = in.values;
    const auto& c = in.criteria;
    setParameter(r, 0, "intCompanyid", v.companyId);
    setParameter(r, 1, "UserName", v.userName);
    setParameter(r, 2, "intGodownid", v.godownId);
    if (c.brand.chosen()) {
        setParameter(r, 3, "Reportname", "Godown Item Details - " + c.brand.text);
    } else {
        setParameter(r, 3, "Reportname", "Godown Item Details");
    }
    // Runs on slot 3 after the report name is set, in either branch.
    godownAliasRewrite(r, v, 3);
    setParameter(r, 4, "FromToDates", " ");
    setParameter(r, 5, "strDepartmentName", v.departmentName);
    setParameter(r, 6, "DisplayCurrency", v.currencySymbol);

    // The brand text is trimmed before it becomes a filter. The filter is empty when no brand is
    // chosen and always comes last in the formula.
    const std::string brand = c.brand.chosen() ? brandFilter(trimBlanks(c.brand.text)) : "";
    if (v.categories.any()) {
        r.formula("{aItemCategory.ItemCategoryID} in [" + v.categories.ids + "]" +
                  " and {agodownDetail.GodownID} = " + to_string(v.godownId) + brand);
        // The category names go into the title once.
        r.appendTitle((c.activeOnly == 0 ? " - " : " - Active Items - ") + v.categories.names);
    } else {
        r.formula(" {agodownDetail.GodownID} = " + to_string(v.godownId) + brand);
        // With no categories ticked, the title gets only " - " and no "Active Items" text,
        // whatever the active box holds.
        r.appendTitle(" - ");
    }
    // The title has always said "Active Items" when the box is ticked, but
    // nothing told the report: the box goes after the last slot, so the
    // definition lists only active items then.
    setParameter(r, 7, "intActiveOnly", c.activeOnly);
}

// Stock-out items is a formula on the godown alone. No dates are used, so slot 3 holds a single
// blank.
void composeStockout(const FamilyInput& in, ReportRequest& r) {
    const auto& v = in.values;
    setParameter(r, 0, "intUserid", v.userId);
    setParameter(r, 1, "intGodownid", v.godownId);
    setParameter(r, 2, "strReportname", "Stockout Items");
    setParameter(r, 3, "strFromToDates", " ");
    setParameter(r, 4, "strDepartmentName", v.departmentName);
    setParameter(r, 5, "strUserName", v.userName);
    r.formula(" {vwstockout.godownid} = " + to_string(v.godownId));
}

// The reports this file composes, by report constant.
std::span<const Composer> itemsComposers() {
    static constexpr Composer kComposers[] = {
        {"serialitemstock", composeSerialItemStock},
        {"serialitemissuestock", composeSerialItemIssueStock},
        {"Items", composeItems},
        {"Stockout", composeStockout},
    };
    return kComposers;
}

}  // namespace quarnel::requests
