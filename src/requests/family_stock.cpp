// Godown stock: one branch, the check boxes choose the variant.
#include <fmt/format.h>

#include <string>

#include "common/date_format.h"
#include "common/error.h"
#include "entry/shared_lookups.h"
#include "requests/families.h"
#include "requests/request_text.h"
#include "suite/data_gateway.h"

namespace quarnel::requests {

using std::to_string;

namespace {

// There is one report layout per value. None stands for a ticked shipment box, for which no
// variant composer runs.
enum class StockVariant {
    None,
    LocationOpening,
    LocationNegative,
    LocationStock,
    ExpiryOpening,
    OpeningStock,
    ExpiryStock,
    GodownStock
};

// The checks run in a fixed order, so earlier boxes win: shipment, then location-wise (opening
// before negative), then opening, then expiry. For example, locationWise 1 with opening 1 and
// negative 1 gives LocationOpening. locationWise 0, opening 0 and expiryWise 1 give ExpiryStock.
// The negative box is read only in the location-wise branch here.
StockVariant variantOf(const Criteria& c) {
    if (c.shipment != 0) return StockVariant::None;
    if (c.locationWise == 1) {
        if (c.opening == 1) return StockVariant::LocationOpening;
        if (c.negative == 1) return StockVariant::LocationNegative;
        return StockVariant::LocationStock;
    }
    // Any nonzero opening value takes the opening branch, while expiryWise must be exactly 1.
    if (c.opening != 0) return c.expiryWise == 1 ? StockVariant::ExpiryOpening : StockVariant::OpeningStock;
    return c.expiryWise == 1 ? StockVariant::ExpiryStock : StockVariant::GodownStock;
}

void partCodeField(ReportRequest& r, int slot, const Criteria& c) {
    // The part code goes out as "1" only when the box is both ticked and shown; a ticked but
    // hidden box sends "0".
    const bool counts = c.partCode == 1 && c.partCodeVisible;
    setParameter(r, slot, "Partcode", counts ? "1" : "0", Flag::CapitalClosed);
}

// Title words and the opening / negative switches of the location-wise variants.
struct LocationWords {
    // This title is used when a brand is chosen. It ends in " - " so that the brand text can
    // follow it directly.
    const char* withBrand;
    const char* withoutBrand;
    // Sent as the @OpeningStockYesNO and @NegativeStockYesNo values; at most one of the two is
    // "1".
    const char* opening;
    const char* negative;
};

LocationWords locationWords(StockVariant variant) {
    switch (variant) {
        case StockVariant::LocationOpening:
            return {" - Location Wise Godown Opening Stock Details - ", " - Location Wise Godown Opening Stock Details ",
                    "1", "0"};
        case StockVariant::LocationNegative:
            return {" - Location Wise Godown Negative Stock Details - ",
                    " - Location Wise Godown Negative Stock Details ", "0", "1"};
        // Covers LocationStock and any other variant passed in.
        default:
            return {" - Location Wise Godown Stock Report - ", " - Location Wise Godown Stock Report", "0", "0"};
    }
}

void locationWise(const FamilyInput& in, ReportRequest& r, StockVariant variant) {
    const auto& v = in.values;
    const auto& c = in.criteria;
    const LocationWords w = locationWords(variant);
    if (c.brand.chosen()) {
        setParameter(r, 0, "strReportName", v.godownName + w.withBrand + c.brand.text);
    } else {
        setParameter(r, 0, "strReportName", v.godownName + w.withoutBrand);
    }
    // Runs only after slot 0 already holds the title, and works on that same slot.
    godownAliasRewrite(r, v, 0);
    // With no brand chosen, the brand parameter is an empty string rather than whatever text the
    // combo holds.
    setParameter(r, 1, "@strBrandName", c.brand.chosen() ? c.brand.text : "");
    setParameter(r, 2, "@intGodownId", v.godownId);
    setParameter(r, 3, "@intLocationID", "0");
    setParameter(r, 4, "@intItemID", "0");
    setParameter(r, 5, "strUserName", v.userName);
    setParameter(r, 6, "@OpeningStockYesNO", w.opening);
    setParameter(r, 7, "@NegativeStockYesNo", w.negative);
    setParameter(r, 8, "@strItemCategoryIDs", v.categories.ids);
    setParameter(r, 9, "CallType", "G");
    // Slot 10 is left empty here; composeItemstock fills it with the department name after this
    // returns.
    partCodeField(r, 11, c);
}

// Every parameter here carries Flag::Capital, and the part code is fixed at "0" whatever the check
// boxes say.
void expiryStock(const FamilyInput& in, ReportRequest& r) {
    const auto& v = in.values;
    const auto& c = in.criteria;
    setParameter(r, 0, "strReportName", v.godownName + " - Godown Stock Details - Expiry wise - Opening Stock",
                 Flag::Capital);
    godownAliasRewrite(r, v, 0);
    setParameter(r, 1, "strUserName", v.userName, Flag::Capital);
    setParameter(r, 2, "@intGodownId", v.godownId, Flag::Capital);
    setParameter(r, 3, "@dtExpiryDate", "", Flag::Capital);
    setParameter(r, 4, "@intItemID", "0", Flag::Capital);
    setParameter(r, 5, "@OpeningStockYesNO", "0", Flag::Capital);
    // Passes the negative check box's own value instead of a fixed text.
    setParameter(r, 6, "@NegativeStockYesNo", c.negative, Flag::Capital);
    // The upper expiry bound is the day after the process date, written in the compact date
    // format.
    setParameter(r, 7, "@dtExpiryDateTo", datefmt::format(v.processDate.addDays(1), datefmt::kCompact),
                 Flag::Capital);
    setParameter(r, 8, "@strBrand", trimBlanks(c.brand.text), Flag::Capital);
    setParameter(r, 9, "@strCategoryIds", v.categories.idsSpaced, Flag::Capital);
    setParameter(r, 11, "Partcode", "0", Flag::Capital);
}

// Unlike expiryStock, both expiry dates are a single blank, the negative flag is fixed at "0" and
// the brand text is sent untrimmed.
void expiryOpening(const FamilyInput& in, ReportRequest& r) {
    const auto& v = in.values;
    const auto& c = in.criteria;
    setParameter(r, 0, "strReportName", "Godown Stock Details - Expiry wise - Opening Stock:-" + v.godownName,
                 Flag::Capital);
    godownAliasRewrite(r, v, 0);
    setParameter(r, 1, "strUserName", v.userName, Flag::Capital);
    setParameter(r, 2, "@intGodownId", v.godownId, Flag::Capital);
    setParameter(r, 3, "@dtExpiryDate", " ", Flag::Capital);
    setParameter(r, 4, "@intItemID", "0", Flag::Capital);
    setParameter(r, 5, "@NegativeStockYesNo", "0", Flag::Capital);
    setParameter(r, 6, "@dtExpiryDateTo", " ", Flag::Capital);
    setParameter(r, 7, "@OpeningStockYesNO", "0", Flag::Capital);
    setParameter(r, 8, "@strBrand", c.brand.text, Flag::Capital);
    setParameter(r, 9, "@strCategoryIds", v.categories.idsSpaced, Flag::Capital);
    partCodeField(r, 11, c);
}

// The godown's department currency against the inventory account's.
std::string exchangeRateText(const FamilyInput& in) {
    const auto& v = in.values;
    suite::DataGateway& gateway = in.dataGateway();
    // The table name must be set before fnreturnfield, so the department id comes from aGodown for
    // this godown and company.
    gateway.strtablename = "aGodown";
    const double inventoryRate = exchangeRate("I", v.companyId);
    const auto departmentId =
        static_cast<std::int32_t>(gateway
                                      .fnreturnfield("departmentid", "Godownid =" + to_string(v.godownId) +
                                                                         " and CompanyId =" + to_string(v.companyId))
                                      .toInteger());
    // The result is the department rate divided by the inventory rate, so 1.0 over 2.0 gives
    // "0.5". The department lookup runs before the zero check, so a zero inventory rate still
    // costs a gateway query before the DivisionByZero error.
    const double departmentRate = exchangeRate("D", departmentId);
    if (inventoryRate == 0) throw QuarnelError(errnum::DivisionByZero, "ShowReport", "Division by zero");
    return fmt::format("{}", departmentRate / inventoryRate);
}

// Fills slots 0, 1, 2, 4, 6 and 7. The exchange rate is computed last, so if it throws, the
// earlier slots are already set.
void openingStock(const FamilyInput& in, ReportRequest& r) {
    const auto& v = in.values;
    const auto& c = in.criteria;
    if (c.brand.chosen()) {
        setParameter(r, 0, "strReportName", v.godownName + " - Opening Stock Report  -  " + c.brand.text);
    } else {
        setParameter(r, 0, "strReportName", v.godownName + " - Opening Stock Report");
    }
    setParameter(r, 1, "UserName", v.userName);
    setParameter(r, 2, "intGodownid", v.godownId);
    partCodeField(r, 4, c);
    setParameter(r, 6, "DisplayCurrency", currencySymbol(static_cast<int>(CurrencyKind::InventoryAccount), 0),
                 Flag::Capital);
    setParameter(r, 7, "ExRate", exchangeRateText(in));
}

// The company id takes slot 0 and the title goes to slot 1, so godownAliasRewrite is pointed at
// slot 1.
void godownStock(const FamilyInput& in, ReportRequest& r) {
    const auto& v = in.values;
    const auto& c = in.criteria;
    setParameter(r, 0, "intCompanyid", v.companyId);
    setParameter(r, 3, "UserName", v.userName);
    if (c.brand.chosen()) {
        setParameter(r, 1, "Reportname", v.godownName + " - Godown Stock Details -" + c.brand.text);
    } else {
        setParameter(r, 1, "Reportname", v.godownName + " - Godown Stock Details ");
    }
    godownAliasRewrite(r, v, 1);
    setParameter(r, 2, "FromToDates", " ");
    partCodeField(r, 6, c);
}

// Formula and title of the plain, negative and opening stock lists.
void stockSelection(const FamilyInput& in, ReportRequest& r) {
    const auto& v = in.values;
    const auto& c = in.criteria;
    // The brand filter is built from the trimmed combo text and appended to every formula; it is
    // empty when no brand is chosen.
    const std::string brand = c.brand.chosen() ? brandFilter(trimBlanks(c.brand.text)) : "";
    const std::string godown = to_string(v.godownId);
    // A ticked shipment box leaves both the formula and the title untouched.
    if (c.shipment != 0) return;
    // With categories ticked, each formula is limited to those category ids and the title gains
    // their names. For example, negative 1 appends " - Negative Stock - Soaps,Oils,".
    if (v.categories.any()) {
        const std::string inCategories = "{aItemCategory.ItemCategoryID} in [" + v.categories.ids + "]";
        if (c.negative == 0) {
            r.formula(inCategories +
                      " and  {vwgodownstockitemwithnegative.stock}<>0 and {aitem.active}=1  and "
                      "{agodown.GodownID} = " +
                      godown + brand);
            r.appendTitle(" - " + v.categories.names);
        } else {
            r.formula(inCategories +
                      " and  {vwgodownstockitemwithnegative.stock}<0 and {aitem.active}=1 and {aGodown.GodownID} = " +
                      godown + brand);
            r.appendTitle(" - Negative Stock - " + v.categories.names);
        }
        // Comes after the stock formula and calls formula again with a shipment id 1 filter on
        // MOiGodownStock. The title gains " - Opening Stock" after any earlier suffix.
        if (c.opening == 1) {
            r.formula(inCategories + " and {MOiGodownStock.gsShipmentID}=1 and {aitem.active}=1 and " +
                      " {MOiGodownStock.gsGodownID}=" + godown + brand);
            r.appendTitle(" - Opening Stock");
        }
        return;
    }
    if (c.negative == 0) {
        // Without categories or the negative box, a row shows when any of stock, bad stock,
        // opening stock or opening bad stock is nonzero.
        r.formula(
            " ({vwgodownstockitemwithnegative.stock}<>0 or {vwgodownstockitemwithnegative.badstock}<>0 or "
            "{vwgodownstockitemwithnegative.openingstock}<>0 or "
            "{vwgodownstockitemwithnegative.openingbadstock}<>0) and {aitem.active}=1 and {aGodown.GodownID} = " +
            godown + brand);
    } else {
        r.formula(" {vwgodownstockitemwithnegative.stock}<0 and {aitem.active}=1 and {aGodown.GodownID} = " + godown +
                  brand);
        r.appendTitle(" - Negative Stock  ");
    }
    if (c.opening == 1) {
        r.formula(" {MOiGodownStock.gsShipmentID}=1 and {aitem.active}=1 and  " +
                  std::string(" {MOiGodownStock.gsGodownID}=") + godown + brand);
        r.appendTitle(" - Opening Stock");
    }
}

}  // namespace

// Dispatches on the variant first. stockSelection then runs whenever both the location and expiry
// boxes are clear, which covers OpeningStock, GodownStock and a shipment request with those boxes
// clear; in the shipment case stockSelection returns at once.
void composeItemstock(const FamilyInput& in, ReportRequest& r) {
    const auto& c = in.criteria;
    switch (const StockVariant variant = variantOf(c)) {
        case StockVariant::None:
            break;
        case StockVariant::LocationOpening:
        case StockVariant::LocationNegative:
        case StockVariant::LocationStock:
            locationWise(in, r, variant);
            break;
        case StockVariant::ExpiryOpening:
            expiryOpening(in, r);
            break;
        case StockVariant::OpeningStock:
            openingStock(in, r);
            break;
        case StockVariant::ExpiryStock:
            expiryStock(in, r);
            break;
        case StockVariant::GodownStock:
            godownStock(in, r);
            break;
    }
    if (c.locationWise == 0 && c.expiryWise == 0) stockSelection(in, r);
    // Slot 10 gets the department name for every variant, None included, after the variant's own
    // slots are set.
    setParameter(r, 10, "strDepartmentName", in.values.departmentName);
}

// Stock ageing as on the process date: the godown's stock (or its ticked
// categories') in bands of days since it came in; the definition receives the
// first day of each band.
void composeStockAgeing(const FamilyInput& in, ReportRequest& r) {
    const auto& v = in.values;
    // The time of day is dropped, so every band boundary falls on a whole day.
    const DateTime asOn = v.processDate.dateOnly();
    setParameter(r, 0, "strReportName", "Stock Ageing - " + v.godownName);
    godownAliasRewrite(r, v, 0);
    setParameter(r, 1, "strAsOn", "As on " + datefmt::format(asOn, datefmt::kRangeText));
    setParameter(r, 2, "strUserName", v.userName);
    setParameter(r, 3, "strDepartmentName", v.departmentName);
    // Slots 4 to 7 take the bands in order: the date 30 days before the as-on date goes in slot 4,
    // then 60 and 90 days, and 180 days in slot 7.
    const std::pair<int, std::string_view> bands[] = {{30, "dtAge30"}, {60, "dtAge60"}, {90, "dtAge90"}, {180, "dtAge180"}};
    int slot = 4;
    for (const auto& [days, name] : bands) {
        // Stock that came in on or after this day is at most `days` days old.
        setParameter(r, slot++, name, datefmt::format(asOn.addDays(-days), datefmt::kCompact));
    }
    std::string formula = "{MOiGodownStock.gsGodownID} = " + std::to_string(v.godownId);
    // Ticked categories are prefixed to the godown condition with "and"; when none are ticked the
    // condition stays as it is.
    if (v.categories.any()) formula = "{aItemCategory.ItemCategoryID} in [" + v.categories.ids + "] and " + formula;
    r.formula(formula);
}

// The reports this file composes, by report constant.
std::span<const Composer> stockComposers() {
    // The array is static, so the returned span stays valid after the call.
    static constexpr Composer kComposers[] = {
        {"Itemstock", composeItemstock},
        {"StockAgeing", composeStockAgeing},
    };
    return kComposers;
}

}  // namespace quarnel::requests
