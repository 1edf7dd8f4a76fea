// Each family driven through the window: node click, criteria, OK, and the
// request the engine received. The families that look names up themselves
// (the documents, the expiry-wise stock, the opening stock) are only tested
// here; the pure composition table covers every variant of the others.
#include <gtest/gtest.h>

#include <functional>

#include "entry/run_context.h"
#include "request_window_fixture.h"
#include "common/text.h"
#include "suite/data_gateway.h"

using namespace quarnel;
using namespace quarnel::testing;

namespace {

// Fixture for driving one report family at a time through the request window and comparing what
// the fake engine received. The helpers below reach the window's named controls through the call
// operator that RequestWindowTest provides.
class FamilyWindowTest : public RequestWindowTest {
protected:
    // One expected request: the node key to click, an optional step, the parameter fields by slot,
    // the selection formula and the window title. The optional step runs after the default dates
    // are set. The formula is nullopt when the engine should receive none. All texts still hold
    // placeholders such as $DEPT that expand() fills in.
    struct Case {
        const char* key;
        std::function<void()> setup;  // after the node click
        std::map<int, std::string> fields;
        std::optional<std::string> formula;
        std::string title;
    };

    // Runs a case against a fresh engine. The alias is switched off and old messages are dropped
    // before the click, so nothing from the previous case leaks in. Setup runs last, after the
    // March dates, so a case can override any criterion. The checks then demand no logged error,
    // exactly one engine run, and fields, formula and title equal to the expanded expectations.
    void run(const Case& c) {
        attachEngine();
        host.messages.clear();
        runContext().packageAlias = false;
        click(c.key);
        // The dates are 1 to 31 March 2026. Depending on the family, the expected fields show them
        // as 01/03/2026 and 31/03/2026, as 2026/03/01, or as 20260301.
        dates({2026, 3, 1}, {2026, 3, 31});
        if (c.setup) c.setup();
        ok();
        // The ternary keeps back() from being called on an empty error list.
        EXPECT_TRUE(errors.empty()) << c.key << ": " << (errors.empty() ? "" : errors.back().description);
        EXPECT_EQ(engine->runs(), 1) << c.key;
        EXPECT_EQ(engine->parameterFields(), expand(c.fields)) << c.key;
        // A case without a formula expects the engine to hold none; otherwise the expected text is
        // expanded before comparing.
        EXPECT_EQ(engine->formula(), c.formula ? std::optional(expand(*c.formula)) : std::nullopt) << c.key;
        EXPECT_EQ(engine->windowTitle(), expand(c.title)) << c.key;
    }

    // Adds each index to the category list's selection; earlier selections stay ticked.
    void tickCategories(std::initializer_list<int> indexes) {
        for (int i : indexes) (*this)("lstcate").setSelected(i, true);
    }
    // The list item's data is the category id, so the ids of the ticked entries give the text
    // inside the formula's "in [...]".
    std::string categoryId(int index) { return std::to_string((*this)("lstcate").itemData(index)); }
    std::string categoryName(int index) { return (*this)("lstcate").listText(index); }
    // Puts a single entry carrying the given id into the item combo and selects it. That id is
    // what the request shows: 4711 becomes @intItemID;4711 and {vwgdnBincard.itemid}=4711.
    void chooseItem(int id) {
        (*this)("cboItem").addItem("Demo item", id);
        (*this)("cboItem").setListIndex(0);
    }
    // With the package alias on, texts can use the alias words. In the GodDiff case the report
    // name reads "Store Despatch" while the title keeps "Godown Despatch", and Desptoshop's name
    // reads "Despatch To Outlet".
    void aliasOn() {
        runContext().packageAlias = true;
        runContext().aliasText1 = "Outlet";
        runContext().aliasText2 = "Store";
    }
    // Switches the alias off again, so a test that ends with it on does not change the run context
    // the next test sees.
    void TearDown() override {
        runContext().packageAlias = false;
        RequestWindowTest::TearDown();
    }
};

// Expected department field shared by most families; expand() replaces $DEPT.
const std::string kDept = "strDepartmentName;$DEPT;true";
// The space before From is part of the expected value.
const std::string kFromTo = "strFromToDates; From 01/03/2026 To 31/03/2026;true";

}  // namespace

