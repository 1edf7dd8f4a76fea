// Each family's request from plain criteria, without a window or an engine:
// slot texts, the formula sent last and the window title, row by row. The
// families that look names up in the database are driven through the window
// (family_window_test.cpp).
#include <gtest/gtest.h>

#include <functional>

#include "requests/families.h"

using namespace quarnel;
using namespace quarnel::requests;

namespace {

// Feeds each report family's composer a fixed set of request values and criteria, then compares
// what it writes into the request: the parameter slot texts by index, the selection formula sent
// last, the window title, and the absence of a stop message. Each Case names a family key, an
// optional setup that changes values or criteria before composing, and the expected results. run()
// builds the shared baseline, looks the composer up with familyFor and checks all four outcomes.
// Small helpers pick a combo entry, set two categories or set the store alias.
struct Case {
    const char* name;
    const char* key;
    std::function<void(RequestValues&, Criteria&)> setup;
    std::map<int, std::string> fields;
    std::optional<std::string> formula;  // the one sent last; none: no formula sent
    std::string title;
};

// Marks the first combo entry as picked; composers use the text in titles and brand clauses and
// the data as the id, e.g. item 4711 becomes @intItemID;4711 and {itemid}=4711.
void choose(ComboChoice& combo, std::string text, std::int32_t data) {
    combo.index = 0;
    combo.text = std::move(text);
    combo.data = data;
}

// The three strings are used in different places: the id list 3,7 in formulas as in [3,7], the
// names Soaps,Oils, in titles, and the spaced 3, 7 in the expiry slot @strCategoryIds.
void twoCategories(RequestValues& v) { v.categories = {"3,7", "Soaps,Oils,", "3, 7"}; }
// With the alias set, family names show Store where they would say Godown, e.g. Store BinCard and
// Store Item Details.
void aliasStore(RequestValues& v) {
    v.packageAlias = true;
    v.godownAlias = "Store";
    v.shopAlias = "Outlet";
}

const std::string kDept = "strDepartmentName;Stores;true";
// The period text as ItmMove and GodDiff write it, with a leading blank; other families format the
// same dates differently.
const std::string kFromTo = "strFromToDates; From 01/03/2024 To 31/03/2024;true";

// Baseline for every case: company 1, user 7, godown 4, the period 2024-03-01 to 2024-03-31 and a
// process date of 31 December 2024.
void run(const Case& c) {
    RequestValues v;
    v.companyId = 1;
    v.userId = 7;
    v.godownId = 4;
    v.processDate = {2024, 12, 31};
    v.godownName = "Main";
    v.userName = "Ravi";
    v.currencySymbol = "Rs";
    v.departmentName = "Stores";
    Criteria cr;
    cr.from = cr.userFrom = {2024, 3, 1};
    cr.to = cr.userTo = {2024, 3, 31};
    // Setup runs after the baseline, so a case can override any field, such as making the range
    // one day.
    if (c.setup) c.setup(v, cr);
    FamilyComposer compose = familyFor(c.key);
    // ASSERT ends this case when the key has no composer, so a null composer is never called.
    ASSERT_NE(compose, nullptr) << c.name;
    // The request starts titled Node; families append to it or leave it, which is why many
    // expected titles are just Node.
    ReportRequest r("Node");
    compose(FamilyInput{v, cr, nullptr}, r);
    EXPECT_EQ(r.fields(), c.fields) << c.name;
    EXPECT_EQ(r.lastFormula(), c.formula) << c.name;
    EXPECT_EQ(r.title(), c.title) << c.name;
    EXPECT_FALSE(r.stopMessage()) << c.name;
}

}  // namespace

