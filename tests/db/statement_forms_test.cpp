// Every statement form the component sends, composed as the windows compose
// them for the demo run context, runs on the demo database after translation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/error.h"
#include "db/connection.h"
#include "demo/demo_context.h"
#include "support/backend_rows.h"
#include "support/demo_db.h"

using namespace quarnel;

namespace {

// The demo company, user and godown ids as decimal text, spliced straight into the SQL so each
// statement reads as the windows build it.
const std::string co = std::to_string(demo::kDemoCompanyId);
const std::string user = std::to_string(demo::kDemoUserId);
const std::string gd = std::to_string(demo::kDemoGodownId);

// What the suite's DataGateway sends for strtablename, a field and a criterion.
std::string gateway(const std::string& field, const std::string& table, const std::string& criterion = "",
                    bool tableHasWhere = false) {
    // Builds the statement as "SELECT field FROM table", then adds the criterion after " WHERE ",
    // or after " AND " when tableHasWhere says the table text already carries its own where
    // clause. For example, gateway("Alias", "aAlias", "Aliasid=1") gives "SELECT Alias FROM aAlias
    // WHERE Aliasid=1". With an empty criterion nothing is added, whatever tableHasWhere says.
    std::string sql = "SELECT " + field + " FROM " + table;
    if (!criterion.empty()) sql += (tableHasWhere ? " AND " : " WHERE ") + criterion;
    return sql;
}

// One statement under test. The name labels failures and picks the forms the tests check by name.
// The sql is passed to the connection exactly as written here.
struct Form {
    std::string name;
    std::string sql;
};

// Fixed statements that take no date range or user text. Each call builds a fresh vector, so
// callers that search it by name rebuild it every time.
std::vector<Form> lookupForms() {
    // Spacing, letter case and bracketed names are kept as the windows send them, so translation
    // sees exactly this text.
    return {
        // Error routine.
        {"user name of the error routine", gateway("username", "lousers where userid=" + user + " and godownid= " + gd, "", true)},
        // Currency symbols, kinds 1 to 6.
        {"currency 1", "SELECT cm.Symbol CurrencySymbol  FROM aCompanyMaster c, aCurrencyMaster cm  WHERE c.CurrencyId = cm.CurrencyId AND c.CompanyId = " + co + " AND cm.CompanyId = " + co},
        {"currency 2", "SELECT cm.Symbol CurrencySymbol  FROM aDepartmentMaster d, aCurrencyMaster cm  WHERE d.DepCurrencyId = cm.CurrencyId AND d.CompanyId = cm.CompanyId AND DepartmentId = 1 AND d.CompanyId = " + co},
        {"currency 3", "SELECT cm.Symbol CurrencySymbol FROM aVendorMaster v, aCurrencyMaster cm WHERE v.CurrencyId = cm.CurrencyId AND v.CompanyId = cm.CompanyId AND v.CompanyId = " + co + " AND v.VendorId = 1"},
        {"currency 4", "SELECT cm.Symbol CurrencySymbol FROM aAccountMaster a, aCurrencyMaster cm  WHERE a.CurrencyId = cm.CurrencyId AND a.CompanyId = cm.CompanyId AND a.CompanyId = " + co + " AND a.accountId = 1"},
        {"currency 5", "SELECT cm.Symbol CurrencySymbol FROM aCustomerMaster c, aCurrencyMaster cm  WHERE c.CurrencyId = cm.CurrencyId AND c.CompanyId = cm.CompanyId AND c.CompanyId = " + co + " AND c.CustomerId = 1"},
        {"currency 6", "SELECT cm.Symbol CurrencySymbol FROM aAccountMaster a, aPackageSettings b,  aCurrencyMaster cm  WHERE AccountId = InventoryId  AND a.CompanyId = b.CompanyId  AND a.CurrencyId = cm.CurrencyId AND a.CompanyId = cm.CompanyId AND a.CompanyId = " + co},
        // Exchange rate, step 1 for each letter, then step 2.
        {"rate Z", "select CurrencyID curID from acompanyMaster where companyID=" + co},
        {"rate D", "select depcurrencyid curID from adepartmentMaster where DepartmentID=1 and CompanyID=" + co},
        {"rate V", "select CurrencyID curID from avendorMaster where companyid=" + co + " and vendorID=1"},
        {"rate A", "select currencyid CurID from aaccountmaster b  Where accountid=1 and  b.CompanyId =" + co},
        {"rate I", "select b.currencyid CurID from apackagesettings a, aaccountmaster b  Where b.accountid=a.inventoryid and a.companyid = b.companyid and  b.CompanyId =" + co},
        {"selling rate", "Select sellingrate  from ExchangeRateDetail where CurrencyId = 1 and Companyid =" + co},
        {"brand list", gateway("DISTINCT 1, brand", "aItem i, aGodownItemCategory gc", "i.ItemCategoryId = gc.CategoryId AND gc.GodownId = " + gd + " AND i.Brand IS NOT NULL AND i.Brand <> '' ORDER BY Brand")},
        // Window load.
        {"alias flag", gateway("Alias", "aPAckageSettings")},
        {"alias text", gateway("Alias", "aAlias", "Aliasid=1")},
        {"distributors", gateway("did, dname", "adistributormaster")},
        {"bin categories", gateway(" itemcategoryid, ic.categorynamedescription", "agodownitemcategory gc, aitemcategory ic", " gc.categoryid = ic.itemcategoryid and gc.godownid = " + gd)},
        {"godown name", gateway("godownname", "agodown", " godownid = " + gd)},
        {"user name", gateway("UserName", "loUsers where userid = " + user, "", true)},
        {"window currency symbol", gateway("Symbol", " agodown a, adepartmentmaster b, acurrencymaster c where a.DepartmentId = b.DepartmentId  and b.depcurrencyid = c.currencyid and a.godownid = " + gd, "", true)},
        {"report categories", "SELECT DISTINCT rd.RepDetailName ,rd.RepConstant,rd.RepDetailId  FROM reportcategoryheader rh, reportcategorydetail rd,  areports ar, aloreportrights r  WHERE rh.repCatId=rd.RepCatId  AND rd.repCatId=ar.ReportCatId  AND rd.RepDetailId=ar.ReportDetailId  AND r.reportid=ar.ReportID  AND r.modulecode='inv'  AND rh.repCatId=2  AND userid=" + user + " AND Companyid=" + co + " and ar.reportactive=1"},
        {"reports of a category", "SELECT ar.ReportID ,ar.ReportName,ar.Reportconst  FROM reportcategoryheader rh, reportcategorydetail rd,areports ar, aloreportrights r  WHERE rh.repCatId=rd.RepCatId  AND rd.repCatId=ar.ReportCatId  AND rd.RepDetailId=ar.ReportDetailId   AND r.reportid=ar.ReportID  AND r.modulecode='inv'   AND rh.repCatId=2  AND userid= " + user + " AND Companyid= " + co + " AND rd.RepDetailId = 1 and ar.reportactive=1 ORDER BY ar.ReportName"},
        // Criteria panel and control events.
        {"godown preset fill", gateway("GodownID, GodownName", "agodown", "CompanyID=" + co)},
        {"godown preset name", gateway("GodownName", "agodown", "godownID = " + gd)},
        {"interfaces", gateway("InterfaceId, InterfaceName", "aInterface", "ModuleCode IN ('inv', 'invadm') AND PrefixNeeded = 1")},
        {"user godown", gateway("GodownId, GodownName", "aGodown", "godownid=" + gd)},
        {"users", gateway("userid, fullName", "lousers", "godownid= " + gd + " and not fullname  is null")},
        {"godown locations", gateway("lLocationID, lLocationName", "LOiLocation", "lCompanyID=" + co + " and  lGodownID = " + gd)},
        {"shop locations", gateway("lLocationID, lLocationName", "LOsLocation", "lCompanyID=" + co + " and  lshopID = 1")},
        // Report requests and summaries.
        {"department name", gateway("departmentname", "adepartmentmaster a,agodown b where a.departmentid=b.departmentid and b.godownid= " + gd, "", true)},
        {"department id", gateway("a.departmentid", "adepartmentmaster a,agodown b where a.departmentid=b.departmentid and b.godownid= " + gd, "", true)},
        {"godown department", gateway("departmentid", "aGodown", "Godownid =" + gd + " and CompanyId =" + co)},
        {"document user name", gateway("username", "loUsers", "userid=" + user)},
        {"despatch godown name", gateway("godownname", "agodown", " godownid=" + gd)},
        {"despatch department", gateway("Departmentname", "agodown a,adepartmentmaster b where godownid=" + gd + " and  a.departmentid=b.departmentid", "", true)},
        {"verification godown name", gateway("godownname", "aGodown", " GodownId=" + gd)},
        // Item lookup.
        {"default fetch", gateway("defaultfetch", "loisettings", "godownID=" + gd)},
    };
}

// Statements for the transaction-list windows. The two dates are quoted exactly as the caller
// writes them, such as "2024/Apr/01", and translation must turn them into dates that compare with
// the stored values.
std::vector<Form> listForms(const std::string& from, const std::string& to) {
    // For example, from "2024/Apr/01" and to "2026/Mar/31" give "'2024/Apr/01' and '2026/Mar/31'",
    // which each list puts after its between.
    const std::string range = "'" + from + "' and '" + to + "'";
    // Shared ending for the three LoiwriteoffHeader lists. They differ only in their captions and
    // in the whtype each appends: W, R or A.
    const std::string writeoff = "case whcancelled  when 1 then 'Yes' when 0 then 'No' end Cancelled from  LoiwriteoffHeader  where whdate between " + range;
    return {
        {"GoodsArr", "select ahArrivalID ArrivalID,ahArrivalNo [Arrival No],ahArrivalDate [Arrival Date],  case ahArrivalType when 'H' then 'HQ' when 'G' then (Select godownname from aGodown where godownid=arr.ahGodownID) when 'S' then (select shopname from aShops where shopid=arr.ahShopID) end [From],ahRemarks Remarks ,case  ahCancelled when 1 then 'Yes' when 0 then 'No' end Cancelled from  LOiArrivalHeader  arr where  aharrivaldate between " + range + "and arr.ahLocalGodownID=" + gd + " and ahCancelled=0 order by aharrivalid"},
        {"Desptoshop", "select dhDespatchid DespatchID,dhDespatchno [Despatch No],dhDespatchdate [Despatch Date]  ,dhRemarks Remarks,case dhcancelled when 1 then 'Yes' when 0 then 'No' end  Cancelled from  MEiDespatchToShopheader  mh left outer join ahqissuenoteheader ai on  mh.dhIssueNoteID=ai.inhissuenoteid and mh.dhGodownID=ai.INHGodownID  where  dhDespatchdate between " + range + " and dhGodownID=" + gd + " and dhcancelled=0 order by dhDespatchid"},
        {"StkWriteoff", "select whid WriteOffID,whno [WriteOff No],whdate [WriteOff Date],whusername [User Name]," + writeoff + " and whtype='W' and whGodownID=" + gd + " and whcancelled=0 order by whid"},
        {"PurchaseReturn", "select whid WriteOffID,whno [Return No],whdate [Return Date],whusername [User Name]," + writeoff + " and whtype='R' and whGodownID=" + gd + " and whcancelled=0 order by whid"},
        {"Assettransfer", "select whid WriteOffID,whno [Transfer No],whdate [Transfer Date],whusername [User Name]," + writeoff + " and whtype='A' and whGodownID=" + gd + " and whcancelled=0 order by whid"},
        {"DesptoGdn", "select gthDespatchid DespatchID,gthDespatchno [Despatch No],gthDespatchdate [Despatch Date]  ,gthRemarks Remarks,  case gthcancelled when 1 then 'Yes' when 0 then 'No' end Cancelled from MEiGodownTransferheader  where gthFromGodownID=" + gd + " and gthDespatchDate  between " + range + " and gthcancelled=0 "},
        {"StkVer", "select svhid VerificationID,svhno [Verification No],svhdate [Verification Date]  ,svhVerificationby [Verified By],  case svhcancelled when 1 then 'Yes' when 0 then 'No' end Cancelled from loiStockVerificationHeader where svhDate between " + range + " and svhgodownid=" + gd + " and svhcancelled=0"},
        {"Damclear", "select dchclearingid ClearingID,dchclearingno [Clearing No],dchclearingdate [Clearing Date]  ,dchclearingdoneby [Clearing Done By]  ,case dchcancelled when 1 then 'Yes' when 0 then 'No' end Cancelled from LOiDamageClearingHeader  where dchclearingdate between " + range + " and dchGodownid=" + gd + " and dchcancelled=0"},
        {"spldesptoshop", "select dhDespatchid DespatchID,dhDespatchno [Despatch No],dhDespatchdate [Despatch Date]  ,dhRemarks Remarks  ,case dhcancelled when 1 then 'Yes' when 0 then 'No' end Cancelled  from MEiSpecialDespatchToShopheader where  dhDespatchdate between " + range + " and dhGodownID=" + gd + " and dhcancelled=0 order by dhDespatchid"},
        {"ItemSplit", "select ishid SplitID, ishno [Split No], ishdate [Split Date], ishremarks Remarks, case ishcancelled  when 1 then 'Yes' when 0 then 'No' end   Cancelled  from  LoiItemSplitHeader   where  ishdate between  " + range + " and ishGodownID=" + gd + " and ishcancelled=0 order by ishid"},
        {"TotalStockVerific", "select distinct svhid VerificationID,svhno [Verification No], svhdate [Verification Date]  ,svhVerificationby [Verified By],  case svhcancelled when 1 then 'Yes' when 0 then 'No' end Cancelled from vwGodownTotalStockVerification where svhDate between " + range + " and svhGodownId=" + gd + " and svhcancelled=0 "},
    };
}

// Item fetch statements. Column and text form a like pattern. The text is spliced in verbatim, so
// any apostrophe in it must already be doubled by the caller. The from and to dates are used only
// by the two GbincardAudit forms.
std::vector<Form> fetchForms(const std::string& column, const std::string& text, const std::string& from,
                             const std::string& to) {
    // For example, column "a.brand" and text "O''Neil" give "a.brand like '%O''Neil%'".
    const std::string tail = column + " like '%" + text + "%'";
    // The isnull( call here is the construct the SQLite translation rewrites to ifnull(.
    const std::string head = "select distinct(a.itemid),a.itemcode,vwi.itemdescription,a.brand,a.modelno,isnull(a.part_code,'')part_code ";
    // Reads stock rows from moigodownstock. The bincard variant below reads from vwGdnBinCard
    // instead, with its own item and godown columns.
    const std::string stock = head + " from aitem a, moigodownstock m,aitemcategory i,vwitemdescription vwi  where a.itemid=vwi.itemid and a.itemid=m.gsitemid and a.itemcategoryid=i.itemcategoryid and m.gsgodownid=" + gd;
    const std::string bincard = head + " from aitem a, vwGdnBinCard m,aitemcategory i,vwitemdescription vwi  where a.itemid=vwi.itemid and a.itemid=m.itemid and a.itemcategoryid=i.itemcategoryid and m.godownid=" + gd;
    // Ends in "and " so the like tail can follow. In the category form it comes right after "=1",
    // giving "=1and GDate", a number glued to a word that the translation must set apart.
    const std::string dates = "and GDate >= '" + from + "' and GDate <= '" + to + "' and ";
    return {
        {"StkWroffanal", "select distinct a.itemid, a.itemcode, vwi.itemdescription, a.brand,a.modelno, isnull(a.part_code,'') part_code  from vwitemdescription vwi, aitem a, agodowndetail m where a.itemid = vwi.itemid and a.active = 1 and a.itemid = m.itemid and a.active = 1 and " + tail},
        {"SSV", head + "from vwitemdescription vwi,aitem a,agodowndetail m where a.itemid=vwi.itemid and a.active=1 and a.itemid=m.itemid  and  a.active=1 and " + tail},
        {"IFA", head + " from vwitemdescription vwi,aitem a,agodowndetail m where a.itemid=vwi.itemid and a.active=1 and a.itemid=m.itemid  and  a.active=1 and " + tail},
        {"Itemmove", stock + " and a.active=1  and " + tail},
        {"Itemmove with category", stock + " and a.active=1 and a.itemcategoryid =1 and " + tail},
        {"GbincardAudit", bincard + " and a.active=1 " + dates + tail},
        {"GbincardAudit with category", bincard + " and a.active=1 and a.itemcategoryid =1" + dates + tail},
    };
}

// Reads every row, as the windows do; any error fails the form.
long runAll(db::Connection& con, const Form& form) {
    // Fetches every row and reads each field as text, as the windows do. It returns the row count,
    // or -1 after recording a non-fatal failure so the remaining forms still run. Only
    // QuarnelError is caught here.
    long rows = 0;
    try {
        auto rs = con.execute(form.sql);
        for (; !rs->eof(); rs->moveNext()) {
            // Converting every column catches errors that appear only when a value is read, not
            // just when the statement is prepared.
            for (int i = 0; i < rs->fieldCount(); ++i) (void)rs->field(i).toText();
            ++rows;
        }
    } catch (const QuarnelError& e) {
        ADD_FAILURE() << form.name << ": " << e.description();
        // -1 also fails the callers' EXPECT_GT and EXPECT_EQ(…, 0), so a failing form is reported
        // twice: once with its error text, once with its count.
        return -1;
    }
    return rows;
}

}  // namespace

