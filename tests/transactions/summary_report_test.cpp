// The period summary of a transaction kind: the request per kind and entry
// filter, and the run from the window's OK with the summary box ticked.
#include "transactions/summary_report.h"

#include <gtest/gtest.h>

#include "common/settings.h"
#include "entry/run_context.h"
#include "requests/recording_engine.h"
#include "support/report_window_fixture.h"

using namespace quarnel;
using namespace quarnel::transactions;
using requests::RequestStep;

namespace {

// Builds the one input that every request case shares: godown 12 named Main, 1 to 31 March 2024,
// and fixed user and department names. Only the kind key and the entry filter vary between rows,
// so these values show up unchanged in the expected results. For example, 12 starts each formula,
// and the two dates become the range field "01/03/2024 To 31/03/2024".
SummaryInput input(const char* key, EntryFilter filter) {
    SummaryInput in;
    in.kindKey = key;
    in.from = {2024, 3, 1};
    in.to = {2024, 3, 31};
    in.filter = filter;
    in.godownId = 12;
    in.godownName = "Main";
    in.userName = "Ravi";
    in.departmentName = "Stores";
    return in;
}

// Gathers the text of each Title step in step order and skips every other kind of step. A request
// that sends the same window title twice therefore yields two equal entries, so a missing or extra
// send fails the comparison.
std::vector<std::string> titles(const requests::ReportRequest& r) {
    std::vector<std::string> out;
    for (const auto& s : r.steps())
        if (s.kind == RequestStep::Kind::Title) out.push_back(s.text);
    return out;
}

}  // namespace