// ItmMove and GodDiff write three or four slots, while GbincardAudit and ItemFlowAnal fill ten or
// eleven, with dates in both d/m/y and y/m/d forms.
TEST(FamilyComposition, MovementAndBinCard) {
    const Case cases[] = {
        {"ItmMove", "ItmMove", nullptr,
         {{0, "strReportname;Item Movement -   Main ;true"}, {1, kFromTo}, {2, "strUserName;Ravi;true"}},
         " {aGodown.GodownID}= 4 and {vwGdnBinCard.GDate}>=date(2024, 03, 01 ) and {vwGdnBinCard.GDate} "
         "<=date(2024, 03, 31)",
         "Node"},
        {"GodDiff with alias, department name in slot 3", "GodDiff", [](auto& v, auto&) { aliasStore(v); },
         {{0, "strReportName;Goods Request/Store Despatch/Arrival Difference;true"},
          {1, kFromTo},
          {2, "strUserName;Ravi;true"},
          {3, kDept}},
         " {vwGoodReqDespArrDtls.dhDespatchDate}>=date(2024, 03, 01 ) and {vwGoodReqDespArrDtls.dhDespatchDate} "
         "<=date(2024, 03, 31) and {vwGoodReqDespArrDtls.dhGodownID}=4",
         "Node"},
        {"GbincardAudit, item without category, alias", "GbincardAudit",
         [](auto& v, auto& c) {
             aliasStore(v);
             // An item with no category leaves the category part of the title empty, hence two
             // dashes with nothing between.
             choose(c.item, "Soap 100g", 4711);
         },
         {{0, "strReportname;Store BinCard;true"},
          {1, kFromTo},
          {2, "username;Ravi;true"},
          {3, "@fromdate;2024/03/01;true"},
          {4, "@intGodownid;4;true"},
          {5, "@intItemID;4711;true"},
          {6, "@outputopenstock;0;true"},
          {7, "strdepartmentname;Stores;true"},
          {8, "DisplayCurrency;Rs;true"},
          {9, "intdepartmentid;0;true"},
          {10, "intcompanyid;1;true"}},
         "{vwgdnBincard.gdate}>=date(2024,03,01) and {vwgdnBincard.gdate}<=date(2024,03,31) and "
         "{vwgdnBincard.itemid}=4711 and {vwgdnBincard.godownid}=4",
         "Node -  - Soap 100g - 01/03/2024 - 31/03/2024"},
        {"ItemFlowAnal, nothing chosen", "ItemFlowAnal", nullptr,
         {{0, "strReportname;Item Flow Analysis  - Main;true"},
          {1, "strFromToDates;From 01/03/2024 To 31/03/2024;true"},
          {2, "strUsername;Ravi;true"},
          {3, "strfromdate;2024/03/01;true"},
          {4, "outputopenstock;0;true"},
          {5, "showcost;0;true"},
          {6, kDept},
          {7, "DisplayCurrency;Rs;true"},
          {8, "intdepartmentid;0;true"},
          {9, "intcompanyid;1;true"}},
         " {vwgdnBinCard.GDate} >=  date(2024,03,01)  and  {vwgdnBinCard.GDate} <= date( 2024,03,31 )  and "
         "{vwgdnBinCard.godownid}= 4",
         "Node -  -  - 01/03/2024 - 31/03/2024"},
        {"ItemFlowAnal, item, categories and a brand with an apostrophe", "ItemFlowAnal",
         [](auto& v, auto& c) {
             twoCategories(v);
             // The brand keeps its single apostrophe in the title and slot 0 but is doubled to
             // O''Neil inside the quoted formula value.
             choose(c.brand, "O'Neil", 1);
             choose(c.item, "Soap", 12);
         },
         {{0, "strReportname;Item Flow Analysis -Main - O'Neil;true"},
          {1, "strFromToDates;From 01/03/2024 To 31/03/2024;true"},
          {2, "strUsername;Ravi;true"},
          {3, "strfromdate;2024/03/01;true"},
          {4, "outputopenstock;0;true"},
          {5, "showcost;0;true"},
          {6, kDept},
          {7, "DisplayCurrency;Rs;true"},
          {8, "intdepartmentid;0;true"},
          {9, "intcompanyid;1;true"}},
         " {vwgdnBinCard.GDate} >=  date(2024,03,01)  and  {vwgdnBinCard.GDate} <= date( 2024,03,31 )  and "
         "{vwgdnBinCard.godownid}= 4 and {aitem.itemid}=12 and {aitem.ItemCategoryID} in [3,7] and "
         "{aitem.brand}='O''Neil'",
         "Node - Soaps,Oils, - O'Neil - 01/03/2024 - 31/03/2024"},
    };
    // Each case runs in turn; failures are tagged with the case name.
    for (const auto& c : cases) run(c);
}