TEST(StatementForms, LookupsRunOnTheDemoDatabase) {
    // Opens a connection on the demo database, which is where these forms are expected to run.
    auto con = quarnel::testing::openDemoConnection();
    // This first pass only requires every lookup to run without error; its row counts are ignored.
    for (const auto& form : lookupForms()) runAll(*con, form);
    // A few that must find something in the demo world.
    for (const char* name : {"report categories", "godown name", "user name", "bin categories", "brand list"}) {
        // Each listed name is matched by exact text against the form names. A matching form is run
        // a second time, and this time it must return at least one row.
        for (const auto& form : lookupForms()) {
            if (form.name == name) {
                EXPECT_GT(runAll(*con, form), 0) << name;
            }
        }
    }
}

TEST(StatementForms, TransactionListsFindTheDocumentsOfTheRange) {
    // Opens a fresh demo connection for this test alone.
    auto con = quarnel::testing::openDemoConnection();
    // The whole demo period: every kind has documents in it, which only the
    // translated date literals find (the written form never equals ISO text).
    for (const auto& form : listForms("2024/Apr/01", "2026/Mar/31")) {
        // A count of 0 here means the range was compared as written text rather than as dates, or
        // that this document kind has nothing in the period.
        EXPECT_GT(runAll(*con, form), 0) << form.name;
    }
    // With the bounds reversed, from later than to, a between finds nothing. So every list must
    // return exactly 0 rows, which shows the two bounds are kept in order and not ignored.
    for (const auto& form : listForms("2026/Mar/31", "2026/Mar/01")) EXPECT_EQ(runAll(*con, form), 0) << form.name;
}

