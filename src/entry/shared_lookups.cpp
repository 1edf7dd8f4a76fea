/*
 * Builds and runs the SQL lookups the report windows share, plus small list and keyboard helpers.
 * Statements are put together by concatenating numeric ids and the run context's company id.
 * currencySymbol and exchangeRate run them on the run context's connection and read the first row.
 * Exchange rates take two steps: find the party's currency, then its selling rate. The result is
 * 1.0 when no currency row is found, and an error naming the currency when no rate exists.
 */
#include "entry/shared_lookups.h"

#include <algorithm>
#include <cctype>

#include "common/error.h"
#include "common/text.h"
#include "entry/cls_quarnel.h"
#include "entry/run_context.h"
#include "forms/control.h"
#include "forms/ui_host.h"
#include "suite/data_gateway.h"
#include "suite/statement_runner.h"

namespace quarnel {

namespace {

std::string companyIdText() { return std::to_string(runContext().companyId); }

// Vendors, accounts and customers carry their own currency in the company.
std::string ownCurrencyStatement(const std::string& from, const std::string& alias, const std::string& idColumn,
                                 const std::string& idText) {
    // The party's currency must belong to the party's company, and that company must be the run's.
    // For a vendor with id 7 the statement ends in v.VendorId = 7.
    return "SELECT cm.Symbol CurrencySymbol" + from + " WHERE " + alias + ".CurrencyId = cm.CurrencyId" + " AND " +
           alias + ".CompanyId = cm.CompanyId" + " AND " + alias + ".CompanyId = " + companyIdText() + " AND " +
           alias + "." + idColumn + " = " + idText;
}

}  // namespace

void enterAsTab(int& keyCode) {
    // Enter is sent on as a Tab through the session's host; keyCode itself is left unchanged, so
    // every key still reaches the caller.
    if (keyCode == forms::keys::Enter) uiHost().sendTab();
}

std::string selectedIdsJoin(const forms::Control& list, const std::string& separator, const std::string& quote) {
    // Each selected item's data is wrapped in quote and followed by separator, then the one
    // trailing separator is cut. Items 3 and 9 with separator "," and quote "'" give '3','9'; no
    // selection gives an empty string.
    std::string joined;
    for (int i = 0; i < list.listCount(); ++i) {
        if (list.selected(i)) joined += quote + std::to_string(list.itemData(i)) + quote + separator;
    }
    if (!separator.empty() && joined.ends_with(separator)) joined.resize(joined.size() - separator.size());
    return joined;
}

std::string currencySymbolStatement(int kind, std::int32_t id) {
    const std::string idText = std::to_string(id);
    // kind is cast straight to CurrencyKind; a number that matches no case returns an empty
    // statement.
    switch (static_cast<CurrencyKind>(kind)) {
    // For this kind, id is the company id itself and the run context's company is not used.
    case CurrencyKind::Company:
        return "SELECT cm.Symbol CurrencySymbol " + std::string(" FROM aCompanyMaster c, aCurrencyMaster cm ") +
               " WHERE c.CurrencyId = cm.CurrencyId" + " AND c.CompanyId = " + idText + " AND cm.CompanyId = " +
               idText;
    case CurrencyKind::Department:
        return "SELECT cm.Symbol CurrencySymbol " + std::string(" FROM aDepartmentMaster d, aCurrencyMaster cm ") +
               " WHERE d.DepCurrencyId = cm.CurrencyId" + " AND d.CompanyId = cm.CompanyId" +
               " AND DepartmentId = " + idText + " AND d.CompanyId = " + companyIdText();
    case CurrencyKind::Vendor:
        return ownCurrencyStatement(" FROM aVendorMaster v, aCurrencyMaster cm", "v", "VendorId", idText);
    case CurrencyKind::Account:
        return ownCurrencyStatement(" FROM aAccountMaster a, aCurrencyMaster cm ", "a", "accountId", idText);
    case CurrencyKind::Customer:
        return ownCurrencyStatement(" FROM aCustomerMaster c, aCurrencyMaster cm ", "c", "CustomerId", idText);
    // The account is the one named by the package settings' InventoryId, so id plays no part here.
    case CurrencyKind::InventoryAccount:
        return "SELECT cm.Symbol CurrencySymbol" + std::string(" FROM aAccountMaster a, aPackageSettings b, ") +
               " aCurrencyMaster cm " + " WHERE AccountId = InventoryId " + " AND a.CompanyId = b.CompanyId " +
               " AND a.CurrencyId = cm.CurrencyId" + " AND a.CompanyId = cm.CompanyId" +
               " AND a.CompanyId = " + companyIdText();
    }
    return {};
}

std::string currencySymbol(int kind, std::int32_t id) {
    auto rs = suite::runStatement(runContext().connection, currencySymbolStatement(kind, id));
    // An empty result gives an empty symbol, not an error.
    if (rs->eof()) return {};
    return rs->field("CurrencySymbol").toText();
}

std::string exchangeRateCurrencyStatement(const std::string& kindLetter, std::int32_t id) {
    const std::string letter = toUpperAscii(kindLetter);
    const std::string idText = std::to_string(id);
    if (letter == "Z") return "select CurrencyID curID from acompanyMaster where companyID=" + companyIdText();
    if (letter == "D") {
        return "select depcurrencyid curID from adepartmentMaster where DepartmentID=" + idText +
               " and CompanyID=" + companyIdText();
    }
    if (letter == "V") {
        return "select CurrencyID curID from avendorMaster where companyid=" + companyIdText() +
               " and vendorID=" + idText;
    }
    if (letter == "A") {
        return "select currencyid CurID from aaccountmaster b " + std::string(" Where accountid=") + idText +
               " and  b.CompanyId =" + companyIdText();
    }
    if (letter == "I") {
        return "select b.currencyid CurID from apackagesettings a, aaccountmaster b " +
               std::string(" Where b.accountid=a.inventoryid and a.companyid = b.companyid and ") +
               " b.CompanyId =" + companyIdText();
    }
    return {};
}

std::string exchangeRateStatement(const std::string& currencyId) {
    return "Select sellingrate " + std::string(" from ExchangeRateDetail where CurrencyId = ") + currencyId +
           " and Companyid =" + companyIdText();
}

double exchangeRate(const std::string& kindLetter, std::int32_t id) {
    const db::ConnectionPtr& connection = runContext().connection;
    auto currency = suite::runStatement(connection, exchangeRateCurrencyStatement(kindLetter, id));
    if (currency->eof()) return 1.0;
    std::string currencyId = currency->field("curID").toText();
    // The currency recordset is closed before the rate query runs on the same connection.
    currency->close();
    auto rate = suite::runStatement(connection, exchangeRateStatement(currencyId));
    if (rate->eof()) {
        // Still the recordset's error for the record, but a sentence that
        // tells the user which rate to enter.
        rate->close();
        // This lookup only serves the message: when no currency row exists, the text falls back to
        // the id.
        auto name = suite::runStatement(connection, "SELECT CurrencyName, Symbol FROM aCurrencyMaster WHERE CurrencyId = " +
                                                        currencyId + " AND CompanyId = " + companyIdText());
        const std::string currency = name->eof() ? "with id " + currencyId
                                                 : name->field(0).toText() + " (" + name->field(1).toText() + ")";
        throw quarnel::QuarnelError(quarnel::errnum::NoCurrentRecord, "ExchangeRateDetail",
                           "No exchange rate is recorded for the currency " + currency + ".");
    }
    // Returns sellingrate, the first column, from the first matching row.
    return rate->field(0).toDouble();
}

// The criterion ends with its own ORDER BY, so it must be the last part of any statement it is
// appended to.
std::string brandListCriterion(std::int16_t godownId) {
    return "i.ItemCategoryId = gc.CategoryId" + std::string(" AND gc.GodownId = ") + std::to_string(godownId) +
           " AND i.Brand IS NOT NULL" + " AND i.Brand <> ''" + " ORDER BY Brand";
}

std::vector<forms::ListEntry> brandListEntries(const db::ConnectionPtr& connection, std::int16_t godownId) {
    suite::DataGateway gateway;
    gateway.adocon = connection;
    gateway.strtablename = "aItem i, aGodownItemCategory gc";
    // Rows are items in categories linked to the godown, with null and empty brands left out,
    // ordered by brand.
    return gateway.listEntries("DISTINCT 1", "brand", brandListCriterion(godownId));
}

void fillBrandList(forms::Control& combo, std::int16_t godownId) {
    suite::fillList(combo, brandListEntries(runContext().connection, godownId));
}

}  // namespace quarnel