// The Itemstock key branches on the criteria flags: plain godown stock, negative, location-wise,
// expiry-wise and shipment, each with its own slot layout.
TEST(FamilyComposition, GodownStockVariants) {
    // Formula for any non-zero stock with no categories; the brand case appends its clause to it.
    const std::string stockAny =
        " ({vwgodownstockitemwithnegative.stock}<>0 or {vwgodownstockitemwithnegative.badstock}<>0 or "
        "{vwgodownstockitemwithnegative.openingstock}<>0 or {vwgodownstockitemwithnegative.openingbadstock}<>0) and "
        "{aitem.active}=1 and {aGodown.GodownID} = 4";
    // Location-wise slots shared by LO, LN and LS; with() overlays the slots each one changes.
    const std::map<int, std::string> location = {{1, "@strBrandName;;true"},
                                                 {2, "@intGodownId;4;true"},
                                                 {3, "@intLocationID;0;true"},
                                                 {4, "@intItemID;0;true"},
                                                 {5, "strUserName;Ravi;true"},
                                                 {8, "@strItemCategoryIDs;3,7;true"},
                                                 {9, "CallType;G;true"},
                                                 {10, kDept},
                                                 {11, "Partcode;0;True;"}};
    // Takes base by value so each case gets its own copy; entries in more replace or add slots.
    auto with = [](std::map<int, std::string> base, std::map<int, std::string> more) {
        for (auto& [k, t] : more) base[k] = t;
        return base;
    };
    const Case cases[] = {
        {"GS with brand Acme and part code", "Itemstock",
         [](auto&, auto& c) {
             choose(c.brand, "Acme", 1);
             c.partCode = 1;
             // Part code is written as 1 only when it is both ticked and visible; the next case
             // ticks it without showing it and gets 0.
             c.partCodeVisible = true;
         },
         {{0, "intCompanyid;1;true"},
          {1, "Reportname;Main - Godown Stock Details -Acme;true"},
          {2, "FromToDates; ;true"},
          {3, "UserName;Ravi;true"},
          {6, "Partcode;1;True;"},
          {10, kDept}},
         stockAny + " and {aitem.brand}='Acme'", "Node"},
        {"GS negative with categories; part code ticked but hidden", "Itemstock",
         [](auto& v, auto& c) {
             twoCategories(v);
             // negative swaps the four-column <>0 test for stock<0 alone and adds Negative Stock
             // to the title.
             c.negative = 1;
             c.partCode = 1;
         },
         {{0, "intCompanyid;1;true"},
          {1, "Reportname;Main - Godown Stock Details ;true"},
          {2, "FromToDates; ;true"},
          {3, "UserName;Ravi;true"},
          {6, "Partcode;0;True;"},
          {10, kDept}},
         "{aItemCategory.ItemCategoryID} in [3,7] and  {vwgodownstockitemwithnegative.stock}<0 and {aitem.active}=1 "
         "and {aGodown.GodownID} = 4",
         "Node - Negative Stock - Soaps,Oils,"},
        {"GS with categories, brand with blanks", "Itemstock",
         [](auto& v, auto& c) {
             twoCategories(v);
             // Blanks are trimmed in the formula's 'Acme' but kept in the title slot, which reads
             // - Acme after the dash.
             choose(c.brand, " Acme ", 1);
         },
         {{0, "intCompanyid;1;true"},
          {1, "Reportname;Main - Godown Stock Details - Acme ;true"},
          {2, "FromToDates; ;true"},
          {3, "UserName;Ravi;true"},
          {6, "Partcode;0;True;"},
          {10, kDept}},
         "{aItemCategory.ItemCategoryID} in [3,7] and  {vwgodownstockitemwithnegative.stock}<>0 and "
         "{aitem.active}=1  and {agodown.GodownID} = 4 and {aitem.brand}='Acme'",
         "Node - Soaps,Oils,"},
        {"LO: opening wins over negative, alias", "Itemstock",
         [](auto& v, auto& c) {
             aliasStore(v);
             twoCategories(v);
             // With opening and negative both set, the slots show opening 1 and negative 0.
             c.locationWise = c.opening = c.negative = 1;
         },
         with(location, {{0, "strReportName;Main - Location Wise Store Opening Stock Details ;true"},
                         {6, "@OpeningStockYesNO;1;true"},
                         {7, "@NegativeStockYesNo;0;true"}}),
         std::nullopt, "Node"},
        {"LN", "Itemstock",
         [](auto& v, auto& c) {
             twoCategories(v);
             c.locationWise = c.negative = 1;
         },
         with(location, {{0, "strReportName;Main - Location Wise Godown Negative Stock Details ;true"},
                         {6, "@OpeningStockYesNO;0;true"},
                         {7, "@NegativeStockYesNo;1;true"}}),
         std::nullopt, "Node"},
        {"LS with brand and part code", "Itemstock",
         [](auto& v, auto& c) {
             twoCategories(v);
             c.locationWise = 1;
             choose(c.brand, "Acme", 1);
             c.partCode = 1;
             // Only LS writes the brand into slot 1 and a ticked, visible part code into slot 11.
             c.partCodeVisible = true;
         },
         with(location, {{0, "strReportName;Main - Location Wise Godown Stock Report - Acme;true"},
                         {1, "@strBrandName;Acme;true"},
                         {6, "@OpeningStockYesNO;0;true"},
                         {7, "@NegativeStockYesNo;0;true"},
                         {11, "Partcode;1;True;"}}),
         std::nullopt, "Node"},
        {"EX on 31 December sends the next day", "Itemstock",
         [](auto& v, auto& c) {
             twoCategories(v);
             // The process date 2024-12-31 plus one day crosses the year, so @dtExpiryDateTo is
             // 20250101; the brand is trimmed to Acme.
             c.expiryWise = c.negative = 1;
             choose(c.brand, " Acme ", 1);
         },
         {{0, "strReportName;Main - Godown Stock Details - Expiry wise - Opening Stock;True"},
          {1, "strUserName;Ravi;True"},
          {2, "@intGodownId;4;True"},
          {3, "@dtExpiryDate;;True"},
          {4, "@intItemID;0;True"},
          {5, "@OpeningStockYesNO;0;True"},
          {6, "@NegativeStockYesNo;1;True"},
          {7, "@dtExpiryDateTo;20250101;True"},
          {8, "@strBrand;Acme;True"},
          {9, "@strCategoryIds;3, 7;True"},
          {10, kDept},
          {11, "Partcode;0;True"}},
         std::nullopt, "Node"},
        {"EO keeps the brand as shown", "Itemstock",
         [](auto& v, auto& c) {
             twoCategories(v);
             // Opening instead of negative gives a different slot order, keeps the brand as ' Acme
             // ' and writes both expiry date slots as a single blank.
             c.expiryWise = c.opening = 1;
             choose(c.brand, " Acme ", 1);
         },
         {{0, "strReportName;Godown Stock Details - Expiry wise - Opening Stock:-Main;True"},
          {1, "strUserName;Ravi;True"},
          {2, "@intGodownId;4;True"},
          {3, "@dtExpiryDate; ;True"},
          {4, "@intItemID;0;True"},
          {5, "@NegativeStockYesNo;0;True"},
          {6, "@dtExpiryDateTo; ;True"},
          {7, "@OpeningStockYesNO;0;True"},
          {8, "@strBrand; Acme ;True"},
          {9, "@strCategoryIds;3, 7;True"},
          {10, kDept},
          {11, "Partcode;0;True;"}},
         std::nullopt, "Node"},
        {"shipment: only the department", "Itemstock",
         [](auto& v, auto& c) {
             twoCategories(v);
             // Shipment writes only the department slot and no formula.
             c.shipment = c.negative = 1;
         },
         {{10, kDept}}, std::nullopt, "Node"},
    };
    for (const auto& c : cases) run(c);
}