// The filter in each row picks both the ending of the report name and the cancelled clause that
// ends the formula. Valid gives "Valid Entries" and "= 0", All gives "All Entries" and "In [0,1]",
// and Cancelled gives "Cancelled Entries" and "= 1". None adds no suffix to the name and leaves
// the cancelled field bare.
TEST(SummaryRequest, KindsFiltersTitlesAndFormulas) {
    const std::string dates = ">=date(2024, 03, 01)";
    struct Row {
        const char* key;
        EntryFilter filter;
        const char* file;
        // Maps each parameter field's index to its text, in the form name;value;true. The names
        // are compared exactly, case included, and the case differs by kind: strgodownname,
        // StrgodownName and strGodownName.
        std::map<int, std::string> fields;
        std::string formula;
        std::vector<std::string> titles;  // every window title sent, in order
    };
    // Every row uses the same range field because input() fixes the dates. The range field writes
    // them day/month/year, while the formula writes them as date(2024, 03, 01), with the month and
    // day padded to two digits.
    const std::string range = "StrFromtodates;01/03/2024 To 31/03/2024;true";
    // PurchaseReturn and Assettransfer share one report file. Each also sends a sixth field,
    // Strtype, whose letter R or A is repeated in the formula's whtype clause. The other rows send
    // five fields.
    const Row rows[] = {
        {"GoodsArr",
         EntryFilter::Valid,
         "\\reports\\rptgoodsarrivalsumm.rpt",
         {{0, "strgodownname;Main;true"},
          {1, "ReportName; Goods Arrival- Main - Valid Entries;true"},
          {2, range},
          {3, "username;Ravi;true"},
          {4, "StrDepartmentname;Stores;true"}},
         "{LOiArrivalHeader .ahLocalGodownID} = 12 and {LOiArrivalHeader .ahArrivalDate}>=date(2024, 03, 01) and "
         "{LOiArrivalHeader .ahArrivalDate}<= date(2024, 03, 31) and {LOiArrivalHeader .ahCancelled}= 0",
         {" Goods Arrival- Main - Valid Entries - 01/03/2024 - 31/03/2024"}},
        {"Desptoshop",
         EntryFilter::All,
         "\\reports\\rptdespatchtoshopsumm.rpt",
         {{0, "strgodownname;Main;true"},
          {1, "ReportName; Despatch to Shop- Main - All Entries;true"},
          {2, range},
          {3, "username;Ravi;true"},
          {4, "StrDepartmentname;Stores;true"}},
         " {MEiDespatchToShopheader .dhGodownID} = 12 and {MEiDespatchToShopheader .dhDespatchDate}>=date(2024, 03, "
         "01) and {MEiDespatchToShopheader .dhDespatchDate}<= date(2024, 03, 31) and {MEiDespatchToShopheader "
         ".dhCancelled}   In  [0,1]",
         {" Despatch to Shop- Main - All Entries - 01/03/2024 - 31/03/2024",
          " Despatch to Shop- Main - All Entries - 01/03/2024 - 31/03/2024"}},
        {"PurchaseReturn",
         EntryFilter::Cancelled,
         "\\reports\\rptwriteoffsumm.rpt",
         {{0, "StrgodownName;Main;true"},
          {1, "ReportName;Purchase Return - Main - Cancelled Entries;true"},
          {2, range},
          {3, "username;Ravi;true"},
          {4, "StrDepartmentname;Stores;true"},
          {5, "Strtype;R;true"}},
         "{LoiwriteoffHeader.whGodownID} = 12 and {LoiwriteoffHeader.whDate}>=date(2024, 03, 01) and "
         "{LoiwriteoffHeader.whDate}<= date(2024, 03, 31) and {LoiwriteoffHeader.whtype}= 'R' and "
         "{LoiwriteoffHeader.whCancelled}= 1",
         {"Purchase Return - Main - Cancelled Entries - 01/03/2024 - 31/03/2024"}},
        {"Assettransfer",
         EntryFilter::None,
         "\\reports\\rptwriteoffsumm.rpt",
         {{0, "StrgodownName;Main;true"},
          {1, "ReportName; Asset Transfer - Main;true"},
          {2, range},
          {3, "username;Ravi;true"},
          {4, "StrDepartmentname;Stores;true"},
          {5, "Strtype;A;true"}},
         "{LoiwriteoffHeader.whGodownID} = 12 and {LoiwriteoffHeader.whDate}>=date(2024, 03, 01) and "
         "{LoiwriteoffHeader.whDate}<= date(2024, 03, 31) and {LoiwriteoffHeader.whtype}= 'A' and "
         "{LoiwriteoffHeader.whCancelled}",
         {" Asset Transfer - Main - 01/03/2024 - 31/03/2024"}},
        {"StkVer",
         EntryFilter::Valid,
         "\\reports\\rptgodownstockverificationsumm.rpt",
         {{0, "strgodownname;Main;true"},
          {1, "ReportName; Stock Verification - Main - Valid Entries;true"},
          {2, range},
          {3, "username;Ravi;true"},
          {4, "StrDepartmentname;Stores;true"}},
         "{loiStockVerificationHeader.svhGodownid} = 12 and {loiStockVerificationHeader.svhDate}>=date(2024, 03, "
         "01) and {loiStockVerificationHeader.svhDate}<= date(2024, 03, 31) and "
         "{loiStockVerificationHeader.svhCancelled} = 0",
         {" Stock Verification - Main - Valid Entries - 01/03/2024 - 31/03/2024",
          " Stock Verification - Main - Valid Entries - 01/03/2024 - 31/03/2024"}},
        {"Damclear",
         EntryFilter::Valid,
         "\\reports\\rptDamageClearingsumm.rpt",
         {{0, "strGodownName;Main;true"},
          {1, "ReportName; Damage Clearing - Main - Valid Entries;true"},
          {2, range},
          {3, "username;Ravi;true"},
          {4, "StrDepartmentname;Stores;true"}},
         "{LOiDamageClearingHeader.dchGodownid} = 12 and {LOiDamageClearingHeader.dchClearingDate}>=date(2024, 03, "
         "01) and {LOiDamageClearingHeader.dchClearingDate}<= date(2024, 03, 31) and "
         "{LOiDamageClearingHeader.dchCancelled}= 0",
         {" Damage Clearing - Main - Valid Entries - 01/03/2024 - 31/03/2024",
          " Damage Clearing - Main - Valid Entries - 01/03/2024 - 31/03/2024"}},
        {"ItemSplit",
         EntryFilter::Valid,
         "\\reports\\rptItemsplitsumm.rpt",
         {{0, "strgodownname;Main;true"},
          {1, "ReportName; Item Split -Main - Valid Entries;true"},
          {2, range},
          {3, "username;Ravi;true"},
          {4, "StrDepartmentname;Stores;true"}},
         "{LoiItemSplitHeader.ishgodownid} = 12 and {LoiItemSplitHeader.ishdate}>=date(2024, 03, 01) and "
         "{LoiItemSplitHeader.ishdate}<= date(2024, 03, 31) and {LoiItemSplitHeader.ishcancelled}= 0",
         {" Item Split -Main - Valid Entries - 01/03/2024 - 31/03/2024"}},
    };
    // Every row must compose a summary. Each check streams the key, so a failure names the kind.
    // Only the last formula set on the request is compared.
    for (const auto& row : rows) {
        const auto summary = composeSummary(input(row.key, row.filter), "Node");
        ASSERT_TRUE(summary) << row.key;
        EXPECT_EQ(summary->relativeFile, row.file) << row.key;
        EXPECT_EQ(summary->request.fields(), row.fields) << row.key;
        EXPECT_EQ(summary->request.lastFormula(), row.formula) << row.key;
        EXPECT_EQ(titles(summary->request), row.titles) << row.key;
    }
    // Itemstock composes no summary, so the result tests false.
    EXPECT_FALSE(composeSummary(input("Itemstock", EntryFilter::All), "Node"));
}

