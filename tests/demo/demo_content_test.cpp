// What the small demo database holds, read through the database layer as the
// windows read it: the catalogue, the awkward names, the statements of the
// windows and the tables of the report formulas, and stock that agrees with
// the movements.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "demo/demo_context.h"
#include "support/demo_db.h"

namespace quarnel::demo {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Runs one statement on the demo database and gives back every row, each field turned to text, in
// the order the result set yields them; an empty result gives an empty vector. Everything below
// reads the database only through this.
Rows query(const std::string& sql) {
    // Being static, the connection is opened on the first call and then shared by every test of
    // the process, so the database is opened once however many statements run.
    static const db::ConnectionPtr connection = testing::openDemoConnection();
    Rows rows;
    // A keyset cursor, as the windows use; the loop below walks it forward once, from the first
    // row until eof.
    auto rs = connection->execute(sql, db::CursorType::Keyset);
    for (; !rs->eof(); rs->moveNext()) {
        std::vector<std::string> row;
        // Every field goes through toText, so numbers, dates and empty values are all compared as
        // strings; the default-fetch test relies on a null field reading back as the empty string.
        for (int i = 0; i < rs->fieldCount(); ++i) row.push_back(rs->field(i).toText());
        rows.push_back(std::move(row));
    }
    return rows;
}

// The distinct values of one column across all rows; duplicates collapse, so this can tell which
// values occur but not how often. at() throws if a row is shorter than the index, which fails the
// test rather than reading past the row.
std::set<std::string> column(const Rows& rows, std::size_t index) {
    std::set<std::string> values;
    for (const auto& row : rows) values.insert(row.at(index));
    return values;
}

// For statements of the form select count(*): the first field of the first row, parsed as a whole
// number. A statement that gives no row throws from at(), and a non-numeric field throws from
// stol, so either one fails the test instead of counting as zero.
long count(const std::string& sql) { return std::stol(query(sql).at(0).at(0)); }

// The catalogue statements as the report window sends them.
std::string categoryQuery(int user) {
    // Gives three columns per category, used by index below: 0 the category's name, 1 its report
    // constant, 2 the detail id that reportQuery takes. Only category header 2, module 'inv',
    // company 1 and active reports count; the user id is spliced in as a number.
    return "SELECT DISTINCT rd.RepDetailName ,rd.RepConstant,rd.RepDetailId  FROM reportcategoryheader rh, "
           "reportcategorydetail rd,  areports ar, aloreportrights r  WHERE rh.repCatId=rd.RepCatId  AND "
           "rd.repCatId=ar.ReportCatId  AND rd.RepDetailId=ar.ReportDetailId  AND r.reportid=ar.ReportID  AND "
           "r.modulecode='inv'  AND rh.repCatId=2  AND userid=" +
           std::to_string(user) + " AND Companyid=1 and ar.reportactive=1";
}

// The reports of one category for one user, as ID, name and constant, ordered by name. The detail
// id is spliced in as text exactly as it came back from categoryQuery's third column.
std::string reportQuery(int user, const std::string& detailId) {
    return "SELECT ar.ReportID ,ar.ReportName,ar.Reportconst  FROM reportcategoryheader rh, reportcategorydetail "
           "rd,areports ar, aloreportrights r  WHERE rh.repCatId=rd.RepCatId  AND rd.repCatId=ar.ReportCatId  AND "
           "rd.RepDetailId=ar.ReportDetailId   AND r.reportid=ar.ReportID  AND r.modulecode='inv'   AND "
           "rh.repCatId=2  AND userid= " +
           std::to_string(user) + " AND Companyid= 1 AND rd.RepDetailId = " + detailId +
           " and ar.reportactive=1 ORDER BY ar.ReportName";
}

// Walks every category the demo user sees, gathers the constants of all its reports and checks
// that no constant appears twice and that together they form exactly the expected set.
TEST(DemoCatalogue, DemoUserSeesEveryReportConstantOnceInItsCategory) {
    const Rows categories = query(categoryQuery(kDemoUserId));
    // Column 1 is the report constant of each category row, compared as a set; the message
    // explains why the archive category's constant is not expected here.
    EXPECT_EQ(column(categories, 1), (std::set<std::string>{"TRANS", "STOCK", "MOVE", "ANALYSIS", "Oth"}))
        << "the archive category holds only an inactive report";

    // A multiset, unlike a set, keeps repeats, so comparing its size with the size of its distinct
    // values below reveals any constant listed twice.
    std::multiset<std::string> constants;
    for (const auto& category : categories) {
        // category[2] is the detail id, the key reportQuery filters on.
        const Rows reports = query(reportQuery(kDemoUserId, category[2]));
        for (const auto& r : reports) constants.insert(r[2]);
        // Only the transactions category is checked in full: its name and the exact set of report
        // constants (column 2) it lists.
        if (category[1] == "TRANS") {
            EXPECT_EQ(category[0], "Transactions");
            EXPECT_EQ(column(reports, 2),
                      (std::set<std::string>{"GoodsArr", "Desptoshop", "StkWriteoff", "PurchaseReturn",
                                             "Assettransfer", "DesptoGdn", "StkVer", "Damclear", "spldesptoshop",
                                             "ItemSplit", "TotalStockVerific"}));
        }
        // The report with constant Itemstock, wherever it is listed, must carry this display name.
        for (const auto& r : reports) {
            if (r[2] == "Itemstock") {
                EXPECT_EQ(r[1], "Godown Stock Details");
            }
        }
    }
    // A key twice would stop the tree from loading.
    const std::set<std::string> unique(constants.begin(), constants.end());
    // If some constant were listed twice, the multiset would be one larger than the set of
    // distinct values, and this comparison would fail.
    EXPECT_EQ(unique.size(), constants.size());
    EXPECT_EQ(unique, (std::set<std::string>{
                          "ItmMove", "GodDiff", "GbincardAudit", "ItemFlowAnal", "Itemstock", "Itemmove",
                          "serialitemstock", "serialitemissuestock", "Items", "ShipStockVar", "Stockclearanal",
                          "Stockout", "Stkveranal", "StkWroffanal", "GoodsArr", "Desptoshop", "StkWriteoff",
                          "PurchaseReturn", "Assettransfer", "DesptoGdn", "StkVer", "Damclear", "spldesptoshop",
                          "ItemSplit", "Godownlocwise", "GodownExpWise", "TotalStockVerific", "UserInv", "AINVAR",
                          "ItemRec", "ITEMEXPIRY", "ITEMDTS", "StockCheck", "StockAgeing"}));
}

// The same category statement for a user with no rights must give no row at all, so nothing could
// be listed for that user.
TEST(DemoCatalogue, UserWithoutRightsSeesNoCategory) {
    EXPECT_TRUE(query(categoryQuery(kDemoUserWithoutRightsId)).empty());
}

TEST(DemoData, AwkwardNamesAreThere) {
    // DISTINCT 1, brand puts a constant in column 0, so the brand is column 1; the godown id goes
    // between the two halves, and the tail leaves out null and empty brands.
    const std::string brandList =
        "SELECT DISTINCT 1, brand FROM aItem i, aGodownItemCategory gc WHERE i.ItemCategoryId = gc.CategoryId"
        " AND gc.GodownId = ";
    const std::string brandTail = " AND i.Brand IS NOT NULL AND i.Brand <> '' ORDER BY Brand";
    // Godown 1 must list brands with an apostrophe and with a non-ASCII letter, the names that
    // break naive quoting or encoding.
    const auto brands = column(query(brandList + "1" + brandTail), 1);
    EXPECT_TRUE(brands.count("O'Neil"));
    EXPECT_TRUE(brands.count("Müller"));
    // Godown 5 has no item category, so the join yields no row and the brand list must be empty.
    EXPECT_TRUE(query(brandList + "5" + brandTail).empty()) << "godown 5 stocks no category";

    // The user with an apostrophe in the full name; [0][0] takes the single expected row and
    // field.
    EXPECT_EQ(query("select fullname from lousers where userid=" + std::to_string(kDemoApostropheUserId))[0][0],
              "Anita D'Souza");
    // The audit user list leaves out the user without a name.
    const auto named = column(query("select userid, fullName from lousers where godownid= 1 and not fullname  is null"), 1);
    // Column 1 of the named-user list must hold the apostrophe name, while no row reads as empty,
    // since users with a null full name are filtered out.
    EXPECT_TRUE(named.count("Anita D'Souza"));
    EXPECT_FALSE(named.count(""));
    // Exactly one user of godown 1 has a null full name, so the filter above really has a row to
    // leave out.
    EXPECT_EQ(count("select count(*) from lousers where godownid=1 and fullname is null"), 1);
}

TEST(DemoData, DefaultFetchSettingsDifferByGodown) {
    // Three distinct cases of the setting: godown 1 has no settings row, godown 2 has a value, and
    // godown 4 has a row whose value is null and reads back as the empty string.
    EXPECT_TRUE(query("select defaultfetch from loisettings where godownID=1").empty());
    EXPECT_EQ(query("select defaultfetch from loisettings where godownID=2")[0][0], "ItemCode");
    EXPECT_EQ(query("select defaultfetch from loisettings where godownID=4")[0][0], "") << "a null value";
}

// One statement to run: what names it in the failure trace, sql is the text sent as it stands.
struct Statement {
    const char* what;
    std::string sql;
};

// Statements of the windows, in the suite's dialect, for the demo godown and
// March 2026. Each must run and find rows.
std::vector<Statement> windowStatements() {
    // The month's bounds, quoted and in the year/month-name/day form these window statements use,
    // spliced into the date filters below.
    const std::string from = "'2026/Mar/01'";
    const std::string to = "'2026/Mar/31'";
    // The select list the item-fetch statements share; each fetch below appends its own tables and
    // conditions.
    const std::string fetchHead =
        "select distinct(a.itemid),a.itemcode,vwi.itemdescription,a.brand,a.modelno,isnull(a.part_code,'')part_code";
    // Each entry is one statement a window or a report would send, against company 1, godown 1 and
    // the other demo ids of 1; expectRows requires every one to find at least one row.
    return {
        {"GoodsArr list",
         "select ahArrivalID ArrivalID,ahArrivalNo [Arrival No],ahArrivalDate [Arrival Date],  case ahArrivalType "
         "when 'H' then 'HQ' when 'G' then (Select godownname from aGodown where godownid=arr.ahGodownID) when 'S' "
         "then (select shopname from aShops where shopid=arr.ahShopID) end [From],ahRemarks Remarks ,case  "
         "ahCancelled when 1 then 'Yes' when 0 then 'No' end Cancelled from  LOiArrivalHeader  arr where  "
         "aharrivaldate between " + from + " and " + to + "and arr.ahLocalGodownID=1 and ahCancelled=0 order by "
         "aharrivalid"},
        {"Desptoshop list",
         "select dhDespatchid DespatchID,dhDespatchno [Despatch No],dhDespatchdate [Despatch Date]  ,dhRemarks "
         "Remarks,case dhcancelled when 1 then 'Yes' when 0 then 'No' end  Cancelled from  MEiDespatchToShopheader  "
         "mh left outer join ahqissuenoteheader ai on  mh.dhIssueNoteID=ai.inhissuenoteid and "
         "mh.dhGodownID=ai.INHGodownID  where  dhDespatchdate between " + from + " and " + to +
         " and dhGodownID=1 and dhcancelled=0 order by dhDespatchid"},
        {"StkWriteoff list",
         "select whid WriteOffID,whno [WriteOff No],whdate [WriteOff Date],whusername [User Name],case whcancelled  "
         "when 1 then 'Yes' when 0 then 'No' end Cancelled from  LoiwriteoffHeader  where whdate between " + from +
         " and " + to + " and whtype='W' and whGodownID=1 and whcancelled=0 order by whid"},
        {"PurchaseReturn list",
         "select whid WriteOffID,whno [Return No],whdate [Return Date],whusername [User Name],case whcancelled  when "
         "1 then 'Yes' when 0 then 'No' end Cancelled from  LoiwriteoffHeader  where whdate between " + from +
         " and " + to + " and whtype='R' and whGodownID=1 and whcancelled=0 order by whid"},
        {"Assettransfer list",
         "select whid WriteOffID,whno [Transfer No],whdate [Transfer Date],whusername [User Name],case whcancelled  "
         "when 1 then 'Yes' when 0 then 'No' end Cancelled from  LoiwriteoffHeader  where whdate between " + from +
         " and " + to + " and whtype='A' and whGodownID=1 and whcancelled=0 order by whid"},
        {"DesptoGdn list",
         "select gthDespatchid DespatchID,gthDespatchno [Despatch No],gthDespatchdate [Despatch Date]  ,gthRemarks "
         "Remarks,   case gthcancelled when 1 then 'Yes' when 0 then 'No' end Cancelled from MEiGodownTransferheader "
         "  where gthFromGodownID=1 and gthDespatchDate  between " + from + " and " + to + " and gthcancelled=0 "},
        {"StkVer list",
         "select svhid VerificationID,svhno [Verification No],svhdate [Verification Date]  ,svhVerificationby "
         "[Verified By],  case svhcancelled when 1 then 'Yes' when 0 then 'No' end Cancelled from "
         "loiStockVerificationHeader where svhDate between " + from + " and " + to +
         " and svhgodownid=1 and svhcancelled=0"},
        {"Damclear list",
         "select dchclearingid ClearingID,dchclearingno [Clearing No],dchclearingdate [Clearing Date]  "
         ",dchclearingdoneby [Clearing Done By]  ,case dchcancelled when 1 then 'Yes' when 0 then 'No' end Cancelled "
         "from LOiDamageClearingHeader  where dchclearingdate between " + from + " and " + to +
         " and dchGodownid=1 and dchcancelled=0"},
        {"spldesptoshop list",
         "select dhDespatchid DespatchID,dhDespatchno [Despatch No],dhDespatchdate [Despatch Date]  ,dhRemarks "
         "Remarks  ,case dhcancelled when 1 then 'Yes' when 0 then 'No' end Cancelled  from "
         "MEiSpecialDespatchToShopheader where  dhDespatchdate between " + from + " and " + to +
         " and dhGodownID=1 and dhcancelled=0 order by dhDespatchid"},
        {"ItemSplit list",
         "select ishid SplitID, ishno [Split No], ishdate [Split Date], ishremarks Remarks, case ishcancelled  when 1 "
         "then 'Yes' when 0 then 'No' end   Cancelled  from  LoiItemSplitHeader   where  ishdate between  " + from +
         " and " + to + " and ishGodownID=1 and ishcancelled=0 order by ishid"},
        {"TotalStockVerific list",
         "select distinct svhid VerificationID,svhno [Verification No], svhdate [Verification Date]  "
         ",svhVerificationby [Verified By],  case svhcancelled when 1 then 'Yes' when 0 then 'No' end Cancelled from "
         "vwGodownTotalStockVerification where svhDate between " + from + " and " + to +
         " and svhGodownId=1 and svhcancelled=0 "},
        {"company currency",
         "SELECT cm.Symbol CurrencySymbol  FROM aCompanyMaster c, aCurrencyMaster cm  WHERE c.CurrencyId = "
         "cm.CurrencyId AND c.CompanyId = 1 AND cm.CompanyId = 1"},
        {"department currency",
         "SELECT cm.Symbol CurrencySymbol  FROM aDepartmentMaster d, aCurrencyMaster cm  WHERE d.DepCurrencyId = "
         "cm.CurrencyId AND d.CompanyId = cm.CompanyId AND DepartmentId = 1 AND d.CompanyId = 1"},
        {"vendor currency",
         "SELECT cm.Symbol CurrencySymbol FROM aVendorMaster v, aCurrencyMaster cm WHERE v.CurrencyId = cm.CurrencyId "
         "AND v.CompanyId = cm.CompanyId AND v.CompanyId = 1 AND v.VendorId = 1"},
        {"account currency",
         "SELECT cm.Symbol CurrencySymbol FROM aAccountMaster a, aCurrencyMaster cm  WHERE a.CurrencyId = "
         "cm.CurrencyId AND a.CompanyId = cm.CompanyId AND a.CompanyId = 1 AND a.accountId = 1"},
        {"customer currency",
         "SELECT cm.Symbol CurrencySymbol FROM aCustomerMaster c, aCurrencyMaster cm  WHERE c.CurrencyId = "
         "cm.CurrencyId AND c.CompanyId = cm.CompanyId AND c.CompanyId = 1 AND c.CustomerId = 1"},
        {"inventory currency",
         "SELECT cm.Symbol CurrencySymbol FROM aAccountMaster a, aPackageSettings b,  aCurrencyMaster cm  WHERE "
         "AccountId = InventoryId  AND a.CompanyId = b.CompanyId  AND a.CurrencyId = cm.CurrencyId AND a.CompanyId = "
         "cm.CompanyId AND a.CompanyId = 1"},
        {"rate Z", "select CurrencyID curID from acompanyMaster where companyID=1"},
        {"rate D", "select depcurrencyid curID from adepartmentMaster where DepartmentID=1 and CompanyID=1"},
        {"rate V", "select CurrencyID curID from avendorMaster where companyid=1 and vendorID=1"},
        {"rate A", "select currencyid CurID from aaccountmaster b  Where accountid=1 and  b.CompanyId =1"},
        {"rate I",
         "select b.currencyid CurID from apackagesettings a, aaccountmaster b  Where b.accountid=a.inventoryid and "
         "a.companyid = b.companyid and  b.CompanyId =1"},
        {"selling rate", "Select sellingrate  from ExchangeRateDetail where CurrencyId = 1 and Companyid =1"},
        {"alias flag", "select Alias from aPAckageSettings"},
        {"alias text", "select Alias from aAlias where Aliasid=2"},
        {"distributors", "select did, dname from adistributormaster"},
        {"bin categories",
         "select  itemcategoryid, ic.categorynamedescription from agodownitemcategory gc, aitemcategory ic where  "
         "gc.categoryid = ic.itemcategoryid and gc.godownid = 1"},
        {"godown name", "select godownname from agodown where  godownid = 1"},
        {"user name", "select UserName from loUsers where userid = 1"},
        {"error routine user", "select username from lousers where userid=1 and godownid= 1"},
        {"godown currency",
         "select Symbol from  agodown a, adepartmentmaster b, acurrencymaster c where a.DepartmentId = b.DepartmentId "
         "  and b.depcurrencyid = c.currencyid and a.godownid = 1"},
        {"department name",
         "select departmentname from adepartmentmaster a,agodown b where a.departmentid=b.departmentid and "
         "b.godownid= 1"},
        {"despatch department",
         "select Departmentname from agodown a,adepartmentmaster b where godownid=1 and  a.departmentid=b.departmentid"},
        {"godowns of company", "select GodownID, GodownName from agodown where CompanyID=1"},
        {"godown locations", "select lLocationID, lLocationName from LOiLocation where lCompanyID=1 and  lGodownID = 1"},
        {"shop locations", "select lLocationID, lLocationName from LOsLocation where lCompanyID=1 and  lshopID = 1"},
        {"interfaces",
         "select InterfaceId, InterfaceName from aInterface where ModuleCode IN ('inv', 'invadm') AND PrefixNeeded = 1"},
        {"fetch StkWroffanal",
         "select distinct a.itemid, a.itemcode, vwi.itemdescription, a.brand,a.modelno, isnull(a.part_code,'') "
         "part_code  from vwitemdescription vwi, aitem a, agodowndetail m where a.itemid = vwi.itemid and a.active = "
         "1 and a.itemid = m.itemid and a.active = 1 and  a.brand like '%O''Neil%'"},
        {"fetch SSV",
         fetchHead + " from vwitemdescription vwi,aitem a,agodowndetail m where a.itemid=vwi.itemid and a.active=1 "
                     "and a.itemid=m.itemid  and  a.active=1 and a.Part_code like '%P%'"},
        {"fetch Godownlocwise",
         fetchHead + "  from aitem a, moigodownstock m,aitemcategory i,vwitemdescription vwi  where "
                     "a.itemid=vwi.itemid and a.itemid=m.gsitemid and a.itemcategoryid=i.itemcategoryid and "
                     "m.gsgodownid=1 and a.active=1 and a.itemcategoryid =2 and a.brand like '%Müller%'"},
        {"fetch GbincardAudit",
         fetchHead + "  from aitem a, vwGdnBinCard m,aitemcategory i,vwitemdescription vwi  where a.itemid=vwi.itemid "
                     "and a.itemid=m.itemid and a.itemcategoryid=i.itemcategoryid and m.godownid=1 and a.active=1 "
                     "and GDate >= '20260301' and GDate <= '20260331' and vwi.itemdescription like '%a%'"},
    };
}

// Runs each statement and expects a non-empty result. The trace names the statement in any
// failure, and an exception becomes a failure carrying the SQL, so one broken statement is
// reported and the loop goes on with the rest.
void expectRows(const std::vector<Statement>& statements) {
    for (const auto& s : statements) {
        SCOPED_TRACE(s.what);
        try {
            // EXPECT rather than ASSERT, so an empty result is recorded and the next statement
            // still runs.
            EXPECT_FALSE(query(s.sql).empty());
        } catch (const std::exception& e) {
            // Printing the full SQL after the database's message shows which text failed to run.
            ADD_FAILURE() << e.what() << "\n" << s.sql;
        }
    }
}

// Every window statement must both run and find data; a statement that runs but finds nothing
// fails as well.
TEST(DemoStatements, WindowStatementsRunAndFindRows) { expectRows(windowStatements()); }

// The tables and fields the report formulas name, with the demo godown's
// rows: the report definitions read these.
TEST(DemoStatements, FormulaTablesHaveTheirFieldsAndRows) {
    // The fields these statements name are the ones the report formulas read; a missing field
    // makes the statement throw, a missing row makes it empty, and both are failures.
    const std::vector<Statement> tables = {
        {"bin card", "select GDate, itemid, godownid from vwGdnBinCard where godownid=1"},
        {"goods request", "select dhDespatchDate, dhGodownID from vwGoodReqDespArrDtls where dhGodownID=1"},
        {"stock", "select stock, badstock, openingstock, openingbadstock from vwgodownstockitemwithnegative "
                  "where godownid=1 and stock<0"},
        {"godown stock", "select gsShipmentID, gsGodownID from MOiGodownStock where gsGodownID=1 and gsShipmentID=1"},
        {"item", "select itemid, brand, ItemCategoryID, active from aitem where active=1"},
        {"category", "select ItemCategoryID from aItemCategory"},
        {"serial in stock", "select godownid, ItemCategoryID from vwserialnogodownitemstock where godownid=1"},
        {"serial issued", "select godownid, ItemCategoryID from vwserialnoitemsissuedgodownstock where godownid=1"},
        {"godown items", "select GodownID, ItemID from agodownDetail where GodownID=1"},
        {"stock out", "select godownid from vwstockout where godownid=1"},
        {"arrival variation", "select ahlocalgodownid, ahArrivalDate from vwDespatchArrivalDiff"},
        {"damage clearing", "select dchGodownid, dchClearingDate from LOiDamageClearingHeader h, "
                            "LOiDamageClearingDetail d where d.dcdClearingID = h.dchClearingID and dchGodownid=1"},
        {"verification", "select svhGodownid, svhDate, svhCancelled from loiStockVerificationHeader h, "
                         "loiStockVerificationDetail d where d.svdSvhID = h.svhID and svhGodownid=1"},
        {"write-off", "select whGodownID, whDate, whType, wdItemID from LOiWriteOffHeader h, LOiWriteOffDetail d "
                      "where d.wdWhID = h.whID and whGodownID=1 and whType='W'"},
        {"user audit", "select ghLoggedDateTime, ghExitedDateTime, ghUserFullName, ghInterfaceId, ghGodownId "
                       "from loiUserAuditHeader where ghGodownId=1"},
        {"expiry", "select godownid, itemCategoryID, expiryDate from vwExpiryItemDetails where godownid=1"},
        {"recovery", "select srDate, srGodownID from loiStockRecovery where srGodownID=1"},
        {"user rights", "select ModuleCode, userid, interfaceid from vwLocalUserRightsRptDtls where userid=1"},
        {"despatch to shop", "select dhdespatchdate, dhgodownid from vwdespatchtoshop where dhgodownid=1"},
        {"arrival summary", "select ahLocalGodownID, ahArrivalDate, ahCancelled from LOiArrivalHeader where ahCancelled=1"},
        {"despatch summary", "select dhGodownID, dhDespatchDate, dhCancelled from MEiDespatchToShopheader"},
        {"split summary", "select ishgodownid, ishdate, ishcancelled from LoiItemSplitHeader"},
        {"total verification", "select svhGodownid, svhDate, svhCancelled from vwGodownTotalStockVerification"},
        {"special despatch", "select dhgodownid, dhdespatchdate, dhCancelled from MEiSpecialDespatchToShopheader"},
        {"transfer", "select gthFromGodownID, gthDespatchDate, gthCancelled from MEiGodownTransferheader"},
        {"asset issue", "select whtype from LoiwriteoffHeader where whtype='I'"},
    };
    // Same check as the window statements: each table must exist, have the named fields and hold a
    // matching row.
    expectRows(tables);
}

// Checks the demo's stock both ways against the ledger, then that each awkward case a report must
// show exists at least once.
TEST(DemoData, StockAgreesWithTheMovementsAndHasEveryCase) {
    // Every stock row is the sum of the valid ledger lines of its godown,
    // item, shipment and location, and the other way round.
    EXPECT_EQ(count("select count(*) from (select slGodownID g, slItemID i, slShipmentID s, slLocationID l, "
                    "sum(slQty) q, sum(slBadQty) b from loiStockLedger where slCancelled=0 group by 1,2,3,4) x "
                    "left join MOiGodownStock m on m.gsGodownID=g and m.gsItemID=i and m.gsShipmentID=s and "
                    "m.gsLocationID=l where (q<>0 or b<>0) and (m.gsStock is null or m.gsStock<>q or m.gsBadStock<>b)"),
              0);
    // The reverse: a stock row with no uncancelled ledger line at all behind it counts as an
    // error, so stock cannot appear from nowhere.
    EXPECT_EQ(count("select count(*) from MOiGodownStock where not exists (select 1 from loiStockLedger where "
                    "slCancelled=0 and slGodownID=gsGodownID and slItemID=gsItemID and slShipmentID=gsShipmentID and "
                    "slLocationID=gsLocationID)"),
              0);

    // Each of these counts must be above zero, so the demo holds every case the reports treat
    // specially: negative and zero stock, expiry in the coming quarter, old movements, cancelled
    // documents and the process date itself.
    const std::vector<Statement> present = {
        {"negative stock", "select count(*) from vwgodownstockitemwithnegative where godownid=1 and stock<0"},
        {"out of stock", "select count(*) from vwstockout where godownid=1 and stock=0"},
        {"opening stock", "select count(*) from vwgodownstockitemwithnegative where godownid=1 and openingstock>0"},
        {"expiring soon", "select count(*) from vwExpiryItemDetails where godownid=1 and "
                          "expiryDate between '2026-04-01' and '2026-06-30'"},
        {"movements of the last month", "select count(*) from vwGdnBinCard where godownid=1 and GDate >= '2026-03-01'"},
        {"movements two years back", "select count(*) from vwGdnBinCard where GDate < '2024-04-01' and TransType<>'OPN'"},
        {"cancelled arrivals", "select count(*) from LOiArrivalHeader where ahLocalGodownID=1 and ahCancelled=1"},
        {"cancelled write-offs", "select count(*) from LoiwriteoffHeader where whGodownID=1 and whCancelled=1 and whType='A'"},
        {"lines of cancelled documents", "select count(*) from loiStockLedger where slCancelled=1"},
        {"arrival on the process date", "select count(*) from LOiArrivalHeader where ahLocalGodownID=1 and "
                                        "ahArrivalDate='2026-03-31' and ahCancelled=0"},
        {"audit sessions in March", "select count(*) from loiUserAuditHeader where ghLoggedDateTime >= '2026-03-01'"},
    };
    // The label is printed with the failure, since the SQL alone does not say which case is
    // missing.
    for (const auto& s : present) EXPECT_GT(count(s.sql), 0) << s.what;
}

// The stock view groups by every column it shows, so that a category filter
// on it reaches the items before they are grouped. Its rows are still those
// of the stock summed by godown and item alone.
TEST(DemoData, StockViewGivesTheStockSummedByGodownAndItem) {
    // Recomputes the view's rows from the base tables: one row per item listed for a godown, stock
    // summed over shipments and locations, missing stock counted as 0, opening stock taken from
    // shipment 1, and value as stock times cost price.
    const std::string byItem =
        "select gd.GodownID g, gd.ItemID i, i.ItemCategoryID k, c.CategoryName n, "
        "round(cast(coalesce(s.q, 0) as numeric), 4) q, round(cast(coalesce(s.b, 0) as numeric), 4) b, "
        "round(cast(coalesce(s.o, 0) as numeric), 4) o, round(cast(coalesce(s.v, 0) as numeric), 4) v "
        "from agodownDetail gd join aItem i on i.ItemID = gd.ItemID "
        "join aItemCategory c on c.ItemCategoryID = i.ItemCategoryID "
        "left join (select gsGodownID, gsItemID, sum(gsStock) q, sum(gsBadStock) b, "
        "sum(case when gsShipmentID = 1 then gsStock end) o, sum(gsStock * gsCostPrice) v "
        "from MOiGodownStock group by gsGodownID, gsItemID) s on s.gsGodownID = gd.GodownID and s.gsItemID = gd.ItemID";
    // The view read with the same aliases and rounding as the recomputation, so the two row sets
    // can be compared directly.
    const std::string view =
        "select godownid g, itemid i, itemcategoryid k, categoryname n, round(cast(stock as numeric), 4) q, "
        "round(cast(badstock as numeric), 4) b, round(cast(openingstock as numeric), 4) o, "
        "round(cast(stockvalue as numeric), 4) v from vwgodownstockitemwithnegative";
    // except in both directions: no recomputed row is missing from the view and no view row is
    // missing from the recomputation, so the two hold the same distinct rows.
    EXPECT_EQ(count("select count(*) from (" + byItem + " except " + view + ") x"), 0);
    EXPECT_EQ(count("select count(*) from (" + view + " except " + byItem + ") x"), 0);
    // except ignores duplicates, so the row counts are compared as well: one view row per listed
    // godown item, none repeated.
    EXPECT_EQ(count("select count(*) from vwgodownstockitemwithnegative"), count("select count(*) from agodownDetail"));
}

// What a real site never has: a listed document without lines, a negative
// stock with a positive value, a currency in use without a rate.
TEST(DemoData, HasNothingARealSiteWouldNotHave) {
    // Each of these counts must be zero: headers without detail lines, a negative stock that is
    // not valued below zero, and a department currency with no exchange rate.
    const std::vector<Statement> none = {
        {"arrivals without lines", "select count(*) from LOiArrivalHeader h where not exists "
                                   "(select 1 from LOiArrivalDetail d where d.adArrivalID = h.ahArrivalID)"},
        {"despatches without lines", "select count(*) from MEiDespatchToShopheader h where not exists "
                                     "(select 1 from MEiDespatchToShopDetail d where d.ddDespatchID = h.dhDespatchID)"},
        {"special despatches without lines",
         "select count(*) from MEiSpecialDespatchToShopheader h where not exists "
         "(select 1 from MEiSpecialDespatchToShopDetail d where d.sddDespatchID = h.dhDespatchID)"},
        {"write-offs without lines", "select count(*) from LoiwriteoffHeader h where not exists "
                                     "(select 1 from LOiWriteOffDetail d where d.wdWhID = h.whID)"},
        {"transfers without lines", "select count(*) from MEiGodownTransferheader h where not exists "
                                    "(select 1 from MEiGodownTransferDetail d where d.gtdDespatchID = h.gthDespatchID)"},
        {"verifications without lines", "select count(*) from loiStockVerificationHeader h where not exists "
                                        "(select 1 from loiStockVerificationDetail d where d.svdSvhID = h.svhID)"},
        {"damage clearings without lines",
         "select count(*) from LOiDamageClearingHeader h where not exists "
         "(select 1 from LOiDamageClearingDetail d where d.dcdClearingID = h.dchClearingID)"},
        {"item splits without lines", "select count(*) from LoiItemSplitHeader h where not exists "
                                      "(select 1 from LoiItemSplitDetail d where d.isdSplitID = h.ishID)"},
        {"negative stock valued above zero", "select count(*) from vwgodownstockitemwithnegative "
                                             "where stock < 0 and stockvalue >= 0"},
        {"currencies of departments without a rate",
         "select count(*) from aDepartmentMaster d where not exists (select 1 from ExchangeRateDetail r "
         "where r.CurrencyId = d.DepCurrencyId and r.CompanyId = d.CompanyId)"},
    };
    // The label names the kind of bad row found, since the count alone does not.
    for (const auto& s : none) EXPECT_EQ(count(s.sql), 0) << s.what;

    // Prices are in the godown's currency: converted at its rate, a
    // godown's opening stock is worth what the others' is, not 80 times it.
    const double central = std::stod(query("select sum(gsStock * gsCostPrice) / count(distinct gsItemID) from "
                                          "MOiGodownStock where gsGodownID = 1 and gsShipmentID = 1").at(0).at(0));
    // The central figure above is godown 1's opening value per distinct item. For godowns 3 and 4
    // the same figure is multiplied by the selling rate of the department's currency and must lie
    // within a factor of five of it; with a central figure of 1000, the converted one must fall
    // between 200 and 5000.
    for (int godown : {3, 4}) {
        const double converted = std::stod(query(
            "select sum(s.gsStock * s.gsCostPrice) * r.SellingRate / count(distinct s.gsItemID) from MOiGodownStock s "
            "join aGodown g on g.GodownID = s.gsGodownID join aDepartmentMaster d on d.DepartmentId = g.DepartmentId "
            "join ExchangeRateDetail r on r.CurrencyId = d.DepCurrencyId where s.gsShipmentID = 1 and s.gsGodownID = " +
            std::to_string(godown)).at(0).at(0));
        // Strict bounds on both sides; the godown id is printed with a failure so the wrong godown
        // is named.
        EXPECT_GT(converted, central / 5) << godown;
        EXPECT_LT(converted, central * 5) << godown;
    }
}

}  // namespace
}  // namespace quarnel::demo
