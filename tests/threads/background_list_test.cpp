// The brand list's thread: a stop ends the statement it waits on, on either
// backend, and closing the report window stops a read still running.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "common/error.h"
#include "reportwindow/background_list.h"
#include "support/demo_db.h"
#include "support/report_window_fixture.h"

namespace quarnel {
namespace {

using testing::ReportWindowTest;

// A statement that gives no row until it is interrupted.
std::string endlessStatement() {
    if (testing::testingOnServer()) return "SELECT pg_sleep(3600)";
    return "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) SELECT count(*) FROM n";
}

// Closing the window ends a brand read that is still running: the window
// closes, nothing is reported, and the list stays empty.
TEST_F(ReportWindowTest, ClosingTheWindowEndsABrandReadStillRunning) {
    testing::DemoCopy copy(
        "ALTER TABLE aItem RENAME TO aItemRows;"
        "CREATE VIEW aItem AS SELECT r.* FROM aItemRows r,"
        " (WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) SELECT x FROM n)");
    host.attendedWindows = true;  // read ahead, as in front of a person
    open({}, copy.path());
    ASSERT_TRUE(window().loaded());
    EXPECT_TRUE((*this)("cbobrand").entriesPending());
    (*this)("cmdCancel").click();
    EXPECT_FALSE(window().loaded());
    EXPECT_FALSE((*this)("cbobrand").entriesPending());
    EXPECT_EQ((*this)("cbobrand").listCount(), 0);
    EXPECT_TRUE(errors.empty()) << errors.front().description;
}

// On either backend: a stop ends the statement the thread waits on, and a
// read that failed on its own gives its failure to whoever takes it.
TEST(BackgroundList, StopEndsTheReadAndAFailureGoesToTheTaker) {
    const std::string location = testing::demoLocation();
    auto open = [location] {
        auto connection = std::make_shared<db::Connection>();
        connection->openLocation(location);
        return connection;
    };
    {
        std::atomic<bool> started{false};
        reportwindow::BackgroundList endless(open, [&started](const db::ConnectionPtr& connection) {
            started = true;
            connection->execute(endlessStatement())->eof();
            return std::vector<forms::ListEntry>{{"never", 1}};
        });
        while (!started) std::this_thread::yield();
        endless.stop();
        EXPECT_TRUE(endless.stoppedEarly());
        EXPECT_TRUE(endless.take().empty());
    }
    {
        reportwindow::BackgroundList failing(open, [](const db::ConnectionPtr& connection) {
            connection->execute("SELECT NoSuchColumn FROM aItem")->eof();
            return std::vector<forms::ListEntry>{};
        });
        EXPECT_THROW(failing.take(), QuarnelError);
        failing.stop();
        EXPECT_FALSE(failing.stoppedEarly());
    }
    {
        reportwindow::BackgroundList unopened([] { return std::make_shared<db::Connection>(); },
                                              [](const db::ConnectionPtr& connection) {
                                                  connection->execute("SELECT 1");
                                                  return std::vector<forms::ListEntry>{};
                                              });
        EXPECT_THROW(unopened.take(), QuarnelError);
    }
}

}  // namespace
}  // namespace quarnel