// Families whose criteria come from the dates, the godown, the category and the item. Each case
// goes through run(), and any $CATEGORY in a title is filled in by the loop below.
TEST_F(FamilyWindowTest, ReportsOfTheCriteriaFrame) {
    const Case cases[] = {
        {"ItmMove", nullptr,
         {{0, "strReportname;Item Movement -   $GODOWN ;true"}, {1, kFromTo}, {2, "strUserName;$USER;true"}},
         " {aGodown.GodownID}= 1 and {vwGdnBinCard.GDate}>=date(2026, 03, 01 ) and {vwGdnBinCard.GDate} "
         "<=date(2026, 03, 31)",
         "Item Movement"},
        {"GodDiff", [this] { aliasOn(); },
         {{0, "strReportName;Goods Request/Store Despatch/Arrival Difference;true"},
          {1, kFromTo},
          {2, "strUserName;$USER;true"},
          {3, kDept}},
         " {vwGoodReqDespArrDtls.dhDespatchDate}>=date(2026, 03, 01 ) and {vwGoodReqDespArrDtls.dhDespatchDate} "
         "<=date(2026, 03, 31) and {vwGoodReqDespArrDtls.dhGodownID}=1",
         "Goods Request/Godown Despatch/Arrival Difference"},
        {"GbincardAudit",
         [this] {
             (*this)("cboBinCategory").setListIndex(0);
             // The item id shows up twice in the request, as the @intItemID field and in the
             // formula's itemid test.
             chooseItem(4711);
         },
         {{0, "strReportname;Godown BinCard;true"},
          {1, kFromTo},
          {2, "username;$USER;true"},
          {3, "@fromdate;2026/03/01;true"},
          {4, "@intGodownid;1;true"},
          {5, "@intItemID;4711;true"},
          {6, "@outputopenstock;0;true"},
          {7, "strdepartmentname;$DEPT;true"},
          {8, "DisplayCurrency;$CUR;true"},
          {9, "intdepartmentid;0;true"},
          {10, "intcompanyid;1;true"}},
         "{vwgdnBincard.gdate}>=date(2026,03,01) and {vwgdnBincard.gdate}<=date(2026,03,31) and "
         "{vwgdnBincard.itemid}=4711 and {vwgdnBincard.godownid}=1",
         "Godown BinCard - $CATEGORY - Demo item - 01/03/2026 - 31/03/2026"},
        {"Stockclearanal", [this] { chooseItem(12); },
         {{0, "username;$USER;true"},
          {1, "intGodownid;1;true"},
          {2, "strReportname;Damage Clearing Analysis;true"},
          {3, "strFromToDates;2026/03/01 To 2026/03/31;true"},
          {4, kDept}},
         " {LOiDamageClearingHeader.dchGodownid} = 1 and {LOiDamageClearingHeader.dchClearingDate} >= "
         "date(2026,03,01) and {LOiDamageClearingHeader.dchClearingDate} <= date(2026,03,31) and {aitem.itemid}=12",
         "Damage Clearing Analysis - 01/03/2026 - 31/03/2026"},
        {"ItemRec", nullptr,
         {{1, "ReportName;Item Recovery - $GODOWN;true"},
          {2, "strfromtodates; From 01/03/2026 To 31/03/2026;true"},
          {3, "username;$USER;true"},
          {4, "StrgodownName;$GODOWN;true"},
          {5, kDept}},
         " {loiStockRecovery.srDate} >= date(2026, 03, 01 ) and {loiStockRecovery.srDate} <= date(2026, 03, 31) and "
         "{loiStockRecovery.srGodownID}=1",
         "Item Recovery at the godown -  -  - 01/03/2026 - 31/03/2026"},
        {"Itemmove",
         [this] {
             (*this)("cboBinCategory").setListIndex(0);
             // Itemmove refuses to run without a category, so both the category and the item are
             // chosen before OK; its expected request carries no formula.
             chooseItem(12);
         },
         {{0, "strfromdate;2026/03/01;true"},
          {1, "outputopenstock;0;true"},
          {2, "strFromToDates;From 01/03/2026 To 31/03/2026;true"},
          {3, "strUsername;$USER;true"},
          {4, "strReportname;Itemwise Movement Report - $GODOWN;true"},
          {5, "strUserName;$USER;true"},
          {6, "showcost;0;true"},
          {7, kDept},
          {8, "DisplayCurrency;$CUR;true"},
          {9, "intdepartmentid;0;true"},
          {10, "intcompanyid;1;true"},
          {11, "intItemID;12;true"},
          {12, "intGodownID;1;true"},
          {13, "strtodate;2026/03/31;true"}},
         std::nullopt, "Itemwise Movement Report"},
    };
    for (const auto& c : cases) {
        // The first category text is read before run() clicks the node, or an empty string if the
        // combo has no entries. It becomes the $CATEGORY part of the expected title, and only the
        // GbincardAudit title contains that placeholder.
        document = (*this)("cboBinCategory").listCount() ? (*this)("cboBinCategory").listText(0) : "";
        // The cases are const, so the title is rewritten on a copy.
        Case row = c;
        row.title = replaceAll(row.title, "$CATEGORY", document);
        run(row);
    }
}

