// The five shared lookups on the demo database: Enter as Tab, the ids join,
// currency symbols, exchange rates and the brand list.
#include "entry/shared_lookups.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "common/error.h"
#include "entry/cls_quarnel.h"
#include "entry/entry_fixture.h"
#include "forms/recording_host.h"
#include "common/error_of.h"
#include "suite/test_lists_form.h"

using namespace quarnel;

namespace {

using quarnel::testing::errorOf;

class SharedLookupsTest : public quarnel::testing::DemoContextTest {
protected:
    // The current company id as text, for splicing into the reference queries that the tests
    // compare against.
    std::string company() const { return std::to_string(runContext().companyId); }
    forms::RecordingHost screen;
    // A lists form drawn on the recording host, which supplies the list and combo controls for the
    // join and brand tests.
    quarnel::testing::ListsForm form{screen};
};

}  // namespace

TEST(EnterAsTab, EnterSendsOneTabAndKeepsTheKeyCode) {
    forms::UiHost& previous = uiHost();
    forms::RecordingHost screen;
    // Swaps in a recording host so the tabs can be counted. The previous host is restored before
    // the checks, because the local host goes out of scope at the end of the test.
    setUiHost(screen);
    int enter = forms::keys::Enter;
    enterAsTab(enter);
    int letter = 'a';
    enterAsTab(letter);
    setUiHost(previous);
    // Only the Enter key produces a Tab; the letter produces none. Neither key code is changed or
    // swallowed.
    EXPECT_EQ(screen.tabsSent, 1);
    EXPECT_EQ(enter, forms::keys::Enter);
    EXPECT_EQ(letter, 'a');
}

TEST_F(SharedLookupsTest, JoinsTheItemDataOfTheTickedEntries) {
    struct Case {
        std::vector<std::pair<int, bool>> entries;  // item data, ticked
        std::string separator, quote, expected;
    } cases[] = {
        {{{4, true}, {7, false}, {9, true}, {12, true}}, ", ", "", "4, 9, 12"},
        {{{3, true}, {5, true}}, ", ", "'", "'3', '5'"},
        {{{3, false}, {5, false}}, ", ", "'", ""},
        {{}, ", ", "", ""},
        {{{-2, true}}, ",", "", "-2"},
        {{{1, true}, {2, true}}, "", "", "12"},
    };
    // Each case clears the list first so that entries do not carry over. For example,
    // {4,t},{7,f},{9,t},{12,t} with ", " and no quote skips 7 and gives "4, 9, 12". An empty
    // separator simply concatenates, giving "12", and a list with nothing ticked gives "".
    for (const Case& c : cases) {
        auto& list = form.list();
        list.clear();
        for (auto [id, ticked] : c.entries) {
            list.addItem("entry", id);
            // listCount() - 1 is the index of the entry just added, so only that entry is ticked.
            if (ticked) list.setSelected(list.listCount() - 1, true);
        }
        EXPECT_EQ(selectedIdsJoin(list, c.separator, c.quote), c.expected) << c.expected;
    }
}

TEST_F(SharedLookupsTest, CurrencySymbolOfEachKindOfObject) {
    struct Case {
        int kind;
        std::string idQuery, currencyQuery;  // currencyQuery: ":id" stands for the id
    } cases[] = {
        {1, "select " + company(), "select CurrencyId from aCompanyMaster where CompanyId = :id"},
        {2, "select min(DepartmentId) from aDepartmentMaster where CompanyId = " + company(),
         "select DepCurrencyId from aDepartmentMaster where CompanyId = " + company() + " and DepartmentId = :id"},
        {3, "select max(VendorId) from aVendorMaster where CompanyId = " + company(),
         "select CurrencyId from aVendorMaster where VendorId = :id"},
        {4, "select max(AccountId) from aAccountMaster where CompanyId = " + company(),
         "select CurrencyId from aAccountMaster where AccountId = :id"},
        {5, "select max(CustomerId) from aCustomerMaster where CompanyId = " + company(),
         "select CurrencyId from aCustomerMaster where CustomerId = :id"},
        {6, "select 0",
         "select a.CurrencyId from aAccountMaster a, aPackageSettings b where a.AccountId = b.InventoryId and "
         "a.CompanyId = b.CompanyId and b.CompanyId = " + company()},
    };
    for (const Case& c : cases) {
        // The reference symbol is found by SQL of its own, apart from currencySymbol. Kind 1 is
        // the company itself, kind 2 the lowest department, kinds 3 to 5 the highest vendor,
        // account and customer, and kind 6 the inventory account from the package settings, whose
        // id "select 0" plays no part.
        const std::string id = scalar(c.idQuery);
        ASSERT_FALSE(id.empty()) << "kind " << c.kind;
        std::string currencyQuery = c.currencyQuery;
        // Only the first ":id" is replaced, and each query holds only one.
        if (auto at = currencyQuery.find(":id"); at != std::string::npos) currencyQuery.replace(at, 3, id);
        const std::string symbol = scalar("select Symbol from aCurrencyMaster where CompanyId = " + company() +
                                          " and CurrencyId = (" + currencyQuery + ")");
        ASSERT_FALSE(symbol.empty()) << "kind " << c.kind;
        EXPECT_EQ(currencySymbol(c.kind, std::stoi(id)), symbol) << "kind " << c.kind;
    }
    // An unknown vendor yields an empty symbol rather than an error.
    EXPECT_EQ(currencySymbol(3, 999999), "");  // no such vendor
}