TEST(FamilyComposition, SerialItemsAndStockout) {
    // Item-detail slots shared by the Items cases; slot 3 holds the report name and slot 7 the
    // active flag.
    const std::map<int, std::string> items = {{0, "intCompanyid;1;true"},  {1, "UserName;Ravi;true"},
                                              {2, "intGodownid;4;true"},   {4, "FromToDates; ;true"},
                                              {5, kDept},                  {6, "DisplayCurrency;Rs;true"},
                                              {7, "intActiveOnly;0;true"}};
    // Copies base and sets one slot, so calls can nest to change two slots.
    auto with = [](std::map<int, std::string> base, int slot, std::string text) {
        base[slot] = std::move(text);
        return base;
    };
    // serialitemstock uses its own category ids 2,9, showing the formula's in-list comes from the
    // first category string.
    const Case cases[] = {
        {"serialitemstock with categories", "serialitemstock",
         [](auto& v, auto&) { v.categories = {"2,9", "A,B,", "2, 9"}; },
         {{0, "struser;Ravi;true"},
          {1, "ReportName;Items In Stock Having Serial No;true"},
          {2, "strdepartmentname;Stores;true"}},
         "{vwserialnogodownitemstock.ItemCategoryID} in [2,9] and {vwserialnogodownitemstock.godownid}=4", "Node"},
        {"serialitemissuestock without categories", "serialitemissuestock", nullptr,
         {{0, "struser;Ravi;true"},
          {1, "ReportName;Issued Items Having Serial No;true"},
          {2, "strdepartmentname;Stores;true"}},
         "{vwserialnoitemsissuedgodownstock.godownid}=4", "Node"},
        {"Items: alias rewrites slot 3; no category still adds the dash", "Items",
         [](auto& v, auto&) { aliasStore(v); }, with(items, 3, "Reportname;Store Item Details;true"),
         " {agodownDetail.GodownID} = 4", "Node - "},
        {"Items: categories once in the title, active", "Items",
         [](auto& v, auto& c) {
             twoCategories(v);
             // activeOnly sets slot 7 to 1 and puts Active Items in the title ahead of the
             // category names.
             c.activeOnly = 1;
             choose(c.brand, "O'Neil", 1);
         },
         with(with(items, 3, "Reportname;Godown Item Details - O'Neil;true"), 7, "intActiveOnly;1;true"),
         "{aItemCategory.ItemCategoryID} in [3,7] and {agodownDetail.GodownID} = 4 and {aitem.brand}='O''Neil'",
         "Node - Active Items - Soaps,Oils,"},
        {"Items: categories, all items", "Items", [](auto& v, auto&) { twoCategories(v); },
         with(items, 3, "Reportname;Godown Item Details;true"),
         "{aItemCategory.ItemCategoryID} in [3,7] and {agodownDetail.GodownID} = 4", "Node - Soaps,Oils,"},
        {"Stockout", "Stockout", nullptr,
         {{0, "intUserid;7;true"},
          {1, "intGodownid;4;true"},
          {2, "strReportname;Stockout Items;true"},
          {3, "strFromToDates; ;true"},
          {4, kDept},
          {5, "strUserName;Ravi;true"}},
         " {vwstockout.godownid} = 4", "Node"},
    };
    for (const auto& c : cases) run(c);
}

