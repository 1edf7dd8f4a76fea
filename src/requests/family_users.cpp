// User auditing and local user rights.
#include <string>

#include "common/date_format.h"
#include "requests/families.h"
#include "requests/request_text.h"

namespace quarnel::requests {

using std::to_string;

namespace {
// This report's formula has always been written in capitals.
constexpr DateRangeSpelling kAuditRange{" >= DATE(", ") AND ", " <= DATE(", ")"};
}  // namespace

std::string UserAuditFormula(const Criteria& c) {
    // A session counts when it began on or after the from date and ended by the to date.
    std::string formula = formulaDateRange("{loiUserAuditHeader.ghLoggedDateTime}",
                                           "{loiUserAuditHeader.ghExitedDateTime}", c.userFrom, c.userTo,
                                           datefmt::kFormulaSpaced, kAuditRange);
    if (c.user.chosen()) {
        formula += " AND {loiUserAuditHeader.ghUserFullName} = '" + formulaQuoted(trimBlanks(c.user.text)) + "'";
    }
    if (c.userInterface.chosen()) {
        formula += " AND {loiUserAuditHeader.ghInterfaceId} = " + to_string(c.userInterface.itemData());
    }
    if (c.userGodown.chosen()) {
        formula += " AND {loiUserAuditHeader.ghGodownId} = " + to_string(c.userGodown.itemData());
    }
    return formula;
}

void composeUserInv(const FamilyInput& in, ReportRequest& r) {
    const auto& v = in.values;
    const auto& c = in.criteria;
    setParameter(r, 0, "strUser", v.userName, Flag::Capital);
    setParameter(r, 1, "strReportName", "User Auditing", Flag::Capital);
    // No blank before "To": the range has always been sent that way.
    setParameter(r, 2, "strFromtodates",
                 "From " + datefmt::format(c.userFrom, datefmt::kRangeText) + "To " +
                     datefmt::format(c.userTo, datefmt::kRangeText));
    setParameter(r, 3, "strDepartmentName", v.departmentName);
    // The date range, user and interface hold whether or not a godown is
    // chosen; the formula adds the godown term only when one is.
    r.formula("");
    r.formula(UserAuditFormula(c));
}

void composeAinvar(const FamilyInput& in, ReportRequest& r) {
    const auto& v = in.values;
    const auto& c = in.criteria;
    setParameter(r, 0, "strReportName", " Pos User Rights - " + v.godownName + " ");
    setParameter(r, 1, "strUser", v.userName);
    setParameter(r, 2, "strDepartmentName", v.departmentName);
    std::string users;
    if (c.user.chosen()) users = " and {vwLocalUserRightsRptDtls.userid}=" + to_string(c.user.itemData());
    if (c.userInterface.chosen()) {
        users += " and {vwLocalUserRightsRptDtls.interfaceid}=" + to_string(c.userInterface.itemData());
    }
    r.formula("{vwLocalUserRightsRptDtls.ModuleCode} like '*INV*' " + users);
}

// The reports this file composes, by report constant.
std::span<const Composer> usersComposers() {
    static constexpr Composer kComposers[] = {
        {"UserInv", composeUserInv},
        {"AINVAR", composeAinvar},
    };
    return kComposers;
}

}  // namespace quarnel::requests
