// `quarnel batch` started as cron starts it: three jobs, the middle one
// failing, run one after another with a summary line each; the runs that
// printed are listed by `quarnel audit`.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/command_output.h"
#include "support/demo_db.h"

namespace {

namespace fs = std::filesystem;

// Outcome holds the exit status and standard output of one command; exitCode is -1 until it is
// filled in.
struct Outcome {
    int exitCode = -1;
    std::string out;
};

class BatchRun : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the folder name keeps concurrent test processes apart. Anything left
        // over is removed before "out" is created for the job outputs.
        dir_ = fs::temp_directory_path() / ("quarnel-batch-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "out");
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the app through a shell from the root folder. stderr goes to stderr.txt, and the error
    // log goes inside the test folder, so nothing is written outside it.
    Outcome quarnel(const std::string& args) {
        // QUARNEL_BINARY_DIR wins; otherwise the binary is looked for under the current folder.
        const char* bin = std::getenv("QUARNEL_BINARY_DIR");
        const std::string binaryDir = bin ? bin : fs::current_path().string();  // CTest runs in the build tree
        // From another folder, as cron does: the jobs file's paths hold.
        const std::string command = "cd / && env QUARNEL_ERROR_LOG='" + (dir_ / "logs" / "error.log").string() +
                                    "' '" + binaryDir + "/app/quarnel' " + args +
                                    " 2>'" + (dir_ / "stderr.txt").string() + "'";
        const auto run = quarnel::testing::runCommand(command);
        Outcome o;
        o.out = run.out;
        o.exitCode = run.exitCode;
        return o;
    }

    fs::path dir_;
};

// Splits at newlines. A final newline adds no empty entry, so a blank output gives zero lines.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

TEST_F(BatchRun, AFailedJobIsReportedAndTheNextOneRuns) {
    // Shared defaults give the database and date. "out" works as either an array or a single
    // string. The second job has no name, so its summary uses the node name; it sets no fields and
    // is expected to fail.
    std::ofstream(dir_ / "jobs.toml") << "[defaults]\n"
                                         "db = '" << quarnel::testing::demoDatabasePath() << "'\n"
                                         "date = 'today'\n"
                                         "\n"
                                         "[[job]]\n"
                                         "name = 'stock'\n"
                                         "node = 'Itemstock'\n"
                                         "set = ['lstcate=2,3']\n"
                                         "out = ['out/stock-{date}.csv']\n"
                                         "\n"
                                         "[[job]]\n"
                                         "node = 'GbincardAudit'\n"
                                         "out = 'out/bincard-{date}.csv'\n"
                                         "\n"
                                         "[[job]]\n"
                                         "name = 'despatches'\n"
                                         "node = 'ITEMDTS'\n"
                                         "set = ['dtpBinCardFrom=today-30', 'dtpBinCardTo=today']\n"
                                         "out = 'out/despatch-{date}.csv'\n";
    // --today fixes what "today" means, so the {date} paths and relative dates are predictable.
    const Outcome batch = quarnel("batch '" + (dir_ / "jobs.toml").string() + "' --today 2026-03-31");
    // The batch exits with 1 because one job failed, yet all three jobs ran and each has one
    // summary line.
    EXPECT_EQ(batch.exitCode, 1) << batch.out;
    const auto summary = lines(batch.out);
    ASSERT_EQ(summary.size(), 3u) << batch.out;
    // rfind with position 0 checks that the line starts with the given text.
    EXPECT_EQ(summary[0].rfind("job 1 stock: printed ", 0), 0u) << summary[0];
    EXPECT_NE(summary[0].find((dir_ / "out" / "stock-2026-03-31.csv").string()), std::string::npos);
    EXPECT_EQ(summary[1], "job 2 GbincardAudit: FAILED: Select Category (error 5, quarnel)");
    EXPECT_EQ(summary[2].rfind("job 3 despatches: printed ", 0), 0u) << summary[2];
    EXPECT_TRUE(fs::exists(dir_ / "out" / "stock-2026-03-31.csv"));
    // The failed job leaves no output file behind.
    EXPECT_FALSE(fs::exists(dir_ / "out" / "bincard-2026-03-31.csv"));
    EXPECT_TRUE(fs::exists(dir_ / "out" / "despatch-2026-03-31.csv"));

    // The two runs, with their files and the relative dates resolved.
    const Outcome audit = quarnel("audit --json --user 1");
    const auto logged = lines(audit.out);
    ASSERT_EQ(logged.size(), 2u) << audit.out;
    const auto first = nlohmann::json::parse(logged[0]);
    const auto third = nlohmann::json::parse(logged[1]);
    EXPECT_EQ(first["report"], "Itemstock");
    EXPECT_EQ(first["outcome"], "printed");
    EXPECT_EQ(first["exports"], nlohmann::json::array({(dir_ / "out" / "stock-2026-03-31.csv").string()}));
    EXPECT_EQ(third["report"], "ITEMDTS");
    // The relative from-date "today-30" is stored resolved, in day/month/year form, among the
    // logged fields.
    EXPECT_NE(third["fields"].dump().find("01/03/2026"), std::string::npos) << third["fields"].dump();
    // Filtering by a report no job ran gives no lines.
    EXPECT_EQ(lines(quarnel("audit --report Stockout").out).size(), 0u);
}

// "out/../out/…" names the same file as the first job's dated output once the path is normalised.
// The batch must refuse before any job runs, print nothing to stdout, and leave "out" empty.
TEST_F(BatchRun, JobsSharingAnOutputAreRefusedBeforeAnyRuns) {
    std::ofstream(dir_ / "jobs.toml") << "[defaults]\n"
                                         "db = '" << quarnel::testing::demoDatabasePath() << "'\n"
                                         "[[job]]\n"
                                         "name = 'stock'\n"
                                         "node = 'Itemstock'\n"
                                         "out = ['out/first.csv', 'out/stock-{date}.csv']\n"
                                         "[[job]]\n"
                                         "name = 'again'\n"
                                         "node = 'Itemstock'\n"
                                         "out = 'out/../out/stock-2026-03-31.csv'\n";
    const Outcome batch = quarnel("batch '" + (dir_ / "jobs.toml").string() + "' --today 2026-03-31");
    EXPECT_EQ(batch.exitCode, 1);
    EXPECT_EQ(batch.out, "");
    std::stringstream err;
    err << std::ifstream(dir_ / "stderr.txt").rdbuf();
    // The error names both jobs and the normalised path they share.
    EXPECT_NE(err.str().find("job 1 (stock) and job 2 (again): both write '" + (dir_ / "out" / "stock-2026-03-31.csv").string() + "'"),
              std::string::npos) << err.str();
    EXPECT_TRUE(fs::is_empty(dir_ / "out"));
}

// SIGTERM while the second job runs: that job stops and writes nothing (the
// file it would have replaced stays as it was), its line says so, no later
// job runs, and the batch ends as a stopped `quarnel run` does.
TEST_F(BatchRun, ASignalStopsTheJobRunningAndTheJobsAfterIt) {
    // The second job reads a copy of the demo that the test holds locked, so
    // that the signal surely finds it running.
    const fs::path locked = dir_ / "locked.db";
    // The second job reads its own copy of the demo database, so only that job is blocked by the
    // lock.
    fs::copy_file(quarnel::testing::demoDatabasePath(), locked);
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(locked.c_str(), &holder), SQLITE_OK);
    // With the delete journal mode, BEGIN EXCLUSIVE keeps the copy locked, so the second job
    // cannot finish before the signal arrives.
    ASSERT_EQ(sqlite3_exec(holder, "PRAGMA journal_mode=DELETE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(holder);
    // This earlier file must survive the stopped job unchanged.
    std::ofstream(dir_ / "out" / "second.csv") << "earlier run";
    std::ofstream(dir_ / "jobs.toml") << "[[job]]\n"
                                         "name = 'first'\n"
                                         "db = '" << quarnel::testing::demoDatabasePath() << "'\n"
                                         "node = 'Itemstock'\n"
                                         "out = 'out/first.csv'\n"
                                         "[[job]]\n"
                                         "name = 'second'\n"
                                         "db = '" << locked.string() << "'\n"
                                         "node = 'Itemstock'\n"
                                         "out = ['out/second.csv', 'out/second.pdf']\n"
                                         "[[job]]\n"
                                         "name = 'third'\n"
                                         "db = '" << quarnel::testing::demoDatabasePath() << "'\n"
                                         "node = 'Itemstock'\n"
                                         "out = 'out/third.csv'\n";
    // The pipe carries the child's stdout, so summary lines can be read as soon as they are
    // printed.
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const char* bin = std::getenv("QUARNEL_BINARY_DIR");
    const std::string quarnelBin = (bin ? std::string(bin) : fs::current_path().string()) + "/app/quarnel";
    const std::string jobs = (dir_ / "jobs.toml").string();
    // fork and execl make the child pid the quarnel process itself, so SIGTERM reaches it directly
    // rather than a shell.
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        ::dup2(pipeFds[1], STDOUT_FILENO);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        ::setenv("QUARNEL_ERROR_LOG", (dir_ / "logs" / "error.log").c_str(), 1);
        ::execl(quarnelBin.c_str(), "quarnel", "batch", jobs.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    // The parent closed its write end, so fgets sees end of file once the child exits.
    FILE* out = ::fdopen(pipeFds[0], "r");
    ASSERT_NE(out, nullptr);
    std::vector<std::string> summary;
    char line[4096];
    // This blocks until the first summary line arrives; by then the second job has started and
    // waits on the lock.
    if (std::fgets(line, sizeof line, out)) summary.emplace_back(line);  // the first job is done
    ::kill(child, SIGTERM);
    // The lock is released only after the signal was sent, so the second job was still running
    // when the signal came.
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    while (std::fgets(line, sizeof line, out)) summary.emplace_back(line);
    std::fclose(out);
    int status = 0;
    ::waitpid(child, &status, 0);

    // The process must exit on its own with 130, the same as a stopped run, rather than being
    // killed by the signal.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself";
    EXPECT_EQ(WEXITSTATUS(status), 130);
    // Only two lines: the third job never started.
    ASSERT_EQ(summary.size(), 2u);
    EXPECT_EQ(summary[0].rfind("job 1 first: printed ", 0), 0u) << summary[0];
    EXPECT_EQ(summary[1], "job 2 second: STOPPED: The report was stopped before it was finished. Nothing was written.\n");
    std::stringstream second;
    second << std::ifstream(dir_ / "out" / "second.csv").rdbuf();
    // The stopped job left second.csv as it was and created no second.pdf.
    EXPECT_EQ(second.str(), "earlier run");
    std::vector<std::string> left;
    // The directory listing is sorted so the comparison does not depend on iteration order;
    // third.csv must be absent.
    for (const auto& e : fs::directory_iterator(dir_ / "out")) left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"first.csv", "second.csv"}));
}

}  // namespace
