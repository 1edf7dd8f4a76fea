// The audit log as written and read back: secrets masked as in the error log,
// and the listing's filters.
#include <gtest/gtest.h>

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
