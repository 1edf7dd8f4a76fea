// The stock consistency check: the run context's godown (and the ticked
// categories) through the definition that compares each item's stock
// figure, bin card and shipment balances.
#include <string>

#include "requests/families.h"
#include "requests/request_text.h"

namespace quarnel::requests {

void composeStockCheck(const FamilyInput& in, ReportRequest& r) {
    const auto& v = in.values;
    setParameter(r, 0, "strReportname", "Stock Consistency Check - " + v.godownName);
    godownAliasRewrite(r, v, 0);
    setParameter(r, 1, "strUserName", v.userName);
    setParameter(r, 2, "strDepartmentName", v.departmentName);
    setParameter(r, 3, "intGodownId", v.godownId);
    if (v.categories.any()) r.formula("{vwstockconsistency.itemcategoryid} in [" + v.categories.ids + "]");
    r.emptyMessage = "All stock figures agree";
}

// The reports this file composes, by report constant.
std::span<const Composer> consistencyComposers() {
    static constexpr Composer kComposers[] = {
        {"StockCheck", composeStockCheck},
    };
    return kComposers;
}

}  // namespace quarnel::requests