// The analysis families share the title Node plus the d/m/y period; each formula uses a different
// view and date column.
TEST(FamilyComposition, StockAnalysis) {
    const std::string dated = "Node - 01/03/2024 - 31/03/2024";
    // Stock verification slots, the same whether or not an item is chosen.
    const std::map<int, std::string> verification = {{0, "UserName;Ravi;true"},
                                                     {1, "intGodownid;4;true"},
                                                     {2, "strReportname;Stock Verification Analysis;true"},
                                                     {3, "strFromToDates;01/03/2024 To 31/03/2024;true"},
                                                     {4, kDept}};
    // Write-off slots; only slot 0's field name differs from the verification set.
    const std::map<int, std::string> writeOff = {{0, "username;Ravi;true"},
                                                 {1, "intGodownid;4;true"},
                                                 {2, "strReportname;Stockout Writeoff Analysis;true"},
                                                 {3, "strFromToDates;01/03/2024 To 31/03/2024;true"},
                                                 {4, kDept}};
    const Case cases[] = {
        {"ShipStockVar ignores item, categories and brand", "ShipStockVar",
         [](auto& v, auto& c) {
             twoCategories(v);
             // ShipStockVar's formula uses none of the item, category or brand values set here.
             choose(c.item, "Soap", 12);
             choose(c.brand, "Acme", 1);
         },
         {{0, "intCompanyId;1;true"},
          {1, "intUserid;7;true"},
          {2, "intGodownid;4;true"},
          {3, "strReportname;Imports Arrival Stock Variation;true"},
          {4, "strFromToDates;01/03/2024 To 31/03/2024;true"},
          {5, kDept}},
         " {vwDespatchArrivalDiff.ahlocalgodownid}= 4 and {vwDespatchArrivalDiff.ahArrivalDate} >= date(2024,03,01) "
         "and {vwDespatchArrivalDiff.ahArrivalDate} <= date(2024,03,31)",
         dated},
        {"Stockclearanal with an item", "Stockclearanal", [](auto&, auto& c) { choose(c.item, "Soap", 12); },
         {{0, "username;Ravi;true"},
          {1, "intGodownid;4;true"},
          {2, "strReportname;Damage Clearing Analysis;true"},
          {3, "strFromToDates;2024/03/01 To 2024/03/31;true"},
          {4, kDept}},
         " {LOiDamageClearingHeader.dchGodownid} = 4 and {LOiDamageClearingHeader.dchClearingDate} >= "
         "date(2024,03,01) and {LOiDamageClearingHeader.dchClearingDate} <= date(2024,03,31) and {aitem.itemid}=12",
         dated},
        {"Stkveranal without an item", "Stkveranal", nullptr, verification,
         " {loiStockVerificationHeader.svhGodownid} = 4 and {loiStockVerificationHeader.svhCancelled}=0  and "
         "{loiStockVerificationHeader.svhDate} >= date(2024,03,01) and {loiStockVerificationHeader.svhDate} <= "
         "date(2024,03,31)",
         dated},
        {"Stkveranal with an item", "Stkveranal", [](auto&, auto& c) { choose(c.item, "Soap", 12); }, verification,
         " {loiStockVerificationHeader.svhGodownid} = 4 and {loiStockVerificationHeader.svhDate} >= date(2024,03,01) "
         "and {loiStockVerificationHeader.svhDate} <= date(2024,03,31) and {aitem.itemid}=12 and "
         "{loiStockVerificationHeader.svhCancelled}=0",
         dated},
        {"StkWroffanal with categories", "StkWroffanal", [](auto& v, auto&) { v.categories = {"5,8", "", ""}; },
         writeOff,
         "{LOiWriteOffHeader.whGodownID} = 4 and {LOiWriteOffHeader.whDate} >= date(2024,03,01) and "
         "{LOiWriteOffHeader.whDate} <= date(2024,03,31) and {aitem.ItemCategoryID} in [5,8] and {aitem.active}=1 "
         "and {agodown.GodownID} = 4 and {LOiWriteOffHeader.whType} = 'W'",
         dated},
        {"StkWroffanal with item and brand", "StkWroffanal",
         [](auto&, auto& c) {
             choose(c.item, "Soap", 12);
             // With an item the formula filters on the write-off detail's item 12 and the trimmed
             // brand, and the category and active clauses drop out.
             choose(c.brand, " Acme ", 1);
         },
         writeOff,
         "{LOiWriteOffHeader.whGodownID} = 4 and {LOiWriteOffHeader.whDate} >= date(2024,03,01) and "
         "{LOiWriteOffHeader.whDate} <= date(2024,03,31) and {LOiWriteOffDetail.wdItemID} = 12 and "
         "{aitem.brand}='Acme' and {LOiWriteOffHeader.whType} = 'W'",
         dated},
    };
    for (const auto& c : cases) run(c);
}

