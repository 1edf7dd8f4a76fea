// Stock analysis over the date range: shipment variation, damage clearing,
// stock verification and write-off.
#include <string>

#include "common/date_format.h"
#include "requests/families.h"
#include "requests/request_text.h"

namespace quarnel::requests {

using std::to_string;

namespace {
// " and {field} >= date(from) and {field} <= date(to)" with the compact formula dates.
std::string dateBetween(const std::string& field, const Criteria& c) {
    return " and " + formulaDateRange(field, c.from, c.to, datefmt::kFormulaTight);
}
}  // namespace

void composeShipStockVar(const FamilyInput& in, ReportRequest& r) {
    const auto& v = in.values;
    const auto& c = in.criteria;
    r.field(0, "intCompanyId;" + to_string(v.companyId) + ";true");
    r.field(1, "intUserid;" + to_string(v.userId) + ";true");
    r.field(2, "intGodownid;" + to_string(v.godownId) + ";true");
    r.field(3, "strReportname;" + std::string("Imports Arrival Stock Variation") + ";true");
    r.field(4, "strFromToDates;" + datefmt::shortDate(c.from) + " To " + datefmt::shortDate(c.to) + ";true");
    r.field(5, "strDepartmentName;" + v.departmentName + ";true");
    r.formula(" {vwDespatchArrivalDiff.ahlocalgodownid}= " + to_string(v.godownId) +
              dateBetween("{vwDespatchArrivalDiff.ahArrivalDate}", c));
    r.appendTitle(titleDates(c.from, c.to));
}

void composeStockclearanal(const FamilyInput& in, ReportRequest& r) {
    const auto& v = in.values;
    const auto& c = in.criteria;
    r.field(0, "username;" + v.userName + ";true");
    r.field(1, "intGodownid;" + to_string(v.godownId) + ";true");
    r.field(2, "strReportname;" + std::string("Damage Clearing Analysis") + ";true");
    r.field(3, "strFromToDates;" + datesTo(c.from, c.to, datefmt::kParameterDate) + ";true");
    r.field(4, "strDepartmentName;" + v.departmentName + ";true");
    std::string formula = " {LOiDamageClearingHeader.dchGodownid} = " + to_string(v.godownId) +
                          dateBetween("{LOiDamageClearingHeader.dchClearingDate}", c);
    if (c.item.chosen()) formula += " and {aitem.itemid}=" + to_string(c.item.itemData());
    r.formula(formula);
    r.appendTitle(titleDates(c.from, c.to));
}

void composeStkveranal(const FamilyInput& in, ReportRequest& r) {
    const auto& v = in.values;
    const auto& c = in.criteria;
    r.field(0, "UserName;" + v.userName + ";true");
    r.field(1, "intGodownid;" + to_string(v.godownId) + ";true");
    r.field(2, "strReportname;" + std::string("Stock Verification Analysis") + ";true");
    r.field(3, "strFromToDates;" + datefmt::shortDate(c.from) + " To " + datefmt::shortDate(c.to) + ";true");
    r.field(4, "strDepartmentName;" + v.departmentName + ";true");
    const std::string godown = " {loiStockVerificationHeader.svhGodownid} = " + to_string(v.godownId);
    const std::string dates = dateBetween("{loiStockVerificationHeader.svhDate}", c);
    if (c.item.chosen()) {
        r.formula(godown + dates + " and {aitem.itemid}=" + to_string(c.item.itemData()) +
                  " and {loiStockVerificationHeader.svhCancelled}=0");
    } else {
        r.formula(godown + " and {loiStockVerificationHeader.svhCancelled}=0 " + dates);
    }
    r.appendTitle(titleDates(c.from, c.to));
}

void composeStkWroffanal(const FamilyInput& in, ReportRequest& r) {
    const auto& v = in.values;
    const auto& c = in.criteria;
    r.field(0, "username;" + v.userName + ";true");
    r.field(1, "intGodownid;" + to_string(v.godownId) + ";true");
    r.field(2, "strReportname;Stockout Writeoff Analysis;true");
    r.field(3, "strFromToDates;" + datesTo(c.from, c.to, datefmt::kRangeTextUpper) + ";true");
    r.field(4, "strDepartmentName;" + v.departmentName + ";true");
    const std::string categories = v.categories.any()
                                       ? " and {aitem.ItemCategoryID} in [" + v.categories.ids + "]" +
                                             " and {aitem.active}=1 and {agodown.GodownID} = " + to_string(v.godownId)
                                       : "";
    const std::string brand = c.brand.chosen() ? brandFilter(trimBlanks(c.brand.text)) : "";
    const std::string item =
        c.item.chosen() ? " and {LOiWriteOffDetail.wdItemID} = " + to_string(c.item.itemData()) : "";
    r.formula("{LOiWriteOffHeader.whGodownID} = " + to_string(v.godownId) +
              dateBetween("{LOiWriteOffHeader.whDate}", c) + item + categories + brand +
              " and {LOiWriteOffHeader.whType} = 'W'");
    r.appendTitle(titleDates(c.from, c.to));
}

// The reports this file composes, by report constant.
std::span<const Composer> analysisComposers() {
    static constexpr Composer kComposers[] = {
        {"ShipStockVar", composeShipStockVar},
        {"Stockclearanal", composeStockclearanal},
        {"Stkveranal", composeStkveranal},
        {"StkWroffanal", composeStkWroffanal},
    };
    return kComposers;
}

}  // namespace quarnel::requests
