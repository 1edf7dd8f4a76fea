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
    suite::DataGateway& gateway = in.dataGateway();
    gateway.strtablename = "aGodown";
    r.field(0, "UserName;" + v.userName + ";True");
    r.field(1, "intGodownId;" + to_string(v.godownId) + ";True");
    r.field(2, "intVerificationId;" + in.criteria.documentId() + ";true");
    r.field(3, "strReportName;Total Stock Verification - " +
                   gateway.fnreturnfield("godownname", " GodownId=" + to_string(v.godownId)).toText() + ";True");
    r.field(4, "intShowCostPrice;0;True");
    r.field(5, "strDepartmentName;" + v.departmentName + ";true");
}

void composeItemRec(const FamilyInput& in, ReportRequest& r) {
    const auto& v = in.values;
    const auto& c = in.criteria;
    if (refuseReversedRange(c.from, c.to, r)) return;
    r.field(4, "StrgodownName;" + v.godownName + ";true");
    r.field(1, "ReportName;Item Recovery - " + v.godownName + ";true");
    r.field(2, "strfromtodates;" + std::string(" From ") + datesTo(c.from, c.to, datefmt::kRangeText) + ";true");
    r.field(3, "username;" + v.userName + ";true");
    r.field(5, "strDepartmentName;" + v.departmentName + ";true");
    r.formula(" " +
              formulaDateRange("{loiStockRecovery.srDate}", c.from, c.to, datefmt::kFormulaSpaced, kRangeBlankClose) +
              " and {loiStockRecovery.srGodownID}=" + to_string(v.godownId));
    r.appendTitle(" - " + std::string(" - ") + v.categories.names + titleDates(c.from, c.to));
}

}  // namespace quarnel::requests
