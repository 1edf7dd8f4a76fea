// The stock consistency check: the run context's godown (and the ticked
// categories) through the definition that compares each item's stock
// figure, bin card and shipment balances.
#include <string>

#include "requests/families.h"
#include "requests/request_text.h"

namespace quarnel::requests {

void composeStockCheck(const FamilyInput& in, ReportRequest& r) {
    const auto& v = in.values;
    r.field(0, "strReportname;Stock Consistency Check - " + v.godownName + ";true");
    godownAliasRewrite(r, v, 0);
    r.field(1, "strUserName;" + v.userName + ";true");
    r.field(2, "strDepartmentName;" + v.departmentName + ";true");
    r.field(3, "intGodownId;" + std::to_string(v.godownId) + ";true");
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
