// The transaction list: the eleven statements as composed text, and the list
// the window builds from them on the demo database.
#include <gtest/gtest.h>

#include <map>

#include "forms/ui_host.h"
#include "support/report_window_fixture.h"
#include "transactions/transaction_list.h"

namespace quarnel {
namespace {

using testing::ReportWindowTest;

// For godown 7 and 1 to 4 December 2026, each statement in full.
const std::map<std::string, std::string> kStatements{
    {"GoodsArr",
     R"(select ahArrivalID ArrivalID,ahArrivalNo [Arrival No],ahArrivalDate [Arrival Date],  case ahArrivalType when 'H' then 'HQ' when 'G' then (Select godownname from aGodown where godownid=arr.ahGodownID) when 'S' then (select shopname from aShops where shopid=arr.ahShopID) end [From],ahRemarks Remarks ,case  ahCancelled when 1 then 'Yes' when 0 then 'No' end Cancelled from  LOiArrivalHeader  arr where  aharrivaldate between '2026/Dec/01' and '2026/Dec/04'and arr.ahLocalGodownID=7 and ahCancelled=0 order by aharrivalid)"},
    {"Desptoshop",
     R"(select dhDespatchid DespatchID,dhDespatchno [Despatch No],dhDespatchdate [Despatch Date]  ,dhRemarks Remarks,case dhcancelled when 1 then 'Yes' when 0 then 'No' end  Cancelled from  MEiDespatchToShopheader  mh left outer join ahqissuenoteheader ai on  mh.dhIssueNoteID=ai.inhissuenoteid and mh.dhGodownID=ai.INHGodownID  where  dhDespatchdate between '2026/Dec/01' and '2026/Dec/04' and dhGodownID=7 and dhcancelled=0 order by dhDespatchid)"},
    {"StkWriteoff",
     R"(select whid WriteOffID,whno [WriteOff No],whdate [WriteOff Date],whusername [User Name],case whcancelled  when 1 then 'Yes' when 0 then 'No' end Cancelled from  LoiwriteoffHeader  where whdate between '2026/Dec/01' and '2026/Dec/04' and whtype='W' and whGodownID=7 and whcancelled=0 order by whid)"},
    {"PurchaseReturn",
     R"(select whid WriteOffID,whno [Return No],whdate [Return Date],whusername [User Name],case whcancelled  when 1 then 'Yes' when 0 then 'No' end Cancelled from  LoiwriteoffHeader  where whdate between '2026/Dec/01' and '2026/Dec/04' and whtype='R' and whGodownID=7 and whcancelled=0 order by whid)"},
    {"Assettransfer",
     R"(select whid WriteOffID,whno [Transfer No],whdate [Transfer Date],whusername [User Name],case whcancelled  when 1 then 'Yes' when 0 then 'No' end Cancelled from  LoiwriteoffHeader  where whdate between '2026/Dec/01' and '2026/Dec/04' and whtype='A' and whGodownID=7 and whcancelled=0 order by whid)"},
    {"DesptoGdn",
     R"(select gthDespatchid DespatchID,gthDespatchno [Despatch No],gthDespatchdate [Despatch Date]  ,gthRemarks Remarks,  case gthcancelled when 1 then 'Yes' when 0 then 'No' end Cancelled from MEiGodownTransferheader  where gthFromGodownID=7 and gthDespatchDate  between '2026/Dec/01' and '2026/Dec/04' and gthcancelled=0 )"},
    {"StkVer",
     R"(select svhid VerificationID,svhno [Verification No],svhdate [Verification Date]  ,svhVerificationby [Verified By],  case svhcancelled when 1 then 'Yes' when 0 then 'No' end Cancelled from loiStockVerificationHeader where svhDate between '2026/Dec/01' and '2026/Dec/04' and svhgodownid=7 and svhcancelled=0)"},
    {"Damclear",
     R"(select dchclearingid ClearingID,dchclearingno [Clearing No],dchclearingdate [Clearing Date]  ,dchclearingdoneby [Clearing Done By]  ,case dchcancelled when 1 then 'Yes' when 0 then 'No' end Cancelled from LOiDamageClearingHeader  where dchclearingdate between '2026/Dec/01' and '2026/Dec/04' and dchGodownid=7 and dchcancelled=0)"},
    {"spldesptoshop",
     R"(select dhDespatchid DespatchID,dhDespatchno [Despatch No],dhDespatchdate [Despatch Date]  ,dhRemarks Remarks  ,case dhcancelled when 1 then 'Yes' when 0 then 'No' end Cancelled  from MEiSpecialDespatchToShopheader where  dhDespatchdate between '2026/Dec/01' and '2026/Dec/04' and dhGodownID=7 and dhcancelled=0 order by dhDespatchid)"},
    {"ItemSplit",
     R"(select ishid SplitID, ishno [Split No], ishdate [Split Date], ishremarks Remarks, case ishcancelled  when 1 then 'Yes' when 0 then 'No' end   Cancelled  from  LoiItemSplitHeader   where  ishdate between  '2026/Dec/01' and '2026/Dec/04' and ishGodownID=7 and ishcancelled=0 order by ishid)"},
    {"TotalStockVerific",
     R"(select distinct svhid VerificationID,svhno [Verification No], svhdate [Verification Date]  ,svhVerificationby [Verified By],  case svhcancelled when 1 then 'Yes' when 0 then 'No' end Cancelled from vwGodownTotalStockVerification where svhDate between '2026/Dec/01' and '2026/Dec/04' and svhGodownId=7 and svhcancelled=0 )"},
};

// Each key in the table must count as a kind and compose its statement character for character,
// double spaces included. Dates are written as year/short month/two-digit day: for example, 1
// December 2026 becomes '2026/Dec/01'.
TEST(ListStatement, EachKindComposesItsStatementExactly) {
    const DateTime from{2026, 12, 1}, to{2026, 12, 4};
    for (const auto& [key, expected] : kStatements) {
        EXPECT_TRUE(transactions::isTransactionKind(key)) << key;
        EXPECT_EQ(transactions::listStatement(key, from, to, 7), expected) << key;
    }
}

// Keys are matched exactly. A lowercase key, a trailing space, an empty key and a report key are
// all rejected, and for each of them listStatement returns an empty result.
TEST(ListStatement, OtherKeysComposeNothing) {
    for (const char* key : {"Itemstock", "goodsarr", "TRANS", "", "GoodsArr "}) {
        EXPECT_FALSE(transactions::isTransactionKind(key)) << key;
        EXPECT_FALSE(transactions::listStatement(key, {2026, 1, 1}, {2026, 1, 2}, 1)) << key;
    }
}

// The start carries 17:30:00, but only its date is written. A range that starts and ends on 4
// December therefore names '2026/Dec/04' twice, and godown 3 follows as svhgodownid=3.
TEST(ListStatement, SameDayRangeNamesTheDayTwice) {
    const auto s = transactions::listStatement("StkVer", {2026, 12, 4, 17, 30, 0}, {2026, 12, 4}, 3);
    ASSERT_TRUE(s);
    EXPECT_NE(s->find("between '2026/Dec/04' and '2026/Dec/04' and svhgodownid=3 "), std::string::npos) << *s;
}

// The end date is left at the window's own value, which the tests below expect as '2026/Mar/31'.
class TransactionListTest : public ReportWindowTest {
protected:
    // Opens a kind over a range that holds documents of the demo godown.
    void showKind(const std::string& key) {
        // The from-picker needs Enter after the new date, because changing a date alone does not
        // rebuild the list.
        click(key);
        (*this)("DtpTransFrom").setDate({2024, 1, 1});
        pressEnter("DtpTransFrom");
    }
    void pressEnter(const char* picker) { (*this)(picker).sendKey(forms::keys::Enter); }
    forms::Control& list() { return (*this)("lvwTrans"); }
};

// The six columns follow the six columns selected by the GoodsArr statement. The identifier has
// width 0, so it is hidden, and the other widths are fractions of kDefaultColumnWidth. For
// example, a width of 400 gives 600, 600, 600, 1500 and 1200.
TEST_F(TransactionListTest, ListShowsTheStatementsRowsWithHiddenIdentifier) {
    showKind("GoodsArr");
    const auto& cols = list().columns();
    ASSERT_EQ(cols.size(), 6u);
    const int w = transactions::kDefaultColumnWidth;
    const std::vector<std::pair<std::string, int>> expected{
        {"ArrivalID", 0},           {"Arrival No", w * 3 / 2}, {"Arrival Date", w * 3 / 2},
        {"From", w * 3 / 2},        {"Remarks", w * 15 / 4},   {"Cancelled", w * 3}};
    for (std::size_t i = 0; i < cols.size(); ++i) {
        EXPECT_EQ(cols[i].header, expected[i].first);
        EXPECT_EQ(cols[i].width, expected[i].second) << cols[i].header;
    }

    // Each row's first cell is its identifier followed by one space. The sixth cell is always
    // "No", because the statement keeps only ahCancelled=0.
    const auto ids = testing::firstColumn(window().liststatement);
    ASSERT_FALSE(ids.empty()) << "the demo godown should have goods arrivals since 2024";
    ASSERT_EQ(list().rows().size(), ids.size());
    for (std::size_t r = 0; r < ids.size(); ++r) {
        EXPECT_EQ(list().rows()[r][0], ids[r] + " ");
        EXPECT_EQ(list().rows()[r][5], "No");
    }
    EXPECT_EQ(window().liststatement.find("between '2024/Jan/01' and '2026/Mar/31'") != std::string::npos, true)
        << window().liststatement;
    EXPECT_TRUE(errors.empty());
}

// The NULL goes on the lowest-numbered uncancelled arrival of godown 1 from 2024 on. Because the
// statement orders by aharrivalid, that document is row 0, and its Remarks cell, at index 4, must
// be empty text.
TEST_F(TransactionListTest, NullRemarksShowAsEmptyCell) {
    testing::DemoCopy copy(
        "UPDATE LOiArrivalHeader SET ahRemarks = NULL WHERE ahArrivalID = "
        "(SELECT MIN(ahArrivalID) FROM LOiArrivalHeader WHERE ahLocalGodownID = 1 AND ahCancelled = 0 "
        "AND ahArrivalDate >= '2024-01-01')");
    open({}, copy.path());
    showKind("GoodsArr");
    ASSERT_FALSE(list().rows().empty());
    EXPECT_EQ(list().rows()[0][4], "");
}

// Typing a letter or tabbing out of a picker leaves the stored statement unchanged. Enter in
// either picker then builds from both dates, so pressing it in the other picker gives the same
// rows, and no message is shown.
TEST_F(TransactionListTest, EnterInEitherPickerRebuildsOtherKeysDoNot) {
    click("StkWriteoff");
    const std::string first = window().liststatement;
    (*this)("DtpTransFrom").setDate({2024, 1, 1});
    (*this)("DtpTransFrom").sendKey('A');
    (*this)("dtpTransTo").sendKey(forms::keys::Tab);
    EXPECT_EQ(window().liststatement, first) << "only Enter rebuilds";

    pressEnter("dtpTransTo");
    EXPECT_NE(window().liststatement.find("'2024/Jan/01' and '2026/Mar/31'"), std::string::npos);
    const auto fromTo = list().rows();
    pressEnter("DtpTransFrom");
    EXPECT_EQ(list().rows(), fromTo);
    EXPECT_TRUE(host.messages.empty());
}

// The new end date, 31 December 2023, falls before the start date of 1 January 2024. Enter then
// shows one information message with the demo title, and the rows and the stored statement stay as
// they were.
TEST_F(TransactionListTest, ReversedRangeOnEnterWarnsAndKeepsTheList) {
    showKind("Desptoshop");
    const auto rows = list().rows();
    const std::string statement = window().liststatement;
    (*this)("dtpTransTo").setDate({2023, 12, 31});
    pressEnter("dtpTransTo");

    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "From Date should be less than To date");
    EXPECT_EQ(host.messages[0].title, demo::kDemoMsgBoxTitle);
    EXPECT_EQ(host.messages[0].icon, forms::MsgIcon::Information);
    EXPECT_EQ(list().rows(), rows);
    EXPECT_EQ(window().liststatement, statement);
}

// The start date of 1 April 2026 falls after the default end date of 31 March 2026. The statement
// is still built with the dates reversed, and since SQL's between matches nothing when its low end
// is the higher one, the list keeps its five columns but gets no rows.
TEST_F(TransactionListTest, ReversedRangeOnNodeClickGivesColumnsWithoutRows) {
    (*this)("DtpTransFrom").setDate({2026, 4, 1});
    click("DesptoGdn");
    // Only the summary box's rebuild checks the range; the branch itself lists.
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "From Date should be less than To date");
    EXPECT_NE(window().liststatement.find("between '2026/Apr/01' and '2026/Mar/31'"), std::string::npos);
    EXPECT_EQ(list().columns().size(), 5u);
    EXPECT_TRUE(list().rows().empty());
}

