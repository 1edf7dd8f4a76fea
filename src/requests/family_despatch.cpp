// Items despatched to shops and the itemwise movement report.
#include <string>

#include "common/date_format.h"
#include "requests/families.h"
#include "requests/request_text.h"

namespace quarnel::requests {

using std::to_string;

void composeItemDts(const FamilyInput& in, ReportRequest& r) {
    const auto& v = in.values;
    const auto& c = in.criteria;
    if (refuseReversedRange(c.from, c.to, r)) return;
    r.field(5, "StrgodownName;" + v.godownName + ";true");
    r.field(2, "strReportname;Item DespatchToShop - " + v.godownName + ";true");
    r.field(3, "strfromtodates;" + std::string(" From ") + datesTo(c.from, c.to, datefmt::kRangeText) + ";true");
    r.field(1, "strUserName;" + v.userName + ";true");
    r.field(4, "strDepartmentName;" + v.departmentName + ";true");
    r.formula(" " +
              formulaDateRange("{vwdespatchtoshop.dhdespatchdate}", c.from, c.to, datefmt::kFormulaSpaced,
                               kRangeBlankClose) +
              " and {vwdespatchtoshop.dhgodownid}=" + to_string(v.godownId));
}

void composeItemmove(const FamilyInput& in, ReportRequest& r) {
    const auto& v = in.values;
    const auto& c = in.criteria;
    r.field(0, "strfromdate;" + datefmt::format(c.from, datefmt::kParameterDate) + ";true");
    r.field(1, "outputopenstock;0;true");
    r.field(2, "strFromToDates;" + std::string("From ") + datesTo(c.from, c.to, datefmt::kRangeText) + ";true");
    r.field(3, "strUsername;" + v.userName + ";true");
    r.field(4, "strReportname;Itemwise Movement Report - " + v.godownName + ";true");
    r.field(5, "strUserName;" + v.userName + ";true");
    r.field(6, "showcost;0;true");
    r.field(7, "strDepartmentName;" + v.departmentName + ";true");
    r.field(8, "DisplayCurrency;" + v.currencySymbol + ";true");
    r.field(9, "intdepartmentid;" + to_string(v.departmentId) + ";true");
    r.field(10, "intcompanyid;" + to_string(v.companyId) + ";true");
    // The report answers for the one item, in this godown, up to the to date:
    // slots 0 to 10 carry none of them, so they follow in slots of their own.
    r.field(11, "intItemID;" + to_string(c.item.chosen() ? c.item.itemData() : 0) + ";true");
    r.field(12, "intGodownID;" + to_string(v.godownId) + ";true");
    r.field(13, "strtodate;" + datefmt::format(c.to, datefmt::kParameterDate) + ";true");
}

}  // namespace quarnel::requests
