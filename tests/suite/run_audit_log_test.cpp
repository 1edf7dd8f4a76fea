// The audit log as written and read back: secrets masked as in the error log,
// and the listing's filters.
#include <gtest/gtest.h>

#include <fstream>

#include "common/settings.h"
#include "suite/run_audit.h"
#include "temp_error_log.h"

using namespace quarnel;
using quarnel::testing::TempErrorLog;

namespace {

TEST(RunAuditLog, PasswordsInTheCriteriaAreMasked) {
    TempErrorLog log;
    Settings s = settings();
    s.adminPassword = "uqw-secret";
    const Settings saved = settings();
    setSettings(s);
    suite::ReportRunRecord r;
    r.reportKey = "Itemstock";
    r.fields = {{0, "strConn;DSN=suite;PWD=hunter2;true"}, {1, "strNote;uqw-secret;true"}};
    r.formula = "{a.b} = 'uqw-secret'";
    suite::appendRunRecord(r);
    setSettings(saved);

    const std::string text = TempErrorLog::lines(suite::auditLogPath()).front().dump();
    for (const char* secret : {"hunter2", "uqw-secret"}) EXPECT_EQ(text.find(secret), std::string::npos) << text;
    EXPECT_NE(text.find("PWD=***"), std::string::npos);
}

TEST(RunAuditLog, TheListingFiltersByDayUserAndReport) {
    TempErrorLog log;
    const struct { std::int16_t user; const char* report; } runs[] = {{1, "Itemstock"}, {3, "Itemstock"}, {1, "Stockout"}};
    for (const auto& run : runs) {
        suite::ReportRunRecord r;
        r.userId = run.user;
        r.reportKey = run.report;
        suite::appendRunRecord(r);
    }
    const DateTime today = DateTime::today();
    struct Query { suite::AuditQuery query; std::size_t found; };
    const Query queries[] = {
        {{}, 3},
        {{today, std::nullopt, std::nullopt}, 3},
        {{today.addDays(1), std::nullopt, std::nullopt}, 0},
        {{std::nullopt, 1, std::nullopt}, 2},
        {{std::nullopt, 1, "Stockout"}, 1},
        {{std::nullopt, std::nullopt, "Items"}, 0},
    };
    for (const auto& q : queries) EXPECT_EQ(suite::readRunRecords(suite::auditLogPath(), q.query).size(), q.found);
}

}  // namespace

namespace {

// A record cut short by a failed write (a full disk, a killed process) stays
// one unreadable line, counted as such: the run after it is kept whole, where
// it was appended to the torn line and both were lost.
TEST(RunAuditLog, ARecordCutShortDoesNotTakeTheNextOneWithIt) {
    TempErrorLog log;
    suite::ReportRunRecord first;
    first.reportKey = "Itemstock";
    suite::appendRunRecord(first);
    {
        std::ofstream torn(suite::auditLogPath(), std::ios::app);
        torn << R"({"time":"2026-03-31T10:00:00+0000","report":"Stoc)";  // no line end: the write stopped here
    }
    suite::ReportRunRecord next;
    next.reportKey = "Stockout";
    suite::appendRunRecord(next);

    long unreadable = 0;
    const auto records = suite::readRunRecords(suite::auditLogPath(), {}, &unreadable);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].value("report", ""), "Itemstock");
    EXPECT_EQ(records[1].value("report", ""), "Stockout");
    EXPECT_EQ(unreadable, 1);
}

}  // namespace
