// Stock analysis over the date range: shipment variation, damage clearing,
// stock verification and write-off.
#include <string>

#include "common/date_format.h"
#include "requests/families.h"
#include "requests/request_text.h"

namespace quarnel::requests {

using std::to_string;

// Shipment variation fills slots 0 to 5, then one formula: the run context's godown against the
// view's local godown id, and the arrival date inside the from and to dates. For godown 7 the
// formula starts " {vwDespatchArrivalDiff.ahlocalgodownid}= 7 and ", and the date range text
// follows. The from and to text in slot 4 joins the two short dates with " To ".
void composeShipStockVar(const FamilyInput& in, ReportRequest& r) {
    const auto& v = in.values;
    const auto& c = in.criteria;
    setParameter(r, 0, "intCompanyId", v.companyId);
    setParameter(r, 1, "intUserid", v.userId);
    setParameter(r, 2, "intGodownid", v.godownId);
    setParameter(r, 3, "strReportname", "Imports Arrival Stock Variation");
    setParameter(r, 4, "strFromToDates", datefmt::shortDate(c.from) + " To " + datefmt::shortDate(c.to));
    setParameter(r, 5, "strDepartmentName", v.departmentName);
    r.formula(" {vwDespatchArrivalDiff.ahlocalgodownid}= " + to_string(v.godownId) + " and " +
              formulaDateRange("{vwDespatchArrivalDiff.ahArrivalDate}", c.from, c.to, datefmt::kFormulaTight));
    r.appendTitle(titleDates(c.from, c.to));
}

// Damage clearing puts the user name, not the user id, in slot 0. Its formula always has the
// godown and clearing date conditions. The item condition is added last, and only when an item is
// chosen.
void composeStockclearanal(const FamilyInput& in, ReportRequest& r) {
    const auto& v = in.values;
    const auto& c = in.criteria;
    setParameter(r, 0, "username", v.userName);
    setParameter(r, 1, "intGodownid", v.godownId);
    setParameter(r, 2, "strReportname", "Damage Clearing Analysis");
    setParameter(r, 3, "strFromToDates", datesTo(c.from, c.to, datefmt::kParameterDate));
    setParameter(r, 4, "strDepartmentName", v.departmentName);
    std::string formula =
        " {LOiDamageClearingHeader.dchGodownid} = " + to_string(v.godownId) + " and " +
        formulaDateRange("{LOiDamageClearingHeader.dchClearingDate}", c.from, c.to, datefmt::kFormulaTight);
    // For an item whose data is 42, this adds " and {aitem.itemid}=42".
    if (c.item.chosen()) formula += " and {aitem.itemid}=" + to_string(c.item.itemData());
    r.formula(formula);
    r.appendTitle(titleDates(c.from, c.to));
}

void composeStkveranal(const FamilyInput& in, ReportRequest& r) {
    const auto& v = in.values;
    const auto& c = in.criteria;
    setParameter(r, 0, "UserName", v.userName);
    setParameter(r, 1, "intGodownid", v.godownId);
    setParameter(r, 2, "strReportname", "Stock Verification Analysis");
    setParameter(r, 3, "strFromToDates", datefmt::shortDate(c.from) + " To " + datefmt::shortDate(c.to));
    setParameter(r, 4, "strDepartmentName", v.departmentName);
    const std::string godown = " {loiStockVerificationHeader.svhGodownid} = " + to_string(v.godownId);
    const std::string dates =
        " and " + formulaDateRange("{loiStockVerificationHeader.svhDate}", c.from, c.to, datefmt::kFormulaTight);
    // The cancelled condition sits in a different place in each branch. With an item it comes
    // last; without one it sits between the godown and date conditions. Both branches join the
    // same conditions with "and", and the item condition is the only one added.
    if (c.item.chosen()) {
        r.formula(godown + dates + " and {aitem.itemid}=" + to_string(c.item.itemData()) +
                  " and {loiStockVerificationHeader.svhCancelled}=0");
    } else {
        r.formula(godown + " and {loiStockVerificationHeader.svhCancelled}=0 " + dates);
    }
    r.appendTitle(titleDates(c.from, c.to));
}

// Write-off analysis builds its formula in a fixed order: godown, date range, item, categories,
// brand, then the write-off type 'W'. Each optional part is an empty string when it is not chosen
// and starts with " and " otherwise, so any mix of choices still joins into one formula.
void composeStkWroffanal(const FamilyInput& in, ReportRequest& r) {
    const auto& v = in.values;
    const auto& c = in.criteria;
    setParameter(r, 0, "username", v.userName);
    setParameter(r, 1, "intGodownid", v.godownId);
    setParameter(r, 2, "strReportname", "Stockout Writeoff Analysis");
    setParameter(r, 3, "strFromToDates", datesTo(c.from, c.to, datefmt::kRangeTextUpper));
    setParameter(r, 4, "strDepartmentName", v.departmentName);
    // Ticking categories adds more than the category list: it also limits rows to active items and
    // repeats the godown condition on agodown.
    const std::string categories = v.categories.any()
                                       ? " and {aitem.ItemCategoryID} in [" + v.categories.ids + "]" +
                                             " and {aitem.active}=1 and {agodown.GodownID} = " + to_string(v.godownId)
                                       : "";
    const std::string brand = c.brand.chosen() ? brandFilter(trimBlanks(c.brand.text)) : "";
    const std::string item =
        c.item.chosen() ? " and {LOiWriteOffDetail.wdItemID} = " + to_string(c.item.itemData()) : "";
    r.formula("{LOiWriteOffHeader.whGodownID} = " + to_string(v.godownId) + " and " +
              formulaDateRange("{LOiWriteOffHeader.whDate}", c.from, c.to, datefmt::kFormulaTight) + item +
              categories + brand + " and {LOiWriteOffHeader.whType} = 'W'");
    r.appendTitle(titleDates(c.from, c.to));
}

// The reports this file composes, by report constant.
std::span<const Composer> analysisComposers() {
    // The keys are compared exactly, so a request for "stkveranal" finds nothing here.
    static constexpr Composer kComposers[] = {
        {"ShipStockVar", composeShipStockVar},
        {"Stockclearanal", composeStockclearanal},
        {"Stkveranal", composeStkveranal},
        {"StkWroffanal", composeStkWroffanal},
    };
    return kComposers;
}

}  // namespace quarnel::requests