// Stock lists take their categories from the multi-select list and their filters from check boxes.
// The second report runs on a fresh engine, so its formula and title are not confused with the
// first one's.
TEST_F(FamilyWindowTest, StockListsReadTheCategoryListAndTheCheckBoxes) {
    click("Items");
    tickCategories({0, 2});
    const std::string ids = categoryId(0) + "," + categoryId(2);
    // Each name ends in a comma, so the title ends in one too, while the ids are only separated by
    // commas: "in [a,b]" against "nameA,nameB,".
    const std::string names = categoryName(0) + "," + categoryName(2) + ",";
    (*this)("chkactive").setValue(1);
    ok();
    EXPECT_EQ(engine->formula(), "{aItemCategory.ItemCategoryID} in [" + ids + "] and {agodownDetail.GodownID} = 1");
    EXPECT_EQ(engine->windowTitle(), "Godown Item Details - Active Items - " + names);

    // A fresh engine, so the checks below see only the second request.
    attachEngine();
    click("Itemstock");
    tickCategories({1});
    (*this)("chkpartocode").setValue(0);
    (*this)("chkneg").setValue(1);
    ok();
    // With negatives ticked, the formula adds a stock<0 test and an active-item test ahead of the
    // godown test. The doubled space after the first "and" is part of the expected text.
    EXPECT_EQ(engine->formula(), "{aItemCategory.ItemCategoryID} in [" + categoryId(1) +
                                     "] and  {vwgodownstockitemwithnegative.stock}<0 and {aitem.active}=1 and "
                                     "{aGodown.GodownID} = 1");
    EXPECT_EQ(engine->windowTitle(), "Godown Stock Details - Negative Stock - " + categoryName(1) + ",");
    EXPECT_TRUE(errors.empty());
}

// Opening stock for godown 1 sends the display currency Rs with rate 1. The whole field map is
// compared, so slots left out of the map are slots the request does not fill.
TEST_F(FamilyWindowTest, OpeningStockSendsTheCurrencyAndTheExchangeRate) {
    run({"Itemstock",
         [this] {
             (*this)("chkpartocode").setValue(0);
             (*this)("chkopen").setValue(1);
         },
         {{0, "strReportName;$GODOWN - Opening Stock Report;true"},
          {1, "UserName;$USER;true"},
          {2, "intGodownid;1;true"},
          {4, "Partcode;0;True;"},
          {6, "DisplayCurrency;Rs;True"},
          {7, "ExRate;1;true"},
          {10, kDept}},
         " {MOiGodownStock.gsShipmentID}=1 and {aitem.active}=1 and   {MOiGodownStock.gsGodownID}=1",
         "Godown Stock Details - Opening Stock"});
    // formula() must report the opening formula that run() checked, even though two formulas were
    // sent.
    EXPECT_EQ(engine->formulas().size(), 2u);  // the plain stock formula, then the opening one
}

// Godown 4 belongs to a department whose currency has its exchange rates deleted in a copy of the
// demo data. OK must log the failure under ShowReport, name the currency lacking a rate, and leave
// the engine unrun.
TEST_F(FamilyWindowTest, OpeningStockWithoutAnExchangeRateNamesTheCurrency) {
    const DemoCopy rateless("DELETE FROM ExchangeRateDetail WHERE CurrencyId = 4");
    WindowContext projects;
    projects.godown = 4;  // its department's currency is the dirham
    // The window is reopened on the copy's path, and a fresh engine is attached before the click.
    open(projects, rateless.path());
    attachEngine();
    click("Itemstock");
    (*this)("chkopen").setValue(1);
    ok();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].procedure, "ShowReport");
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text,
              "The report could not be run: No exchange rate is recorded for the currency Dirham (AED).");
    EXPECT_EQ(host.messages[0].icon, forms::MsgIcon::Critical);
    EXPECT_EQ(engine->runs(), 0);
}