TEST(StatementForms, ItemFetchesRunWithUserTextInTheirLikePatterns) {
    auto con = quarnel::testing::openDemoConnection();
    // The doubled apostrophe makes the pattern match O'Neil. These forms pass only if the demo
    // world holds an item whose brand contains that text.
    for (const auto& form : fetchForms("a.brand", "O''Neil", "20240401", "20260331")) {
        EXPECT_GT(runAll(*con, form), 0) << form.name;
    }
    // Brackets, isnull( and a quoted date inside a like literal must reach the database untouched.
    // No item description contains that text, so each form must find no rows at all.
    for (const auto& form : fetchForms("vwi.itemdescription", "[x] isnull(''20240401'')", "20240401", "20260331")) {
        EXPECT_EQ(runAll(*con, form), 0) << form.name;
    }
}

// On the server, and on its read replica, every lookup, transaction list and
// fetch head finds what it finds in the SQLite file.
TEST(StatementForms, GiveTheSameRowsOnTheServerAsOnTheFile) {
    // Skipped unless a server is configured for testing. The SQLite file is the reference the
    // server's rows are compared against.
    if (!quarnel::testing::testingOnServer()) GTEST_SKIP() << "compares the server with the SQLite file";
    db::Connection file;
    // The file is opened directly, so each expected result comes from the same statement text run
    // under SQLite.
    file.openSqlite(quarnel::testing::demoDatabasePath());
    // The comparison set: every lookup, the lists over the whole demo period, and two fetch sets.
    // The second fetch set uses the plain pattern "a", so its rows can be compared too.
    std::vector<Form> forms = lookupForms();
    for (auto more : {listForms("2024/Apr/01", "2026/Mar/31"), fetchForms("a.brand", "O''Neil", "20240401", "20260331"),
                      fetchForms("vwi.itemdescription", "a", "20240401", "20260331")}) {
        // Each source vector is a temporary copy inside the braced list, so appending from it
        // leaves the generators untouched.
        forms.insert(forms.end(), more.begin(), more.end());
    }
    // Each server that holds the demo world is checked against the same expected rows; each one
    // has its own name and connection.
    for (const auto& server : quarnel::testing::serversHoldingTheDemoWorld()) {
        for (const auto& form : forms) {
            try {
                // Compared as sets: only a few of them order their rows.
                auto expected = quarnel::testing::comparableRows(*file.execute(form.sql), true);
                auto actual = quarnel::testing::comparableRows(*server.connection->execute(form.sql), true);
                EXPECT_EQ(actual, expected) << server.name << ": " << form.name;
            } catch (const QuarnelError& e) {
                ADD_FAILURE() << server.name << ": " << form.name << ": " << e.description();
            }
        }
    }
}
