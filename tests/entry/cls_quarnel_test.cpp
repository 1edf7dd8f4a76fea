// clsQuarnel::Show: the run context it fills, in order, the range check, and
// the report window it shows (a stand-in window registered the way the real
// one registers itself).
#include "entry/cls_quarnel.h"

#include <gtest/gtest.h>

#include "common/error.h"
#include "entry/entry_fixture.h"
#include "entry/session.h"
#include "entry/shared_lookups.h"
#include "forms/form.h"
#include "forms/recording_host.h"
#include "suite/data_gateway.h"
#include "suite/temp_error_log.h"

using namespace quarnel;

namespace {

// Reads the godown's name from the run context when it loads, as the report
// window does, under the window's guard.
class StandInReportWindow : public forms::Form {
public:
    // frmnewReport is the name screen.modalShown records when Show opens this window modally.
    explicit StandInReportWindow(forms::UiHost& host) : Form(host, "frmnewReport", "Inventory Reports", 9000, 6000) {}
    // loads counts onLoad calls, so a test can see whether a second Show loaded the window again;
    // godownNames gains an entry only when the guarded query finishes.
    int loads = 0;
    std::vector<std::string> godownNames;

protected:
    void createControls() override { add("lblGodown", forms::ControlKind::Label, ""); }
    void onLoad() override {
        ++loads;
        // A failing query inside the guard is reported under the procedure "Form_Load ", trailing
        // blank included, and the load then ends quietly with nothing appended.
        guarded({"frmnewReport", "Form_Load ", ""}, [this] {
            suite::DataGateway gateway;
            // The connection and godown id are read from runContext() at load time, so the window
            // sees what Show copied in just before.
            gateway.adocon = runContext().connection;
            gateway.strtablename = "agodown";
            godownNames.push_back(
                gateway.fnreturnfield("godownname", " godownid = " + std::to_string(runContext().godownId)).toText());
        });
    }
};

class ShowTest : public quarnel::testing::DemoContextTest {
protected:
    void SetUp() override {
        DemoContextTest::SetUp();
        // Show finds the window through this registration; TearDown clears it with nullptr, so
        // later tests see no registered window.
        registerReportWindow([this]() -> forms::Form& { return window; });
    }
    void TearDown() override {
        registerReportWindow(nullptr);
        DemoContextTest::TearDown();
    }

    // Fills a host with the demo ids and an open demo connection; the host is returned by value.
    clsQuarnel demoHost(std::int32_t godownId) {
        clsQuarnel host;
        host.intCompanyID = demo::kDemoCompanyId;
        host.intUserID = demo::kDemoUserId;
        host.intGodownId = godownId;
        host.MsgBoxTitle = "Host title";
        host.ProcessDate = demo::kDemoProcessDate;
        host.setAdocon(quarnel::testing::openDemoConnection());
        return host;
    }

    // The error reports of host's runs go to reports, as the fixture's own do.
    void watch(clsQuarnel& host) {
        // The observer is set while the scope binds host's session, and the scope ends with this
        // function; the host's later Show calls run in that session.
        const SessionScope bound(host.session());
        setErrorObserver(
            [](const ErrorReport& r, void* self) { static_cast<ShowTest*>(self)->reports.push_back(r); }, this);
    }

    quarnel::testing::TempErrorLog log;
    forms::RecordingHost screen;
    // window is built from screen, so screen must stay declared before it: members are constructed
    // in declaration order.
    StandInReportWindow window{screen};
};

}  // namespace

TEST_F(ShowTest, FillsTheRunContextAndShowsTheWindowModally) {
    clsQuarnel host = demoHost(demo::kDemoGodownId);
    watch(host);
    host.Show();
    const RunContext& ctx = host.context();
    EXPECT_EQ(ctx.connection, host.adocon());  // the host's own connection, by reference
    EXPECT_EQ(ctx.userId, demo::kDemoUserId);
    EXPECT_EQ(ctx.godownId, demo::kDemoGodownId);
    EXPECT_EQ(ctx.processDate, demo::kDemoProcessDate);
    EXPECT_EQ(ctx.msgBoxTitle, "Host title");
    // One entry shows that Show opened the window modally exactly once.
    EXPECT_EQ(screen.modalShown, std::vector<std::string>{"frmnewReport"});
    ASSERT_EQ(window.godownNames.size(), 1u);
    EXPECT_FALSE(window.godownNames[0].empty());
    EXPECT_TRUE(reports.empty());
}

