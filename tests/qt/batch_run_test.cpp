// `quarnel batch` started as cron starts it: three jobs, the middle one
// failing, run one after another with a summary line each; the runs that
// printed are listed by `quarnel audit`.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/demo_db.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int exitCode = -1;
    std::string out;
};

class BatchRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("quarnel-batch-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "out");
    }
    void TearDown() override { fs::remove_all(dir_); }

    Outcome quarnel(const std::string& args) {
        const char* bin = std::getenv("QUARNEL_BINARY_DIR");
        const std::string binaryDir = bin ? bin : fs::current_path().string();  // CTest runs in the build tree
        // From another folder, as cron does: the jobs file's paths hold.
        const std::string command = "cd / && env QUARNEL_ERROR_LOG='" + (dir_ / "logs" / "error.log").string() +
                                    "' '" + binaryDir + "/app/quarnel' " + args +
                                    " 2>'" + (dir_ / "stderr.txt").string() + "'";
        Outcome o;
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe) return o;
        std::array<char, 4096> buffer{};
        while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) o.out.append(buffer.data(), n);
        const int status = ::pclose(pipe);
        o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return o;
    }

    fs::path dir_;
};

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

TEST_F(BatchRun, AFailedJobIsReportedAndTheNextOneRuns) {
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
    const Outcome batch = quarnel("batch '" + (dir_ / "jobs.toml").string() + "' --today 2026-03-31");
    EXPECT_EQ(batch.exitCode, 1) << batch.out;
    const auto summary = lines(batch.out);
    ASSERT_EQ(summary.size(), 3u) << batch.out;
    EXPECT_EQ(summary[0].rfind("job 1 stock: printed ", 0), 0u) << summary[0];
    EXPECT_NE(summary[0].find((dir_ / "out" / "stock-2026-03-31.csv").string()), std::string::npos);
    EXPECT_EQ(summary[1], "job 2 GbincardAudit: FAILED: Select Category (error 5, quarnel)");
    EXPECT_EQ(summary[2].rfind("job 3 despatches: printed ", 0), 0u) << summary[2];
    EXPECT_TRUE(fs::exists(dir_ / "out" / "stock-2026-03-31.csv"));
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
    EXPECT_NE(third["fields"].dump().find("01/03/2026"), std::string::npos) << third["fields"].dump();
    EXPECT_EQ(lines(quarnel("audit --report Stockout").out).size(), 0u);
}

}  // namespace