// Both requests use the All filter, so only the kind changes the step order. For StkWriteoff the
// title is the last step, while for GoodsArr the formula comes last.
TEST(SummaryRequest, WriteOffSetsItsTitleAfterTheFormulaAndTheOthersBefore) {
    const auto writeOff = composeSummary(input("StkWriteoff", EntryFilter::All), "Node");
    const auto arrival = composeSummary(input("GoodsArr", EntryFilter::All), "Node");
    EXPECT_EQ(writeOff->request.steps().back().kind, RequestStep::Kind::Title);
    EXPECT_EQ(arrival->request.steps().back().kind, RequestStep::Kind::Formula);
}

namespace {

// The component folder is set before the base SetUp and restored after the base TearDown, so each
// test sees the same fixed path. The window's report engine is then replaced with a recording one
// bound to the host, and the tests read their checks from that engine.
class SummaryWindowTest : public quarnel::testing::ReportWindowTest {
protected:
    void SetUp() override {
        saved_ = settings().componentFolder;
        settings().componentFolder = "/srv/suite/Inventory";
        ReportWindowTest::SetUp();
        engine = std::make_shared<requests::RecordingEngine>(&host);
        window().crptreport = engine;
    }
    void TearDown() override {
        ReportWindowTest::TearDown();
        settings().componentFolder = saved_;
    }
    // The kind is clicked before the summary box is ticked, and ticking the box leaves optall
    // selected. This is why runs through this helper come out with "All Entries". The dates are
    // March 2026.
    void summaryOf(const std::string& key) {
        click(key);
        (*this)("chksummary").setValue(1);
        (*this)("DtpTransFrom").setDate({2026, 3, 1});
        (*this)("dtpTransTo").setDate({2026, 3, 31});
        window()["CmdOk"].click();
    }
    std::shared_ptr<requests::RecordingEngine> engine;

private:
    std::string saved_;
};

}  // namespace

// The expected file name is the folder "/srv/suite/Inventory" followed directly by
// "\\reports\\rptgoodsarrivalsumm.rpt", with no separator added between them. The title and the
// first field use the window's own godown name rather than "Main". The formula here ends with two
// spaces on each side of In, unlike the Desptoshop request, and the text is matched exactly.
TEST_F(SummaryWindowTest, OkWithTheSummaryBoxRunsThePeriodSummary) {
    summaryOf("GoodsArr");
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors[0].description);
    EXPECT_EQ(engine->reportFileName(), "/srv/suite/Inventory\\reports\\rptgoodsarrivalsumm.rpt");
    EXPECT_EQ(engine->switches().size(), 7u);
    EXPECT_EQ(engine->runs(), 1);
    EXPECT_EQ(engine->parameterField(0), "strgodownname;" + window().godownName + ";true");
    EXPECT_EQ(engine->windowTitle(),
              " Goods Arrival- " + window().godownName + " - All Entries - 01/03/2026 - 31/03/2026");
    EXPECT_TRUE(engine->formula()->ends_with("{LOiArrivalHeader .ahCancelled}  In  [0,1]"));
    // The department id stays for the requests that follow.
    EXPECT_EQ(window().departmentId, 1);
    EXPECT_EQ(window().mousePointer(), forms::kMousePointerDefault);
}

// The engine throws its own message, "Invalid file name.", but the user is shown one critical
// message that names the full report path. Exactly one error is recorded, under traSummaryRpt with
// an empty context.
TEST_F(SummaryWindowTest, AFailedSummaryIsReportedAndShown) {
    engine->failOn("run", QuarnelError(errnum::EngineError, "report engine", "Invalid file name."));
    summaryOf("StkVer");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].procedure, "traSummaryRpt");
    EXPECT_EQ(errors[0].context, "");
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(
        host.messages[0].text,
        "Report file '/srv/suite/Inventory\\reports\\rptgodownstockverificationsumm.rpt' not found in your system");
    EXPECT_EQ(host.messages[0].icon, forms::MsgIcon::Critical);
}