// Clicking a report key leaves both the stored statement and the list's rows unchanged.
TEST_F(TransactionListTest, AnotherReportKeepsAndRerunsTheStoredStatement) {
    showKind("ItemSplit");
    const std::string statement = window().liststatement;
    const auto rows = list().rows();
    click("Itemstock");  // a report, not a kind: Enter reruns what is stored
    EXPECT_EQ(window().liststatement, statement);
    EXPECT_EQ(list().rows(), rows);
}

// Ticking the box clears the rows but keeps the columns, shows the Frasummrpt frame and selects
// optall. Unticking it hides the frame and rebuilds the same rows.
TEST_F(TransactionListTest, SummaryBoxEmptiesThenRebuildsTheList) {
    showKind("PurchaseReturn");
    const auto rows = list().rows();
    (*this)("chksummary").setValue(1);
    EXPECT_TRUE(list().rows().empty());
    EXPECT_EQ(list().columns().size(), 5u) << "the columns stay";
    EXPECT_TRUE((*this)("Frasummrpt").visible());
    EXPECT_EQ((*this)("optall").value(), 1);

    (*this)("chksummary").setValue(0);
    EXPECT_FALSE((*this)("Frasummrpt").visible());
    EXPECT_EQ(list().rows(), rows);
}

// With the table dropped, the statement fails. The error is recorded under ShowListView for
// frmnewReport, and the mouse pointer still returns to the default.
TEST_F(TransactionListTest, FailingStatementIsReportedAndThePointerRestored) {
    testing::DemoCopy copy("DROP TABLE LoiItemSplitHeader");
    open({}, copy.path());
    click("ItemSplit");
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back().procedure, "ShowListView");
    EXPECT_EQ(errors.back().formName, "frmnewReport");
    EXPECT_EQ(window().mousePointer(), forms::kMousePointerDefault);
}

}  // namespace
}  // namespace quarnel