TEST_F(ShowTest, TwoShowsWithDifferentGodownsReloadTheWindowForTheSecond) {
    // Picks the lowest godown id other than the demo one, so the second Show has a different
    // godown name to load.
    const std::string other = scalar("select godownid from agodown where godownid <> " +
                                     std::to_string(demo::kDemoGodownId) + " order by godownid");
    ASSERT_FALSE(other.empty());
    demoHost(demo::kDemoGodownId).Show();
    clsQuarnel second = demoHost(std::stoi(other));
    second.Show();

    EXPECT_EQ(second.context().godownId, std::stoi(other));
    // The registered lambda returns the same window object both times, so a count of 2 means the
    // second Show loaded it again.
    EXPECT_EQ(window.loads, 2);
    ASSERT_EQ(window.godownNames.size(), 2u);
    EXPECT_EQ(window.godownNames[1], scalar("select godownname from agodown where godownid = " + other));
    EXPECT_NE(window.godownNames[0], window.godownNames[1]);
}

// setAdocon is never called, so the context gets an unopened connection, and the window's guarded
// query fails. That gives one report and one log line, and the error routine's user lookup fails
// on the same connection, which is why stderr is captured.
TEST_F(ShowTest, AdoconNeverAssignedGivesANewUnopenedConnectionAndTheWindowsQueryFails) {
    clsQuarnel host;
    host.intUserID = demo::kDemoUserId;
    host.intGodownId = demo::kDemoGodownId;
    watch(host);
    ::testing::internal::CaptureStderr();  // the error routine cannot look the user up either
    EXPECT_NO_THROW(host.Show());
    ::testing::internal::GetCapturedStderr();

    ASSERT_NE(host.context().connection, nullptr);
    EXPECT_FALSE(host.context().connection->isOpen());
    EXPECT_EQ(host.context().connection, host.adocon());  // kept: the same object on every read
    EXPECT_EQ(screen.modalShown.size(), 1u);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].procedure, "Form_Load ");
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(ShowTest, AnIdOutsideSixteenBitsFailsWithOverflowBeforeTheWindow) {
    for (bool userOutOfRange : {true, false}) {
        // The first pass sets a user id of 40000 and the second a godown id of -32769, each
        // outside the signed 16-bit range of -32768 to 32767, while the company id of -5 is in
        // range.
        clsQuarnel host = demoHost(userOutOfRange ? demo::kDemoGodownId : -32769);
        const SessionScope bound(host.session());  // runContext() is host's own here
        // These values are placed in host's context first, so the checks below can tell which
        // fields Show overwrote before it failed.
        runContext().userId = 7;
        runContext().godownId = 7;
        runContext().msgBoxTitle = "before";
        if (userOutOfRange) host.intUserID = 40000;
        host.intCompanyID = -5;
        try {
            host.Show();
            FAIL() << "expected an overflow";
        } catch (const QuarnelError& e) {
            EXPECT_EQ(e.number(), errnum::Overflow);
        }
        // Connection and company were copied; the values after the failing one were not.
        EXPECT_EQ(runContext().connection, host.adocon());
        EXPECT_EQ(runContext().companyId, -5);
        EXPECT_EQ(runContext().userId, userOutOfRange ? 7 : demo::kDemoUserId);
        EXPECT_EQ(runContext().godownId, 7);
        EXPECT_EQ(runContext().msgBoxTitle, "before");
    }
    // The overflow is raised before the window is shown or loaded, in both passes.
    EXPECT_TRUE(screen.modalShown.empty());
    EXPECT_EQ(window.loads, 0);
}

TEST_F(ShowTest, ANegativeCompanyIdIsWrittenIntoQueriesAsMinusFive) {
    clsQuarnel host = demoHost(demo::kDemoGodownId);
    host.intCompanyID = -5;
    const SessionScope bound(host.session());  // the statements below read host's context
    host.Show();
    EXPECT_EQ(runContext().companyId, -5);
    // The company id from the context is written into the statement text with its minus sign.
    EXPECT_NE(exchangeRateCurrencyStatement("Z", 0).find("companyID=-5"), std::string::npos);
    EXPECT_NE(currencySymbolStatement(3, 2).find("v.CompanyId = -5"), std::string::npos);
    // The demo data has no rates for company -5, so the rate comes back as 1.
    EXPECT_DOUBLE_EQ(exchangeRate("Z", 0), 1.0);  // no such company: rate 1
}

// This plain test has no fixture and so no registered window: Show fills the context and returns
// without an error.
TEST(ClsQuarnel, WithoutARegisteredWindowShowOnlyFillsTheContext) {
    clsQuarnel host;
    host.intGodownId = 3;
    host.Show();
    EXPECT_EQ(host.context().godownId, 3);
}

// A copy counts as a live object too: a and b raise the count by 2, and leaving the block brings
// it back to where it was.
TEST(ClsQuarnel, CountsTheObjectsAlive) {
    const int before = liveClsQuarnelObjects();
    {
        clsQuarnel a;
        clsQuarnel b = a;
        EXPECT_EQ(liveClsQuarnelObjects(), before + 2);
    }
    EXPECT_EQ(liveClsQuarnelObjects(), before);
}
