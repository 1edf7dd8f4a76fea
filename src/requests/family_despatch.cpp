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
    setParameter(r, 5, "StrgodownName", v.godownName);
    setParameter(r, 2, "strReportname", "Item DespatchToShop - " + v.godownName);
    setParameter(r, 3, "strfromtodates", " From " + datesTo(c.from, c.to, datefmt::kRangeText));
    setParameter(r, 1, "strUserName", v.userName);
    setParameter(r, 4, "strDepartmentName", v.departmentName);
    r.formula(" " +
              formulaDateRange("{vwdespatchtoshop.dhdespatchdate}", c.from, c.to, datefmt::kFormulaSpaced,
                               kRangeBlankClose) +
              " and {vwdespatchtoshop.dhgodownid}=" + to_string(v.godownId));
}

void composeItemmove(const FamilyInput& in, ReportRequest& r) {
    const auto& v = in.values;
    const auto& c = in.criteria;
    setParameter(r, 0, "strfromdate", datefmt::format(c.from, datefmt::kParameterDate));
    setParameter(r, 1, "outputopenstock", "0");
    setParameter(r, 2, "strFromToDates", "From " + datesTo(c.from, c.to, datefmt::kRangeText));
    setParameter(r, 3, "strUsername", v.userName);
    setParameter(r, 4, "strReportname", "Itemwise Movement Report - " + v.godownName);
    setParameter(r, 5, "strUserName", v.userName);
    setParameter(r, 6, "showcost", "0");
    setParameter(r, 7, "strDepartmentName", v.departmentName);
    setParameter(r, 8, "DisplayCurrency", v.currencySymbol);
    setParameter(r, 9, "intdepartmentid", v.departmentId);
    setParameter(r, 10, "intcompanyid", v.companyId);
    // The report answers for the one item, in this godown, up to the to date:
    // slots 0 to 10 carry none of them, so they follow in slots of their own.
    setParameter(r, 11, "intItemID", c.item.chosen() ? c.item.itemData() : 0);
    setParameter(r, 12, "intGodownID", v.godownId);
    setParameter(r, 13, "strtodate", datefmt::format(c.to, datefmt::kParameterDate));
}

// The reports this file composes, by report constant.
std::span<const Composer> despatchComposers() {
    static constexpr Composer kComposers[] = {
        {"ITEMDTS", composeItemDts},
        {"Itemmove", composeItemmove},
    };
    return kComposers;
}

}  // namespace quarnel::requests