// The expiry-wise stock sends its dates as yyyymmdd parameters and no formula. The item expiry
// report instead builds a formula from the godown and the two dates.
TEST_F(FamilyWindowTest, LocationAndExpiryReports) {
    run({"GodownExpWise", nullptr,
         {{0, "StrReportname;Godown Expiry Date Wise Stock;true;"},
          {1, "strUsername;$LOGIN;true"},
          {2, "@intgodownid;1;true"},
          {3, "strcondition;$GODOWN;true"},
          {4, kDept},
          {5, "@dtExpiryDate;20260301;true"},
          {6, "@intItemID;0;true"},
          {7, "@OpeningStockYesNO;0;true"},
          {8, "@NegativeStockYesNo;0;true"},
          {9, "@dtExpiryDateTo;20260331;True"},
          {10, "@strBrand;;true"},
          {11, "@strCategoryIds;;true"}},
         std::nullopt, "Godown Expiry Date Wise Stock"});
    // After the request, the data gateway's table name is left at lousers, which this test pins.
    EXPECT_EQ(window().dataGateway().strtablename, "lousers");

    // chkAll is cleared and no category is ticked before OK.
    run({"ITEMEXPIRY", [this] { (*this)("chkAll").setValue(0); },
         {{0, "username;$USER;True"},
          {1, "strReportName;ITEMS EXPIRING BETWEEN 01/03/2026 AND 31/03/2026 - $GODOWN;True"}},
         "{vwExpiryItemDetails.godownid} = 1 and {vwExpiryItemDetails.expiryDate} >= date(2026, 03, 01) and "
         "{vwExpiryItemDetails.expiryDate} <= date(2026, 03, 31) ",
         "Items Expiring Between Dates - 01/03/2026 - 31/03/2026"});
    EXPECT_EQ((*this)("chkAll").value(), 1);  // no category ticked: "All" is ticked for the user
}

// The formula names the chosen user with each apostrophe doubled inside the quotes. This family
// has its own date pickers and godown combo, which the setup step sets.
TEST_F(FamilyWindowTest, UserAuditingQuotesTheChosenUsersName) {
    run({"UserInv",
         [this] {
             (*this)("dtpUserFrom").setDate({2026, 3, 1});
             (*this)("dtpUserTo").setDate({2026, 3, 31});
             auto& users = (*this)("CboUser");
             // Selects the entry whose text matches; if none does, the user combo keeps its
             // current index.
             for (int i = 0; i < users.listCount(); ++i)
                 if (users.listText(i) == "Anita D'Souza") users.setListIndex(i);
             (*this)("cboUserGodown").setListIndex(0);
         },
         {{0, "strUser;$USER;True"},
          {1, "strReportName;User Auditing;True"},
          {2, "strFromtodates;From 01/03/2026To 31/03/2026;true"},
          {3, kDept}},
         "{loiUserAuditHeader.ghLoggedDateTime} >= DATE(2026, 03, 01) AND {loiUserAuditHeader.ghExitedDateTime} <= "
         "DATE(2026, 03, 31) AND {loiUserAuditHeader.ghUserFullName} = 'Anita D''Souza' AND "
         "{loiUserAuditHeader.ghGodownId} = 1",
         "User Auditing"});
}