TEST_F(SharedLookupsTest, AKindOrLetterOutsideTheTableHasNoStatementAndFails) {
    for (int kind : {0, 7}) {
        // Kinds 0 and 7 lie outside the six the table knows. They have no statement, and looking
        // one up raises an error with a nonzero number.
        EXPECT_EQ(currencySymbolStatement(kind, 1), "");
        EXPECT_NE(errorOf([&] { currencySymbol(kind, 1); }).number(), 0) << kind;
    }
    // An unknown letter, or no letter at all, fails the same way for exchange rates.
    EXPECT_EQ(exchangeRateCurrencyStatement("X", 1), "");
    EXPECT_NE(errorOf([] { exchangeRate("X", 1); }).number(), 0);
    EXPECT_NE(errorOf([] { exchangeRate("", 1); }).number(), 0);
}

TEST_F(SharedLookupsTest, ExchangeRateOfADepartmentAndOfTheInventoryAccount) {
    const std::string department =
        scalar("select min(DepartmentId) from aDepartmentMaster where CompanyId = " + company());
    // The reference rate is the SellingRate of the currency of the lowest department, read by a
    // join of its own.
    const std::string rate = scalar(
        "select SellingRate from ExchangeRateDetail r, aDepartmentMaster d where r.CurrencyId = d.DepCurrencyId"
        " and r.CompanyId = d.CompanyId and d.CompanyId = " + company() + " and d.DepartmentId = " + department);
    ASSERT_FALSE(rate.empty());
    EXPECT_DOUBLE_EQ(exchangeRate("D", std::stoi(department)), std::stod(rate));
    EXPECT_DOUBLE_EQ(exchangeRate("d", std::stoi(department)), std::stod(rate));  // letters compare upper-cased
    // A department that does not exist yields a rate of 1.0 instead of failing.
    EXPECT_DOUBLE_EQ(exchangeRate("D", 999999), 1.0);  // no such department

    const std::string inventoryRate = scalar(
        "select r.SellingRate from ExchangeRateDetail r, aAccountMaster a, aPackageSettings b"
        " where a.AccountId = b.InventoryId and a.CompanyId = b.CompanyId and r.CurrencyId = a.CurrencyId"
        " and r.CompanyId = a.CompanyId and a.CompanyId = " + company());
    ASSERT_FALSE(inventoryRate.empty());
    // The letter "i" reads the rate of the inventory account's currency, whatever id is passed.
    EXPECT_DOUBLE_EQ(exchangeRate("i", 0), std::stod(inventoryRate));
    // "Z" is answered with a positive rate, while "X" above fails.
    EXPECT_GT(exchangeRate("Z", 0), 0.0);
}

TEST_F(SharedLookupsTest, ADepartmentWhoseCurrencyHasNoRateFails) {
    // A copy of the demo database with one department in a currency without rates.
    const auto copy = std::filesystem::temp_directory_path() /
                      ("quarnel-lookups-" + std::to_string(::getpid()) + ".db");
    // The process id keeps copies from parallel runs apart. Overwriting lets a copy left behind by
    // an earlier run be replaced instead of stopping the test.
    std::filesystem::copy_file(quarnel::testing::demoDatabasePath(), copy,
                               std::filesystem::copy_options::overwrite_existing);
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(copy.c_str(), &raw), SQLITE_OK);
    // Currency 9901 has no row in ExchangeRateDetail, and department 9902 uses that currency.
    const std::string insert =
        "insert into aCurrencyMaster (CurrencyId, CompanyId, CurrencyName, Symbol) values (9901, " + company() +
        ", 'Rateless', 'R$');"
        "insert into aDepartmentMaster (DepartmentId, CompanyId, DepartmentName, DepCurrencyId) values (9902, " +
        company() + ", 'Rateless department', 9901);";
    EXPECT_EQ(sqlite3_exec(raw, insert.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
    // The raw handle is closed before the copy is opened through db::Connection.
    sqlite3_close(raw);

    runContext().connection = std::make_shared<db::Connection>();
    runContext().connection->openSqlite(copy.string());
    // A department that exists but whose currency has no rate fails with errnum::NoCurrentRecord,
    // unlike the missing department above, which yields 1.0. Its symbol is still found.
    EXPECT_EQ(errorOf([] { exchangeRate("D", 9902); }).number(), errnum::NoCurrentRecord);
    EXPECT_EQ(currencySymbol(2, 9902), "R$");
    // The connection is dropped before the copy is removed, so the file is no longer held open.
    runContext().connection.reset();
    std::filesystem::remove(copy);
}

TEST_F(SharedLookupsTest, BrandListHoldsEachBrandOfTheGodownsCategoriesOnce) {
    auto& combo = form.combo();
    fillBrandList(combo, runContext().godownId);
    // The reference count is of distinct, non-empty brands among the items in categories linked to
    // the godown.
    const std::string expectedCount = scalar(
        "select count(distinct i.Brand) from aItem i, aGodownItemCategory gc where i.ItemCategoryId = gc.CategoryId"
        " and gc.GodownId = " + std::to_string(runContext().godownId) + " and i.Brand <> ''");
    ASSERT_GT(combo.listCount(), 1);
    EXPECT_EQ(std::to_string(combo.listCount()), expectedCount);
    for (int i = 0; i < combo.listCount(); ++i) {
        EXPECT_FALSE(combo.listText(i).empty());
        EXPECT_EQ(combo.itemData(i), 1);
        if (i > 0) {
            // Strictly less than the entry before means the list is sorted ascending and holds no
            // duplicates.
            EXPECT_LT(combo.listText(i - 1), combo.listText(i));  // in order, each once
        }
    }

    // The combo still holds the brands from the first fill, so a count of 0 also shows that
    // fillBrandList clears the combo before filling it.
    fillBrandList(combo, 32000);  // a godown without categories
    EXPECT_EQ(combo.listCount(), 0);
}
