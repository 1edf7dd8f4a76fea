// The error routine and the guard: what reaches the error log, and that no
// failure, not even of the routine itself, leaves a guarded procedure.
#include "entry/error_routine.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "common/error.h"
#include "entry/entry_fixture.h"
#include "suite/temp_error_log.h"

using namespace quarnel;
using quarnel::testing::TempErrorLog;

// The number is turned into its decimal text and its last five characters are kept, a minus sign
// included: -1234 is five characters and stays whole, -12345 becomes 12345, and 100000 becomes
// "00000", which is 0.
TEST(ShortenErrorNumber, KeepsTheLastFiveCharactersOfTheDecimalText) {
    struct Case {
        long number, expected;
    } cases[] = {
        {-2147217900, 17900}, {-2147467259, 67259}, {3021, 3021}, {-1234, -1234}, {13, 13},
        {-12345, 12345},      {123456, 23456},      {100000, 0},  {0, 0},         {-2147483648L, 83648},
    };
    for (const Case& c : cases) EXPECT_EQ(shortenErrorNumber(c.number), c.expected) << c.number;
}

class ErrorRoutineTest : public quarnel::testing::DemoContextTest {
protected:
    // Each test's log is separate; lines() returns its entries with their fields indexed by name.
    TempErrorLog log;
};

TEST_F(ErrorRoutineTest, AGuardedFailureReachesTheLogWithTheUsersName) {
    const std::string userName =
        scalar("select username from lousers where userid=" + std::to_string(runContext().userId) +
               " and godownid=" + std::to_string(runContext().godownId));
    ASSERT_FALSE(userName.empty());

    // guarded catches the exception, reports it, and returns false, so nothing escapes to the
    // test.
    bool completed = guarded({"FrmFetch", "cboFetch_Click", ""}, [] {
        throw QuarnelError(errnum::TypeMismatch, "quarnel", "Type mismatch");
    });
    EXPECT_FALSE(completed);

    auto lines = log.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["form"], "FrmFetch");
    // The name comes from the lousers row matching both the context's user id and its godown id.
    EXPECT_EQ(lines[0]["user"], userName);
    EXPECT_EQ(lines[0]["procedure"], "cboFetch_Click");
    EXPECT_EQ(lines[0]["number"], 13);
    EXPECT_EQ(lines[0]["source"], "quarnel");
    EXPECT_EQ(lines[0]["description"], "Type mismatch");
    EXPECT_EQ(lines[0]["context"], "");

    // The observer receives the report before any shortening of its number and with the user id
    // from the context.
    ASSERT_EQ(reports.size(), 1u);  // the seven fields as the guard passed them
    EXPECT_EQ(reports[0].userId, runContext().userId);
    EXPECT_EQ(reports[0].formName, "FrmFetch");
}

TEST_F(ErrorRoutineTest, ShortensTheNumberButTheObserverSeesItAsPassed) {
    guarded({"frmnewReport", "cmdok_Click ", "N/A"}, [] {
        throw QuarnelError(errnum::ConnectionFailed, "Microsoft OLE DB", "Unspecified error");
    });
    auto lines = log.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["number"], 67259);
    EXPECT_EQ(lines[0]["procedure"], "cmdok_Click ");
    EXPECT_EQ(lines[0]["context"], "N/A");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, errnum::ConnectionFailed);
}

TEST_F(ErrorRoutineTest, AUserWithoutARowForThisGodownIsLoggedWithAnEmptyName) {
    // The routine is called directly with the seven fields; the user id 32000 has no lousers row
    // for this godown, so the name is logged as empty.
    errorRoutine({"frmnewReport", 32000, "Loadreports", 3021, "db", "No current record", ""});
    auto lines = log.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["user"], "");
    EXPECT_EQ(lines[0]["number"], 3021);
}

TEST_F(ErrorRoutineTest, OtherExceptionsAreReportedWithANumberToo) {
    // An exception that is not a QuarnelError is still given a number, SubscriptOutOfRange for
    // std::out_of_range, and its what() text is used as the description.
    guarded({"frmnewReport", "HideControls", ""}, [] { throw std::out_of_range("index 7"); });
    auto lines = log.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["number"], errnum::SubscriptOutOfRange);
    EXPECT_EQ(lines[0]["description"], "index 7");
}

TEST_F(ErrorRoutineTest, AFailingUserLookupStillLeavesTheReportInTheLog) {
    // On an unopened connection the user lookup inside the error routine fails; the guard still
    // leaves one log line with an empty user and writes the procedure name to stderr.
    runContext().connection = std::make_shared<db::Connection>();  // never opened
    ::testing::internal::CaptureStderr();
    EXPECT_NO_THROW(guarded({"frmnewReport", "Form_Load ", ""}, [] {
        throw QuarnelError(errnum::ConnectionClosed, "db", "Operation is not allowed when the object is closed");
    }));
    std::string fallback = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(fallback.find("Form_Load"), std::string::npos);
    const ErrorReport first = reports.at(0);
    // Called without the guard, the routine throws on the same lookup, and afterwards the log
    // still holds only the one line.
    EXPECT_THROW(errorRoutine(first), QuarnelError);  // the routine itself is not guarded

    auto lines = log.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["procedure"], "Form_Load ");
    EXPECT_EQ(lines[0]["user"], "");
    EXPECT_EQ(lines[0]["number"], errnum::ConnectionClosed);
}

TEST_F(ErrorRoutineTest, AnUnwritableLogGoesToStderrWithoutThePassword) {
    // A folder at the log's path keeps the file from opening, so the report falls back to stderr,
    // which names the procedure and the log path and must leave out the password taken from
    // settings.
    std::filesystem::create_directories(log.path());  // a folder where the log file should be
    const std::string password = settings().adminPassword;
    ::testing::internal::CaptureStderr();
    EXPECT_NO_THROW(guarded({"frmnewReport", "ShowReport", ""}, [&] {
        throw QuarnelError(-2147217843, "ODBC", "Login failed: DSN=admindsnv2;PWD=" + password);
    }));
    std::string fallback = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(fallback.find("ShowReport"), std::string::npos);
    EXPECT_NE(fallback.find(log.path()), std::string::npos);  // why the log failed
    EXPECT_EQ(fallback.find(password), std::string::npos);
}
