// Stock by storage location and by expiry date.
#include <string>

#include "common/date_format.h"
#include "requests/families.h"
#include "requests/request_text.h"
#include "suite/data_gateway.h"

namespace quarnel::requests {

using std::to_string;

void composeGodownlocwise(const FamilyInput& in, ReportRequest& r) {
    const auto& v = in.values;
    const auto& c = in.criteria;
    const std::string name = "Location Wise Godown Stock Report";
    if (c.brand.chosen()) {
        r.field(0, "strReportName;" + name + "  -  " + c.brand.text + ";true");
        r.field(1, "@strBrandName;" + c.brand.text + ";true");
    } else {
        r.field(0, "strReportName;" + name + ";true");
        r.field(1, "@strBrandName;" + std::string(";true"));
    }
    godownAliasRewrite(r, v, 0);
    r.field(2, "@intGodownId;" + to_string(v.godownId) + ";true");
    r.field(3, c.location.chosen() ? "@intLocationID;" + to_string(c.location.itemData()) + ";true"
                                   : "@intLocationID;0;true");
    r.field(4, c.item.chosen() ? "@intItemID;" + to_string(c.item.itemData()) + ";true" : "@intItemID;0;true");
    r.field(5, "strUserName;" + v.userName + ";true");
    r.field(6, "@OpeningStockYesNO;0;true");
    r.field(7, "@NegativeStockYesNo;0;true");
    r.field(8, c.binCategory.chosen() ? "@strItemCategoryIDs;" + to_string(c.binCategory.itemData()) + ";true"
                                      : "@strItemCategoryIDs;;true");
    r.field(10, "strDepartmentName;" + v.departmentName + ";true");
}

void composeGodownExpWise(const FamilyInput& in, ReportRequest& r) {
    const auto& v = in.values;
    const auto& c = in.criteria;
    r.field(0, "StrReportname;Godown Expiry Date Wise Stock;true;");
    godownAliasRewrite(r, v, 0);
    r.field(3, "strcondition;" + c.godown.text + ";true");
    suite::DataGateway& gateway = in.dataGateway();
    gateway.strtablename = "lousers";
    r.field(1, "strUsername;" + gateway.fnreturnfield("username", "userid=" + to_string(v.userId)).toText() +
                   ";true");
    r.field(2, "@intgodownid;" + to_string(c.godown.itemData()) + ";true");
    r.field(4, "strDepartmentName;" + v.departmentName + ";true");
    r.field(5, "@dtExpiryDate;" + datefmt::format(c.from, datefmt::kCompact) + ";true");
    r.field(6, "@intItemID;0;true");
    r.field(7, "@OpeningStockYesNO;0;true");
    r.field(8, "@NegativeStockYesNo;0;true");
    r.field(9, "@dtExpiryDateTo;" + datefmt::format(c.to, datefmt::kCompact) + ";True");
    r.field(10, "@strBrand;;true");
    r.field(11, "@strCategoryIds;;true");
}

void composeItemExpiry(const FamilyInput& in, ReportRequest& r) {
    const auto& v = in.values;
    const auto& c = in.criteria;
    bool allCategories = c.allCategories != 0;
    if (!v.categories.any() && !allCategories) {
        // Nothing ticked means every category: the window ticks "All" to show it.
        r.tickAllCategories = true;
        allCategories = true;
    }
    std::string formula = "{vwExpiryItemDetails.godownid} = " + to_string(v.godownId) + " and ";
    if (!allCategories) formula += "{vwExpiryItemDetails.itemCategoryID} in [" + v.categories.ids + "] and ";
    formula += formulaDateRange("{vwExpiryItemDetails.expiryDate}", c.from, c.to, datefmt::kFormulaSpaced) + " and ";
    formula.resize(formula.size() - 4);  // the last "and "
    r.field(0, "username;" + v.userName + ";True");
    r.field(1, "strReportName;ITEMS EXPIRING BETWEEN " + datefmt::format(c.from, datefmt::kRangeText) + " AND " +
                   datefmt::format(c.to, datefmt::kRangeText) + " - " + v.godownName + ";True");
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