// Godownlocwise writes only slots and no formula; ITEMEXPIRY writes a formula and two slots.
TEST(FamilyComposition, LocationAndExpiry) {
    const std::map<int, std::string> plain = {{0, "strReportName;Location Wise Store Stock Report;true"},
                                              {1, "@strBrandName;;true"},
                                              {2, "@intGodownId;4;true"},
                                              {3, "@intLocationID;0;true"},
                                              {4, "@intItemID;0;true"},
                                              {5, "strUserName;Ravi;true"},
                                              {6, "@OpeningStockYesNO;0;true"},
                                              {7, "@NegativeStockYesNo;0;true"},
                                              {8, "@strItemCategoryIDs;;true"},
                                              {10, kDept}};
    // Starts from the plain slots and changes only what the choices write: ids 5, 12 and 3 land in
    // slots 3, 4 and 8, and the brand in slots 0 and 1.
    auto chosen = plain;
    chosen[0] = "strReportName;Location Wise Godown Stock Report  -  Acme;true";
    chosen[1] = "@strBrandName;Acme;true";
    chosen[3] = "@intLocationID;5;true";
    chosen[4] = "@intItemID;12;true";
    chosen[8] = "@strItemCategoryIDs;3;true";
    const std::map<int, std::string> expiring = {
        {0, "username;Ravi;True"}, {1, "strReportName;ITEMS EXPIRING BETWEEN 01/03/2024 AND 31/03/2024 - Main;True"}};
    // The date clause ends with a blank and comes after the godown and category clauses.
    const std::string dates =
        "{vwExpiryItemDetails.expiryDate} >= date(2024, 03, 01) and {vwExpiryItemDetails.expiryDate} <= date(2024, "
        "03, 31) ";
    const Case cases[] = {
        {"Godownlocwise, nothing chosen, alias", "Godownlocwise", [](auto& v, auto&) { aliasStore(v); }, plain,
         std::nullopt, "Node"},
        {"Godownlocwise, everything chosen", "Godownlocwise",
         [](auto&, auto& c) {
             choose(c.brand, "Acme", 1);
             choose(c.location, "Rack A", 5);
             choose(c.item, "Soap", 12);
             choose(c.binCategory, "Soaps", 3);
         },
         chosen, std::nullopt, "Node"},
        {"ITEMEXPIRY with categories", "ITEMEXPIRY", [](auto& v, auto&) { twoCategories(v); }, expiring,
         "{vwExpiryItemDetails.godownid} = 4 and {vwExpiryItemDetails.itemCategoryID} in [3,7] and " + dates,
         "Node - 01/03/2024 - 31/03/2024"},
        {"ITEMEXPIRY with All and categories", "ITEMEXPIRY",
         [](auto& v, auto& c) {
             twoCategories(v);
             // allCategories drops the category clause even though category ids are set.
             c.allCategories = 1;
         },
         expiring, "{vwExpiryItemDetails.godownid} = 4 and " + dates, "Node - 01/03/2024 - 31/03/2024"},
    };
    for (const auto& c : cases) run(c);
}

