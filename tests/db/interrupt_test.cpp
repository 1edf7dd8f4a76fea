// A connection's interrupter ends a statement that is still working towards
// its first row, from another thread, on both backends (the server one only
// where QUARNEL_TEST_CONNECT names a server).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "common/error.h"
#include "db/connection.h"
#include "db/odbc_backend.h"
#include "temp_database.h"

using namespace quarnel;

namespace {

// Runs sql (which would take hours) while another thread calls interrupt
// until it has ended; returns the error it ended with.
QuarnelError interruptedError(const std::function<void()>& run, const std::function<void()>& interrupt) {
    std::atomic<bool> ended{false};
    std::thread stopper([&] {
        // Again and again: a call made before the statement starts does nothing.
        while (!ended.load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            interrupt();
        }
    });
    try {
        run();
    } catch (const QuarnelError& e) {
        ended = true;
        stopper.join();
        return e;
    }
    ended = true;
    stopper.join();
    ADD_FAILURE() << "the statement ran to its end";
    return QuarnelError(0, "", "");
}

}  // namespace

TEST(Interrupter, EndsAnSqliteStatementBeforeItsFirstRow) {
    const quarnel::testing::TempDatabase fixture("create table t (n integer);");
    db::Connection connection;
    connection.openSqlite(fixture.path());
    const auto error = interruptedError(
        [&] {
            connection.execute("with recursive c(n) as (select 1 union all select n + 1 from c where n < 100000000000) "
                               "select count(*) from c");
        },
        connection.interrupter());
    EXPECT_EQ(error.source(), "SQLite");
    EXPECT_NE(error.description().find("interrupted"), std::string::npos) << error.description();

    // The connection still serves the next statement, and an interrupter
    // outliving its connection does nothing.
    EXPECT_EQ(connection.execute("select 7")->field(0).toInteger(), 7);
    const auto late = connection.interrupter();
    connection.close();
    late();
    db::Connection unopened;
    unopened.interrupter()();
}

TEST(Interrupter, CancelsAServerStatementBeforeItsFirstRow) {
    const char* server = std::getenv("QUARNEL_TEST_CONNECT");
    if (!server || !*server) GTEST_SKIP() << "QUARNEL_TEST_CONNECT not set";
    db::OdbcBackend backend(server);
    const auto error = interruptedError([&] { backend.open("select pg_sleep(3600)", db::CursorType::ForwardOnly, {}); },
                                        backend.interrupter());
    EXPECT_NE(error.description().find("cancel"), std::string::npos) << error.description();
    EXPECT_EQ(backend.open("select 7", db::CursorType::ForwardOnly, {})->field(0).toInteger(), 7);
}
