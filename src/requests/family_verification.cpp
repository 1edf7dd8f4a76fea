// Total stock verification (one document) and item recovery.
#include <string>

#include "common/date_format.h"
#include "requests/families.h"
#include "requests/request_text.h"
#include "suite/data_gateway.h"

namespace quarnel::requests {

using std::to_string;

void composeTotalStockVerific(const FamilyInput& in, ReportRequest& r) {
    const auto& v = in.values;
    // The gateway is fetched first, so a request without one fails before any slot is set.
    suite::DataGateway& gateway = in.dataGateway();
    // The table name must be set before fnreturnfield, which here reads godownname by GodownId
    // alone.
    gateway.strtablename = "aGodown";
    setParameter(r, 0, "UserName", v.userName, Flag::Capital);
    setParameter(r, 1, "intGodownId", v.godownId, Flag::Capital);
    // documentId throws when no transaction row is selected, and by then slots 0 and 1 are already
    // filled.
    setParameter(r, 2, "intVerificationId", in.criteria.documentId());
    setParameter(r, 3, "strReportName",
                 "Total Stock Verification - " +
                     gateway.fnreturnfield("godownname", " GodownId=" + to_string(v.godownId)).toText(),
                 Flag::Capital);
    setParameter(r, 4, "intShowCostPrice", "0", Flag::Capital);
    setParameter(r, 5, "strDepartmentName", v.departmentName);
}

void composeItemRec(const FamilyInput& in, ReportRequest& r) {
    const auto& v = in.values;
    const auto& c = in.criteria;
    // A reversed date range stops here, with no slots, formula or title written.
    if (refuseReversedRange(c.from, c.to, r)) return;
    setParameter(r, 4, "StrgodownName", v.godownName);
    setParameter(r, 1, "ReportName", "Item Recovery - " + v.godownName);
    setParameter(r, 2, "strfromtodates", " From " + datesTo(c.from, c.to, datefmt::kRangeText));
    setParameter(r, 3, "username", v.userName);
    setParameter(r, 5, "strDepartmentName", v.departmentName);
    r.formula(" " +
              formulaDateRange("{loiStockRecovery.srDate}", c.from, c.to, datefmt::kFormulaSpaced, kRangeBlankClose) +
              " and {loiStockRecovery.srGodownID}=" + to_string(v.godownId));
    // The title suffix starts with two dash separators, followed by the category names and the
    // dates.
    r.appendTitle(" - " + std::string(" - ") + v.categories.names + titleDates(c.from, c.to));
}

// The reports this file composes, by report constant.
std::span<const Composer> verificationComposers() {
    static constexpr Composer kComposers[] = {
        {"TotalStockVerific", composeTotalStockVerific},
        {"ItemRec", composeItemRec},
    };
    return kComposers;
}

}  // namespace quarnel::requests
