// A run reads its rows once and keeps them: a read a standby cancels is
// started again once (and the error log says so), and rows that cannot be
// kept fail the run with the temporary folder named, instead of being read
// from the database again later.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "common/settings.h"
#include "engine/rows/kept_rows.h"
#include "report_fixture.h"
#include "support/small_disk.h"

namespace quarnel::engine {
namespace {

namespace fs = std::filesystem;
using testing::groupedDocument;
using testing::groupedSource;

// The failure text a source raises for its broken read; the first test looks for parts of it in
// the error log, and the loop below expects it back whole as the run's error description.
constexpr const char* kRecoveryConflict =
    "[40001] ERROR: canceling statement due to conflict with recovery; DETAIL: User query might have needed to see "
    "row versions that must be removed.";

// Each test gets its own folder under the system temporary directory, named by process id, and the
// error log is pointed into it, so errorLog() sees only what this test's runs wrote.
class RunRead : public ::testing::Test {
protected:
    void SetUp() override {
        // The global settings are saved before errorLogPath is changed so that TearDown can put
        // all of them back for the tests that follow.
        saved_ = settings();
        dir_ = fs::temp_directory_path() / ("quarnel-run-read-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        settings().errorLogPath = (dir_ / "error.log").string();
    }
    void TearDown() override {
        setSettings(saved_);
        fs::remove_all(dir_);
    }
    std::string errorLog() const {
        std::ifstream in(dir_ / "error.log");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path dir_;
    Settings saved_;
};

TEST_F(RunRead, AStandbysConflictWithRecoveryIsReadAgainOnceAndLogged) {
    auto source = groupedSource();
    // Opens are counted from 0 and only one open fails, at row 7, so the first read breaks partway
    // through the rows and the second read from the start completes.
    source->failFromOpen = 0;
    source->failingOpens = 1;
    source->failAtRow = 7;
    source->failure = kRecoveryConflict;
    auto doc = groupedDocument(source);
    EXPECT_EQ(source->opens, 2);
    // 18 is the fixture's 5 + 12 + 1 rows, so the rows read before the break at row 7 are not
    // counted twice.
    EXPECT_EQ(doc->recordCount(), 18);
    const std::string log = errorLog();
    EXPECT_NE(log.find("conflict with recovery"), std::string::npos) << log;
    EXPECT_NE(log.find("read again from the start"), std::string::npos) << log;

    // Twice in a row is the run's error; any other error is not read again.
    const std::pair<int, std::string> cases[] = {{-1, kRecoveryConflict}, {1, "the connection broke off"}};
    for (const auto& [failing, failure] : cases) {
        SCOPED_TRACE(failure);
        auto again = groupedSource();
        again->failFromOpen = 0;
        // With -1 the second read fails as well and the run ends after two opens; the other error
        // is not retried, so the run ends after one.
        again->failingOpens = failing;
        again->failAtRow = 7;
        again->failure = failure;
        try {
            groupedDocument(again);
            ADD_FAILURE() << "no error";
        } catch (const QuarnelError& e) {
            EXPECT_EQ(e.description(), failure);
        }
        EXPECT_EQ(again->opens, failing < 0 ? 2 : 1);
    }
}

TEST_F(RunRead, RowsTheTemporaryFolderCannotHoldFailTheRunNamingIt) {
    std::vector<Row> rows;
    // The rows go 5000 past KeptRows::kDefaultLimit, so keeping them, judging by the expected
    // error, needs room in the temporary folder that the small disk does not have.
    for (long i = 0; i < static_cast<long>(KeptRows::kDefaultLimit) + 5000; ++i) {
        rows.push_back({db::Value("A"), db::Value(fmt::format("item number {}", i)), db::Value(1.5), db::Value("2024-03-01")});
    }
    auto source = groupedSource(std::move(rows));
    const fs::path folder = dir_ / "tmp";
    quarnel::testing::SmallDisk full(folder);
    // Mounting the small file system needs root; without it the test is skipped rather than
    // failed.
    if (!full.mounted()) GTEST_SKIP() << "a small file system needs root";
    full.useAsTemporaryFolder();
    try {
        groupedDocument(source);
        ADD_FAILURE() << "no error";
    } catch (const QuarnelError& e) {
        EXPECT_EQ(e.description(), "The report's rows could not be kept for this run: the temporary folder '" +
                                       folder.string() + "' is full");
    }
    // One open shows that rows which cannot be kept end the run instead of sending the statement
    // to the database a second time.
    EXPECT_EQ(source->opens, 1) << "never read again from the database";
}

}  // namespace
}  // namespace quarnel::engine
