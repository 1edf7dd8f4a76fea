// Item movement, goods difference, bin card audit and item flow analysis.
#include <string>

#include "common/date_format.h"
#include "requests/families.h"
#include "requests/request_text.h"

namespace quarnel::requests {

using std::to_string;

namespace {
std::string fromToField(const Criteria& c) {
    return "strFromToDates;" + std::string(" From ") + datesTo(c.from, c.to, datefmt::kRangeText) + ";true";
}
}  // namespace

void composeItmMove(const FamilyInput& in, ReportRequest& r) {
    const auto& v = in.values;
    const auto& c = in.criteria;
    r.field(0, "strReportname;Item Movement -   " + v.godownName + " ;true");
    r.field(1, fromToField(c));
    r.field(2, "strUserName;" + v.userName + ";true");
    r.formula(" {aGodown.GodownID}= " + to_string(v.godownId) + " and {vwGdnBinCard.GDate}" + ">=date(" +
              datefmt::format(c.from, datefmt::kFormulaSpaced) + " ) and {vwGdnBinCard.GDate} <=date(" +
              datefmt::format(c.to, datefmt::kFormulaSpaced) + ")");
}

void composeGodDiff(const FamilyInput& in, ReportRequest& r) {
    const auto& v = in.values;
    const auto& c = in.criteria;
    r.field(0, "strReportName;Goods Request/Godown Despatch/Arrival Difference;true");
    godownAliasRewrite(r, v, 0);
    r.field(1, fromToField(c));
    r.field(2, "strUserName;" + v.userName + ";true");
    // The field is named for the department like in every other report, so it
    // carries the department name.
    r.field(3, "strDepartmentName;" + v.departmentName + ";true");
    r.formula(" {vwGoodReqDespArrDtls.dhDespatchDate}" + std::string(">=date(") +
              datefmt::format(c.from, datefmt::kFormulaSpaced) +
              " ) and {vwGoodReqDespArrDtls.dhDespatchDate} <=date(" + datefmt::format(c.to, datefmt::kFormulaSpaced) +
              ") and {vwGoodReqDespArrDtls.dhGodownID}=" + to_string(v.godownId));
}

void composeGbincardAudit(const FamilyInput& in, ReportRequest& r) {
    const auto& v = in.values;
    const auto& c = in.criteria;
    r.field(0, "strReportname;" + std::string("Godown BinCard") + ";true");
    godownAliasRewrite(r, v, 0);
    r.field(1, fromToField(c));
    r.field(2, "username;" + v.userName + ";true");
    r.field(3, "@fromdate;" + datefmt::format(c.from, datefmt::kParameterDate) + ";true");
    r.field(4, "@intGodownid;" + to_string(v.godownId) + ";true");
    const std::string itemId = to_string(c.item.itemData());
    r.field(5, "@intItemID;" + itemId + ";true");
    r.field(6, "@outputopenstock;0;true");
    r.field(7, "strdepartmentname;" + v.departmentName + ";true");
    r.field(8, "DisplayCurrency;" + v.currencySymbol + ";true");
    r.field(9, "intdepartmentid;" + to_string(v.departmentId) + ";true");
    r.field(10, "intcompanyid;" + to_string(v.companyId) + ";true");
    r.formula("{vwgdnBincard.gdate}>=date(" + datefmt::format(c.from, datefmt::kFormulaTight) + ") and " +
              "{vwgdnBincard.gdate}<=date(" + datefmt::format(c.to, datefmt::kFormulaTight) + ") and " +
              "{vwgdnBincard.itemid}=" + itemId + " and {vwgdnBincard.godownid}=" + to_string(v.godownId));
    r.appendTitle(" - " + c.binCategory.text + " - " + c.item.text + titleDates(c.from, c.to));
}

void composeItemFlowAnal(const FamilyInput& in, ReportRequest& r) {
    const auto& v = in.values;
    const auto& c = in.criteria;
    const std::string brand = c.brand.chosen() ? brandFilter(c.brand.text) : "";
    if (c.brand.chosen()) {
        r.field(0,
                "strReportname;" + std::string("Item Flow Analysis -") + v.godownName + " - " + c.brand.text + ";true");
    } else {
        r.field(0, "strReportname;" + std::string("Item Flow Analysis ") + " - " + v.godownName + ";true");
    }
    const std::string categories =
        v.categories.any() ? " and {aitem.ItemCategoryID} in [" + v.categories.ids + "]" : "";
    r.field(1, "strFromToDates;" + std::string("From ") + datesTo(c.from, c.to, datefmt::kRangeText) + ";true");
    r.field(2, "strUsername;" + v.userName + ";true");
    r.field(3, "strfromdate;" + datefmt::format(c.from, datefmt::kParameterDate) + ";true");
    r.field(4, "outputopenstock;0;true");
    r.field(5, "showcost;0;true");
    r.field(6, "strDepartmentName;" + v.departmentName + ";true");
    r.field(7, "DisplayCurrency;" + v.currencySymbol + ";true");
    r.field(8, "intdepartmentid;" + to_string(v.departmentId) + ";true");
    r.field(9, "intcompanyid;" + to_string(v.companyId) + ";true");
    const std::string item = c.item.chosen() ? " and {aitem.itemid}=" + to_string(c.item.itemData()) : "";
    r.formula(" {vwgdnBinCard.GDate} >= " + std::string(" date(") + datefmt::format(c.from, datefmt::kFormulaTight) +
              ")  and " + " {vwgdnBinCard.GDate} <= date( " + datefmt::format(c.to, datefmt::kFormulaTight) + " ) " +
              " and {vwgdnBinCard.godownid}= " + to_string(v.godownId) + item + categories + brand);
    r.appendTitle(" - " + v.categories.names + " - " + c.brand.text + titleDates(c.from, c.to));
}

// The reports this file composes, by report constant.
std::span<const Composer> movementComposers() {
    static constexpr Composer kComposers[] = {
        {"ItmMove", composeItmMove},
        {"GodDiff", composeGodDiff},
        {"GbincardAudit", composeGbincardAudit},
        {"ItemFlowAnal", composeItemFlowAnal},
    };
    return kComposers;
}

}  // namespace quarnel::requests
