#pragma once
// Small procedures both windows share: Enter as Tab, the join of the ids
// ticked in a list box, the currency symbol and exchange rate of a business
// object, and the brand list. None of them guards itself: a failure goes to
// the guard of the procedure that called it. Every query runs on the run
// context's connection and writes numbers as plain decimal text.
#include <cstdint>
#include <string>
#include <vector>

#include "db/connection.h"
#include "forms/control.h"

namespace quarnel {

// Enter (13) sends one Tab key press to the active window through uiHost(),
// so the focus moves on in tab order. The key code is left as it is; any
// other key does nothing.
void enterAsTab(int& keyCode);

// The item data of every ticked entry of a list box, from index 0 on, each
// wrapped in `quote` and joined by `separator` ("4, 9, 12"; "'3', '5'").
// No ticked entry gives "".
std::string selectedIdsJoin(const forms::Control& list, const std::string& separator, const std::string& quote);

// The business objects a currency symbol can be asked for.
enum class CurrencyKind : int {
    Company = 1,
    Department = 2,
    Vendor = 3,
    Account = 4,
    Customer = 5,
    InventoryAccount = 6  // the company's inventory account; the id is not used
};

// Column "CurrencySymbol" of the first row for the object of that kind and id
// (kind 1 to 6), "" when there is no row. A kind outside 1..6 has no
// statement, and running the empty statement fails.
std::string currencySymbol(int kind, std::int32_t id);
std::string currencySymbolStatement(int kind, std::int32_t id);  // "" for an unknown kind

// The selling rate of the currency of an object: letter "Z" company, "D"
// department, "V" vendor, "A" account, "I" the company's inventory account
// (compared after upper-casing). An object without a currency row gives 1; a
// currency without an exchange-rate row fails (no current record). Any other
// letter has no statement, and running the empty statement fails.
double exchangeRate(const std::string& kindLetter, std::int32_t id);
std::string exchangeRateCurrencyStatement(const std::string& kindLetter, std::int32_t id);  // "" for unknown
std::string exchangeRateStatement(const std::string& currencyId);

// Fills the combo box with each non-empty brand of the items in the godown's
// categories once, in brand order, every entry with item data 1.
void fillBrandList(forms::Control& combo, std::int16_t godownId);
// Those entries, read on the given connection: no run context is needed, so
// another thread may read them on a connection of its own.
std::vector<forms::ListEntry> brandListEntries(const db::ConnectionPtr& connection, std::int16_t godownId);
std::string brandListCriterion(std::int16_t godownId);

}  // namespace quarnel
