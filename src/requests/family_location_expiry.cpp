// Stock by storage location and by expiry date.
#include <string>

#include "common/date_format.h"
#include "requests/families.h"
#include "requests/request_text.h"
#include "suite/data_gateway.h"

namespace quarnel::requests {

using std::to_string;

// Location stock has no formula: every choice goes into a parameter. An unchosen location or item
// sends 0. An unchosen bin category sends an empty text, and an unchosen brand sends an empty
// brand name. Slot 9 is not set.
void composeGodownlocwise(const FamilyInput& in, ReportRequest& r) {
    const auto& v = in.values;
    const auto& c = in.criteria;
    const std::string name = "Location Wise Godown Stock Report";
    if (c.brand.chosen()) {
        // A chosen brand goes into the report name, joined with "  -  ", and also into the brand
        // parameter.
        setParameter(r, 0, "strReportName", name + "  -  " + c.brand.text);
        setParameter(r, 1, "@strBrandName", c.brand.text);
    } else {
        setParameter(r, 0, "strReportName", name);
        setParameter(r, 1, "@strBrandName", "");
    }
    godownAliasRewrite(r, v, 0);
    setParameter(r, 2, "@intGodownId", v.godownId);
    setParameter(r, 3, "@intLocationID", c.location.chosen() ? c.location.itemData() : 0);
    setParameter(r, 4, "@intItemID", c.item.chosen() ? c.item.itemData() : 0);
    setParameter(r, 5, "strUserName", v.userName);
    setParameter(r, 6, "@OpeningStockYesNO", "0");
    setParameter(r, 7, "@NegativeStockYesNo", "0");
    setParameter(r, 8, "@strItemCategoryIDs", c.binCategory.chosen() ? to_string(c.binCategory.itemData()) : "");
    setParameter(r, 10, "strDepartmentName", v.departmentName);
}

// Expiry stock uses the godown chosen in the criteria for its id in slot 2 and its text in slot 3.
// The user name is read fresh from lousers through the gateway. The from and to dates go out in
// the compact format as the expiry bounds.
void composeGodownExpWise(const FamilyInput& in, ReportRequest& r) {
    const auto& v = in.values;
    const auto& c = in.criteria;
    setParameter(r, 0, "StrReportname", "Godown Expiry Date Wise Stock", Flag::LowerClosed);
    godownAliasRewrite(r, v, 0);
    setParameter(r, 3, "strcondition", c.godown.text);
    suite::DataGateway& gateway = in.dataGateway();
    gateway.strtablename = "lousers";
    setParameter(r, 1, "strUsername", gateway.fnreturnfield("username", "userid=" + to_string(v.userId)).toText());
    setParameter(r, 2, "@intgodownid", c.godown.itemData());
    setParameter(r, 4, "strDepartmentName", v.departmentName);
    setParameter(r, 5, "@dtExpiryDate", datefmt::format(c.from, datefmt::kCompact));
    setParameter(r, 6, "@intItemID", "0");
    setParameter(r, 7, "@OpeningStockYesNO", "0");
    setParameter(r, 8, "@NegativeStockYesNo", "0");
    setParameter(r, 9, "@dtExpiryDateTo", datefmt::format(c.to, datefmt::kCompact), Flag::Capital);
    setParameter(r, 10, "@strBrand", "");
    setParameter(r, 11, "@strCategoryIds", "");
}

void composeItemExpiry(const FamilyInput& in, ReportRequest& r) {
    const auto& v = in.values;
    const auto& c = in.criteria;
    // A set "All" choice, or no ticked categories, leaves the category condition out of the
    // formula.
    bool allCategories = c.allCategories != 0;
    // When nothing is ticked and "All" is not set, the request tells the window to tick "All" as
    // well.
    if (!v.categories.any() && !allCategories) {
        // Nothing ticked means every category: the window ticks "All" to show it.
        r.tickAllCategories = true;
        allCategories = true;
    }
    std::string formula = "{vwExpiryItemDetails.godownid} = " + to_string(v.godownId) + " and ";
    if (!allCategories) formula += "{vwExpiryItemDetails.itemCategoryID} in [" + v.categories.ids + "] and ";
    formula += formulaDateRange("{vwExpiryItemDetails.expiryDate}", c.from, c.to, datefmt::kFormulaSpaced) + " and ";
    // Every part ends in " and ", so removing four characters drops the last "and " and leaves one
    // trailing blank. For example "X and Y and " becomes "X and Y ".
    formula.resize(formula.size() - 4);  // the last "and "
    setParameter(r, 0, "username", v.userName, Flag::Capital);
    // The report name is in capitals, with "AND" between the two range dates and the godown name
    // after a dash.
    setParameter(r, 1, "strReportName",
                 "ITEMS EXPIRING BETWEEN " + datefmt::format(c.from, datefmt::kRangeText) + " AND " +
                     datefmt::format(c.to, datefmt::kRangeText) + " - " + v.godownName,
                 Flag::Capital);
    r.formula(formula);
    r.appendTitle(titleDates(c.from, c.to));
}

// The reports this file composes, by report constant.
std::span<const Composer> locationExpiryComposers() {
    static constexpr Composer kComposers[] = {
        {"Godownlocwise", composeGodownlocwise},
        {"GodownExpWise", composeGodownExpWise},
        {"ITEMEXPIRY", composeItemExpiry},
    };
    return kComposers;
}

}  // namespace quarnel::requests