// With default values and no categories, the composer marks the request to tick All and writes no
// category clause.
TEST(FamilyComposition, ItemExpiryWithoutCategoriesTicksAll) {
    RequestValues v;
    Criteria c;
    ReportRequest r("Node");
    familyFor("ITEMEXPIRY")(FamilyInput{v, c, nullptr}, r);
    EXPECT_TRUE(r.tickAllCategories);
    EXPECT_EQ(r.lastFormula()->find("itemCategoryID"), std::string::npos);
}

TEST(FamilyComposition, RecoveryUsersAndDespatch) {
    // Every AINVAR formula starts with this module filter; user and interface clauses are appended
    // only when chosen.
    const std::string rights = "{vwLocalUserRightsRptDtls.ModuleCode} like '*INV*' ";
    const std::map<int, std::string> audit = {{0, "strUser;Ravi;True"},
                                              {1, "strReportName;User Auditing;True"},
                                              {2, "strFromtodates;From 01/03/2024To 31/03/2024;true"},
                                              {3, kDept}};
    const std::map<int, std::string> userRights = {
        {0, "strReportName; Pos User Rights - Main ;true"}, {1, "strUser;Ravi;true"}, {2, kDept}};
    const Case cases[] = {
        {"ItemRec", "ItemRec", nullptr,
         {{1, "ReportName;Item Recovery - Main;true"},
          {2, "strfromtodates; From 01/03/2024 To 31/03/2024;true"},
          {3, "username;Ravi;true"},
          {4, "StrgodownName;Main;true"},
          {5, kDept}},
         " {loiStockRecovery.srDate} >= date(2024, 03, 01 ) and {loiStockRecovery.srDate} <= date(2024, 03, 31) and "
         "{loiStockRecovery.srGodownID}=4",
         "Node -  -  - 01/03/2024 - 31/03/2024"},
        {"ItemRec on one day, categories in the title", "ItemRec",
         [](auto& v, auto& c) {
             twoCategories(v);
             // A one-day range is accepted; only a start after the end is refused.
             c.to = c.from;
         },
         {{1, "ReportName;Item Recovery - Main;true"},
          {2, "strfromtodates; From 01/03/2024 To 01/03/2024;true"},
          {3, "username;Ravi;true"},
          {4, "StrgodownName;Main;true"},
          {5, kDept}},
         " {loiStockRecovery.srDate} >= date(2024, 03, 01 ) and {loiStockRecovery.srDate} <= date(2024, 03, 01) and "
         "{loiStockRecovery.srGodownID}=4",
         "Node -  - Soaps,Oils, - 01/03/2024 - 01/03/2024"},
        {"UserInv without audit godown keeps its dates and user", "UserInv",
         [](auto&, auto& c) { choose(c.user, "Ravi K", 7); }, audit,
         "{loiUserAuditHeader.ghLoggedDateTime} >= DATE(2024, 03, 01) AND {loiUserAuditHeader.ghExitedDateTime} <= "
         "DATE(2024, 03, 31) AND {loiUserAuditHeader.ghUserFullName} = 'Ravi K'",
         "Node"},
        {"UserInv with every selector; apostrophe doubled", "UserInv",
         [](auto&, auto& c) {
             // The user name is trimmed and its apostrophe doubled, so ' D'Souza ' becomes
             // 'D''Souza' in the formula.
             choose(c.user, " D'Souza ", 3);
             choose(c.userInterface, "Stock", 30);
             // Interface and godown add clauses by id, 30 and 4.
             choose(c.userGodown, "Main", 4);
         },
         audit,
         "{loiUserAuditHeader.ghLoggedDateTime} >= DATE(2024, 03, 01) AND {loiUserAuditHeader.ghExitedDateTime} <= "
         "DATE(2024, 03, 31) AND {loiUserAuditHeader.ghUserFullName} = 'D''Souza' AND "
         "{loiUserAuditHeader.ghInterfaceId} = 30 AND {loiUserAuditHeader.ghGodownId} = 4",
         "Node"},
        {"AINVAR user and interface", "AINVAR",
         [](auto&, auto& c) {
             choose(c.user, "Ravi", 12);
             choose(c.userInterface, "Stock", 30);
         },
         userRights,
         rights + " and {vwLocalUserRightsRptDtls.userid}=12 and {vwLocalUserRightsRptDtls.interfaceid}=30", "Node"},
        {"AINVAR interface only", "AINVAR", [](auto&, auto& c) { choose(c.userInterface, "Stock", 30); },
         userRights, rights + " and {vwLocalUserRightsRptDtls.interfaceid}=30", "Node"},
        {"AINVAR nothing chosen", "AINVAR", nullptr, userRights, rights, "Node"},
        {"ITEMDTS", "ITEMDTS", nullptr,
         {{1, "strUserName;Ravi;true"},
          {2, "strReportname;Item DespatchToShop - Main;true"},
          {3, "strfromtodates; From 01/03/2024 To 31/03/2024;true"},
          {4, kDept},
          {5, "StrgodownName;Main;true"}},
         " {vwdespatchtoshop.dhdespatchdate} >= date(2024, 03, 01 ) and {vwdespatchtoshop.dhdespatchdate} <= "
         "date(2024, 03, 31) and {vwdespatchtoshop.dhgodownid}=4",
         "Node"},
        {"Itemmove", "Itemmove", nullptr,
         {{0, "strfromdate;2024/03/01;true"},
          {1, "outputopenstock;0;true"},
          {2, "strFromToDates;From 01/03/2024 To 31/03/2024;true"},
          {3, "strUsername;Ravi;true"},
          {4, "strReportname;Itemwise Movement Report - Main;true"},
          {5, "strUserName;Ravi;true"},
          {6, "showcost;0;true"},
          {7, kDept},
          {8, "DisplayCurrency;Rs;true"},
          {9, "intdepartmentid;0;true"},
          {10, "intcompanyid;1;true"},
          {11, "intItemID;0;true"},
          {12, "intGodownID;4;true"},
          {13, "strtodate;2024/03/31;true"}},
         std::nullopt, "Node"},
    };
    for (const auto& c : cases) run(c);
}

// A start of 1 April after an end of 31 March must set the stop message.
TEST(FamilyComposition, ReversedRangesAreRefusedBeforeAnythingIsWritten) {
    for (const char* key : {"ItemRec", "ITEMDTS"}) {
        RequestValues v;
        Criteria c;
        c.from = {2024, 4, 1};
        c.to = {2024, 3, 31};
        ReportRequest r("Node");
        familyFor(key)(FamilyInput{v, c, nullptr}, r);
        EXPECT_EQ(r.stopMessage(), "End Date must be Greater than or Equal to Start Date") << key;
        // No steps at all shows the date check comes before any slot or formula is written.
        EXPECT_TRUE(r.steps().empty()) << key;
    }
}

TEST(FamilyComposition, UnknownConstantsHaveNoBranch) {
    // Keys match exactly: itemstock differs from Itemstock only in case and still finds no
    // composer.
    for (const char* key : {"Trans", "itemstock", "IFA", ""}) EXPECT_EQ(familyFor(key), nullptr) << key;
}
