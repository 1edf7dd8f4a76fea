// Item movement, goods difference, bin card audit and item flow analysis.
#include <string>

#include "common/date_format.h"
#include "requests/families.h"
#include "requests/request_text.h"

namespace quarnel::requests {

using std::to_string;

namespace {
// The from and to text shared by three reports: " From " and then the range text. Item flow
// analysis writes its own text, with no blank in front.
std::string fromToDates(const Criteria& c) { return " From " + datesTo(c.from, c.to, datefmt::kRangeText); }

// The blanks each of these reports' formulas has always put around its dates.
// "F>=date(from ) and F <=date(to)": item movement and goods difference.
constexpr DateRangeSpelling kMovementRange{">=date(", " ) and ", " <=date(", ")"};
// "F>=date(from) and F<=date(to)": the bin card audit.
constexpr DateRangeSpelling kBinCardRange{">=date(", ") and ", "<=date(", ")"};
// "F >=  date(from)  and  F <= date( to ) ": the item flow analysis.
constexpr DateRangeSpelling kFlowRange{" >=  date(", ")  and  ", " <= date( ", " ) "};
}  // namespace

// Item movement fills only three slots and has no department slot. Its report name has three
// blanks after the dash and ends in a blank. The godown condition comes before the dates here.
void composeItmMove(const FamilyInput& in, ReportRequest& r) {
    const auto& v = in.values;
    const auto& c = in.criteria;
    setParameter(r, 0, "strReportname", "Item Movement -   " + v.godownName + " ");
    setParameter(r, 1, "strFromToDates", fromToDates(c));
    setParameter(r, 2, "strUserName", v.userName);
    r.formula(" {aGodown.GodownID}= " + to_string(v.godownId) + " and " +
              formulaDateRange("{vwGdnBinCard.GDate}", c.from, c.to, datefmt::kFormulaSpaced, kMovementRange));
}

// Goods difference puts the dates first and the godown condition after them, all on the despatch
// view.
void composeGodDiff(const FamilyInput& in, ReportRequest& r) {
    const auto& v = in.values;
    const auto& c = in.criteria;
    setParameter(r, 0, "strReportName", "Goods Request/Godown Despatch/Arrival Difference");
    godownAliasRewrite(r, v, 0);
    setParameter(r, 1, "strFromToDates", fromToDates(c));
    setParameter(r, 2, "strUserName", v.userName);
    // The field is named for the department like in every other report, so it
    // carries the department name.
    setParameter(r, 3, "strDepartmentName", v.departmentName);
    r.formula(" " +
              formulaDateRange("{vwGoodReqDespArrDtls.dhDespatchDate}", c.from, c.to, datefmt::kFormulaSpaced,
                               kMovementRange) +
              " and {vwGoodReqDespArrDtls.dhGodownID}=" + to_string(v.godownId));
}

// Bin card audit works out the item id as text once. Slot 5 and the formula's item condition then
// always carry the same value. The title appends the bin category text, the item text and the
// dates, each after " - ".
void composeGbincardAudit(const FamilyInput& in, ReportRequest& r) {
    const auto& v = in.values;
    const auto& c = in.criteria;
    setParameter(r, 0, "strReportname", "Godown BinCard");
    godownAliasRewrite(r, v, 0);
    setParameter(r, 1, "strFromToDates", fromToDates(c));
    setParameter(r, 2, "username", v.userName);
    setParameter(r, 3, "@fromdate", datefmt::format(c.from, datefmt::kParameterDate));
    setParameter(r, 4, "@intGodownid", v.godownId);
    // Taken from the item choice without checking chosen(), unlike the other reports in this file.
    const std::string itemId = to_string(c.item.itemData());
    setParameter(r, 5, "@intItemID", itemId);
    setParameter(r, 6, "@outputopenstock", "0");
    setParameter(r, 7, "strdepartmentname", v.departmentName);
    setParameter(r, 8, "DisplayCurrency", v.currencySymbol);
    setParameter(r, 9, "intdepartmentid", v.departmentId);
    setParameter(r, 10, "intcompanyid", v.companyId);
    r.formula(formulaDateRange("{vwgdnBincard.gdate}", c.from, c.to, datefmt::kFormulaTight, kBinCardRange) +
              " and {vwgdnBincard.itemid}=" + itemId + " and {vwgdnBincard.godownid}=" + to_string(v.godownId));
    r.appendTitle(" - " + c.binCategory.text + " - " + c.item.text + titleDates(c.from, c.to));
}

// Item flow analysis adds its optional conditions after the godown condition in the order item,
// categories, brand. Each is empty when not chosen. The brand text goes to brandFilter as typed,
// without trimming. The report name's spacing around the dash differs between the branded and
// unbranded forms.
void composeItemFlowAnal(const FamilyInput& in, ReportRequest& r) {
    const auto& v = in.values;
    const auto& c = in.criteria;
    const std::string brand = c.brand.chosen() ? brandFilter(c.brand.text) : "";
    if (c.brand.chosen()) {
        setParameter(r, 0, "strReportname", "Item Flow Analysis -" + v.godownName + " - " + c.brand.text);
    } else {
        setParameter(r, 0, "strReportname", "Item Flow Analysis  - " + v.godownName);
    }
    const std::string categories =
        v.categories.any() ? " and {aitem.ItemCategoryID} in [" + v.categories.ids + "]" : "";
    setParameter(r, 1, "strFromToDates", "From " + datesTo(c.from, c.to, datefmt::kRangeText));
    setParameter(r, 2, "strUsername", v.userName);
    setParameter(r, 3, "strfromdate", datefmt::format(c.from, datefmt::kParameterDate));
    setParameter(r, 4, "outputopenstock", "0");
    setParameter(r, 5, "showcost", "0");
    setParameter(r, 6, "strDepartmentName", v.departmentName);
    setParameter(r, 7, "DisplayCurrency", v.currencySymbol);
    setParameter(r, 8, "intdepartmentid", v.departmentId);
    setParameter(r, 9, "intcompanyid", v.companyId);
    const std::string item = c.item.chosen() ? " and {aitem.itemid}=" + to_string(c.item.itemData()) : "";
    r.formula(" " + formulaDateRange("{vwgdnBinCard.GDate}", c.from, c.to, datefmt::kFormulaTight, kFlowRange) +
              " and {vwgdnBinCard.godownid}= " + to_string(v.godownId) + item + categories + brand);
    // Category names and brand text are always added, even when empty. With neither chosen, the
    // title gets " -  - " before the dates.
    r.appendTitle(" - " + v.categories.names + " - " + c.brand.text + titleDates(c.from, c.to));
}

// The reports this file composes, by report constant.
std::span<const Composer> movementComposers() {
    // Keys are matched exactly as written, including "GbincardAudit" with its lower-case c.
    static constexpr Composer kComposers[] = {
        {"ItmMove", composeItmMove},
        {"GodDiff", composeGodDiff},
        {"GbincardAudit", composeGbincardAudit},
        {"ItemFlowAnal", composeItemFlowAnal},
    };
    return kComposers;
}

}  // namespace quarnel::requests