// Document families report the row picked in the transaction list. They send the document through
// parameter fields and never a formula. Every title ends in the same date range, and this test
// sets no dates of its own.
TEST_F(FamilyWindowTest, TransactionDocuments) {
    const std::string title = " - 01/01/2026 - 31/03/2026";
    // One document family: its key, expected fields, title prefix and whether the alias is on.
    struct Row {
        const char* key;
        std::map<int, std::string> fields;
        std::string title;
        bool alias = false;
    };
    const Row rows[] = {
        {"GoodsArr",
         {{0, "reportname;Goods Arrival ;true"},
          {1, "strfromtodates;;true"},
          {2, "arrivalid;$DOC;true"},
          {3, "godownid;1;true"},
          {4, "username;$LOGIN;true"},
          {5, "InterfaceId;1001;true"},
          {6, "strDepartmentName;$DEPT;True"}},
         "Goods Arrival"},
        {"Desptoshop",
         {{0, "reportname; Despatch To Outlet - $GODOWN;true"},
          {1, "strfromtodates;;true"},
          {2, "despatchid;$DOC;true"},
          {3, "godownid;1;true"},
          {4, "username;$LOGIN;true"},
          {5, "strDepartmentName;$DEPT;true"}},
         "Despatch To Shop", true},
        {"PurchaseReturn",
         {{0, "strreportname;Purchase Return ;true"},
          {1, "intgodownid;1;true"},
          {3, "username;$LOGIN;true"},
          {4, "inttransid;$DOC;true"},
          {5, "strtype;R;true"},
          {6, "strDepartmentName;$DEPT;True"}},
         "Purchase Return"},
        {"Assettransfer",
         {{0, "strreportname;Asset Conversion ;true"},
          {1, "intgodownid;1;true"},
          {3, "username;$LOGIN;true"},
          {4, "inttransid;$DOC;true"},
          {5, "strtype;A;true"},
          {6, "strDepartmentName;$DEPT;True"}},
         "Asset Transfer"},
        {"DesptoGdn",
         {{0, "strreportname;Despatch to Store ;true"},
          {1, "intgodownid;1;true"},
          {2, "intdespatchid;$TRIMMED;true"},
          {3, "username;$LOGIN;true"},
          {4, "strDepartmentName;$DEPT;True"},
          {6, "strDepartmentName;$DEPT;True"}},
         "Despatch To Godown", true},
        {"StkVer",
         {{0, "intgodownid;1;true"},
          {1, "intsvhid;$DOC;true"},
          {2, "strreportname;Stock Verification ;true"},
          {3, "username;$LOGIN;true"},
          {4, "strDepartmentName;$DEPT;True"}},
         "Stock Verification"},
        {"Damclear",
         {{0, "godownid;1;true"},
          {1, "clearingid;$DOC;true"},
          {2, "username;$LOGIN;true"},
          {3, "strDepartmentName;$DEPT;True"}},
         "Damage Clearing"},
        {"spldesptoshop",
         {{0, "strreportname;Special Despatch To Outlet ;true"},
          {1, "strfromtodates;;true"},
          {2, "intdespatchid;$DOC;true"},
          {3, "intgodownid;1;true"},
          {4, "username;$LOGIN;true"}},
         "Special Despatch To Shop", true},
        {"ItemSplit",
         {{0, "strreportname;Item Split ;true"},
          {1, "intsplitid;$DOC;true"},
          {2, "intgodownid;1;true"},
          {3, "strusername;$LOGIN;true"},
          {4, "strDepartmentName;$DEPT;True"}},
         "Item Split"},
    };
    for (const auto& row : rows) {
        attachEngine();
        // The alias is reset on each row; otherwise a row with the alias on would leave it on for
        // the rows after it.
        runContext().packageAlias = false;
        pickDocument(row.key);
        // The alias goes on after the document is picked and before OK.
        if (row.alias) aliasOn();
        ok();
        auto expected = expand(row.fields);
        for (auto& [slot, text] : expected)
            text = replaceAll(text, "$TRIMMED", document.substr(0, document.find_last_not_of(' ') + 1));
        EXPECT_EQ(engine->parameterFields(), expected) << row.key;
        EXPECT_EQ(engine->formula(), std::nullopt) << row.key;
        EXPECT_EQ(engine->windowTitle(), row.title + title) << row.key;
        EXPECT_EQ(engine->runs(), 1) << row.key;
    }
    // Checked once after every row, so an error logged by any family fails here.
    EXPECT_TRUE(errors.empty()) << errors.front().procedure << ": " << errors.front().description;
}

// The write-off sends std::stol of the document text, so only the leading number survives: "00123
// A" is sent as 123. A document that does not start with a number would make stol throw.
TEST_F(FamilyWindowTest, WriteOffSendsTheLeadingNumberOfTheDocumentAndTotalVerificationItsText) {
    pickDocument("StkWriteoff");
    ok();
    EXPECT_EQ(engine->parameterField(4), "inttransid;" + std::to_string(std::stol(document)) + ";true");

    attachEngine();
    // Total verification instead sends the document as text ($DOC) and leaves the gateway's table
    // name at aGodown.
    pickDocument("TotalStockVerific");
    ok();
    EXPECT_EQ(engine->parameterFields(),
              expand(std::map<int, std::string>{{0, "UserName;$USER;True"},
                                                {1, "intGodownId;1;True"},
                                                {2, "intVerificationId;$DOC;true"},
                                                {3, "strReportName;Total Stock Verification - $GODOWN;True"},
                                                {4, "intShowCostPrice;0;True"},
                                                {5, kDept}}));
    EXPECT_EQ(window().dataGateway().strtablename, "aGodown");
    EXPECT_EQ(engine->windowTitle(), "Total Stock Verification");
    EXPECT_TRUE(errors.empty());
}
