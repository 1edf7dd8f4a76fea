// Serial number stock, the godown's item list and stock-out items.
#include <string>

#include "requests/families.h"
#include "requests/request_text.h"

namespace quarnel::requests {

using std::to_string;

namespace {
void serialNumbers(const FamilyInput& in, ReportRequest& r, const std::string& reportName, const std::string& view) {
    const auto& v = in.values;
    r.field(0, "struser;" + v.userName + ";true");
    r.field(1, "ReportName;" + reportName + ";true");
    r.field(2, "strdepartmentname;" + v.departmentName + ";true");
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

void composeItems(const FamilyInput& in, ReportRequest& r) {
    const auto& v = in.values;
    const auto& c = in.criteria;
    r.field(0, "intCompanyid;" + to_string(v.companyId) + ";true");
    r.field(1, "UserName;" + v.userName + ";true");
    r.field(2, "intGodownid;" + to_string(v.godownId) + ";true");
    if (c.brand.chosen()) {
        r.field(3, "Reportname;" + std::string("Godown Item Details - ") + c.brand.text + ";true");
    } else {
        r.field(3, "Reportname;" + std::string("Godown Item Details") + ";true");
    }
    godownAliasRewrite(r, v, 3);
    r.field(4, "FromToDates;" + std::string(" ") + ";true");
    r.field(5, "strDepartmentName;" + v.departmentName + ";true");
    r.field(6, "DisplayCurrency;" + v.currencySymbol + ";true");

    const std::string brand = c.brand.chosen() ? brandFilter(trimBlanks(c.brand.text)) : "";
    if (v.categories.any()) {
        r.formula("{aItemCategory.ItemCategoryID} in [" + v.categories.ids + "]" +
                  " and {agodownDetail.GodownID} = " + to_string(v.godownId) + brand);
        // The category names go into the title once.
        r.appendTitle((c.activeOnly == 0 ? " - " : " - Active Items - ") + v.categories.names);
    } else {
        r.formula(" {agodownDetail.GodownID} = " + to_string(v.godownId) + brand);
        r.appendTitle(" - ");
    }
}

void composeStockout(const FamilyInput& in, ReportRequest& r) {
    const auto& v = in.values;
    r.field(0, "intUserid;" + to_string(v.userId) + ";true");
    r.field(1, "intGodownid;" + to_string(v.godownId) + ";true");
    r.field(2, "strReportname;" + std::string("Stockout Items") + ";true");
    r.field(3, "strFromToDates;" + std::string(" ") + ";true");
    r.field(4, "strDepartmentName;" + v.departmentName + ";true");
    r.field(5, "strUserName;" + v.userName + ";true");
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
