// The audit line every OK leaves: one per run, whatever way it ended, with
// the criteria as sent, in an owner-only file beside the error log.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "entry/run_context.h"
#include "request_window_fixture.h"
#include "suite/run_audit.h"
#include "suite/temp_error_log.h"

using namespace quarnel;
using namespace quarnel::testing;

namespace {

using RunAuditTest = RequestWindowTest;

// Each case gets a fresh engine with its own record count, optionally set to fail on run, then
// clicks ITEMDTS and OK. The line for that case is the last one in the audit file.
TEST_F(RunAuditTest, EachOutcomeLeavesOneLineWithTheCriteriaAsSent) {
    TempErrorLog log;
    const std::string auditLog = suite::auditLogPath();
    struct Case {
        const char* outcome;
        long records;  // what the engine counts
        bool fails, reversedDates;
    };
    const Case cases[] = {
        {"printed", 12, false, false},
        {"no data", 0, false, false},
        {"failed", -1, true, false},
        {"stopped", 12, false, true},
    };
    for (const auto& c : cases) {
        attachEngine();
        engine->recordCount = c.records;
        if (c.fails) engine->failOn("run", QuarnelError(20599, "engine", "The data source went away"));
        click("ITEMDTS");
        // A reversed date range ends the run as stopped with records left null, so the fields are
        // not compared for that case.
        if (c.reversedDates) dates({2026, 3, 31}, {2026, 3, 1});
        ok();

        const auto lines = TempErrorLog::lines(auditLog);
        ASSERT_FALSE(lines.empty()) << c.outcome;
        const auto& line = lines.back();
        EXPECT_EQ(line["outcome"], c.outcome);
        EXPECT_EQ(line["report"], "ITEMDTS");
        EXPECT_EQ(line["user_id"], runContext().userId);
        EXPECT_EQ(line["user_name"], window().userName);
        EXPECT_EQ(line["godown_id"], runContext().godownId);
        EXPECT_EQ(line["godown_name"], window().godownName);
        EXPECT_NE(line["report_file"].get<std::string>().find("RptItemDespatchTOShop.rpt"), std::string::npos);
        EXPECT_TRUE(line["exports"].empty());
        EXPECT_GE(line["duration_ms"].get<long>(), 0);
        if (c.reversedDates) {
            EXPECT_TRUE(line["records"].is_null());
            continue;
        }
        // The fields and formula exactly as the engine received them.
        ASSERT_EQ(line["fields"].size(), engine->parameterFields().size()) << c.outcome;
        for (const auto& field : line["fields"])
            EXPECT_EQ(engine->parameterField(field["slot"].get<int>()), field["text"].get<std::string>());
        EXPECT_EQ(line["formula"], *engine->formula());
        if (c.fails) {
            EXPECT_EQ(line["error"]["number"], 20599);
            EXPECT_EQ(line["error"]["description"], "The data source went away");
        } else {
            EXPECT_EQ(line["records"], c.records);
            EXPECT_TRUE(line["error"].is_null());
        }
    }
    // Across the four cases, exactly one line each was appended.
    EXPECT_EQ(TempErrorLog::lines(auditLog).size(), std::size(cases));

    struct stat st {};
    ASSERT_EQ(::stat(auditLog.c_str(), &st), 0);
    // Only the owner may read or write the audit file.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

}  // namespace
