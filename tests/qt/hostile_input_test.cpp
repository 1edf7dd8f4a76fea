// The quarnel command, started as a user starts it, given what a clumsy user
// or an attacker gives it: malformed command lines, outputs that name the
// files the run reads, empty and hostile databases, writes that fail part-way.
// Each gets one clear sentence and an exit code, and never a half-written file.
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

#include "common/text.h"
#include "engine/output/xlsx_readback.h"
#include "support/command_output.h"
#include "support/demo_db.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Outcome {
    int exitCode = -1;
    std::string out, err;
};

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string quarnelBinary() {
    const char* dir = std::getenv("QUARNEL_BINARY_DIR");
    return std::string(dir ? dir : ".") + "/app/quarnel";
}

class HostileInput : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("quarnel-hostile-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "out");
        // Qt warns on the error output without a private runtime folder.
        fs::create_directories(dir_ / "run");
        fs::permissions(dir_ / "run", fs::perms::owner_all);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // `quarnel ARGS` through the shell; prefix goes before the command
    // (environment, ulimit), stderr is kept apart.
    Outcome shell(const std::string& args, const std::string& prefix = {}) {
        const fs::path err = dir_ / "stderr.txt";
        const std::string command = prefix + " env XDG_RUNTIME_DIR='" + (dir_ / "run").string() + "' QUARNEL_ERROR_LOG='" +
                                    (dir_ / "error.log").string() + "' " +
                                    quarnelBinary() + " " + args + " 2>'" + err.string() + "'";
        const auto run = quarnel::testing::runCommand(command);
        Outcome o;
        o.out = run.out;
        o.exitCode = run.exitCode;
        o.err = readFile(err);
        return o;
    }

    std::string demo() const { return "'" + quarnel::testing::demoDatabasePath() + "'"; }

    // A copy of the demo database changed by one SQL statement.
    fs::path changedDemo(const std::string& name, const std::string& sql) {
        const fs::path copy = dir_ / name;
        fs::copy_file(quarnel::testing::demoDatabasePath(), copy);
        const int rc = std::system(("sqlite3 '" + copy.string() + "' \"" + sql + "\"").c_str());
        EXPECT_EQ(rc, 0) << sql;
        return copy;
    }

    bool outEmpty() const { return fs::is_empty(dir_ / "out"); }
    fs::path out(const std::string& name) const { return dir_ / "out" / name; }

    fs::path dir_;
};

int lineCount(const std::string& text) {
    int n = 0;
    for (char c : text) n += c == '\n';
    return n;
}

TEST_F(HostileInput, EveryMalformedCommandLineIsOneLineAndExitTwo) {
    const char* cases[] = {
        "",
        "nosuch",
        "run --set lstcate",
        "run --key Enter",
        "run --set =1",
        "run --key =F3",
        "run --company abc",
        "run --company",
        "run --godown 1.5",
        "run --nosuch",
        "run stray",
        "run --out r.csv",
        "run --node Itemstock --out r.pdf --dry-run",
        "run --node Itemstock --records many --dry-run",
        "fetch",
        "fetch --text",
        "fetch --text x --set lstcate",
        "fetch --text x --key Enter",
        "fetch --text x --search-on ItemCode",
        "fetch --text x --limit -3",
        "fetch --text x --limit ten",
        "window --set lstcate",
        "window --key F3",
        "demo-db --size",
        "demo-db --seed x",
    };
    for (const char* args : cases) {
        SCOPED_TRACE(args);
        const Outcome o = shell(args);
        EXPECT_EQ(o.exitCode, 2) << o.err;
        EXPECT_EQ(lineCount(o.err), 1) << o.err;
        EXPECT_EQ(o.err.rfind("quarnel: ", 0), 0u) << o.err;
        EXPECT_TRUE(o.out.empty()) << o.out;
    }
    EXPECT_TRUE(outEmpty());
}

TEST_F(HostileInput, BadRunsAreOneClearSentenceAndWriteNothing) {
    const fs::path suite = dir_ / "suite.csv";  // a database whose name an export could take
    fs::copy_file(quarnel::testing::demoDatabasePath(), suite);
    const std::string before = readFile(suite);
    std::ofstream(dir_ / "empty.db").flush();
    fs::create_directories(dir_ / "config.toml");

    struct Case {
        const char* label;
        std::string args, prefix;
        const char* said;
    };
    const Case cases[] = {
        {"the output is the database", "run --db '" + suite.string() + "' --node Itemstock --out '" + suite.string() + "'", "",
         "it is the database this run reads"},
        {"the same by another spelling",
         "run --db '" + suite.string() + "' --node Itemstock --out '" + (dir_ / "out" / ".." / "suite.csv").string() + "'", "",
         "it is the database this run reads"},
        {"an empty database file", "run --db '" + (dir_ / "empty.db").string() + "' --node Itemstock", "", "is empty"},
        {"a settings folder", "run --db " + demo() + " --node Itemstock", "QUARNEL_CONFIG='" + (dir_ / "config.toml").string() + "'",
         "is a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const Outcome o = shell(c.args, c.prefix.empty() ? "" : "env " + c.prefix);
        EXPECT_EQ(o.exitCode, 1) << o.out << o.err;
        EXPECT_NE(o.err.find(c.said), std::string::npos) << o.err;
        EXPECT_EQ(o.err.find("error routine"), std::string::npos) << o.err;
        EXPECT_EQ(lineCount(o.err), 1) << o.err;
        EXPECT_TRUE(outEmpty());
    }
    EXPECT_EQ(readFile(suite), before) << "the database was replaced";
}

// A script reading --json learns why a file was not written (and, as a
// run's files are written together or not at all, that none was).
TEST_F(HostileInput, AnExportThatFailsIsInTheJsonErrors) {
    const Outcome o = shell("run --db " + demo() + " --node Itemstock --out /proc/x.pdf --out '" + out("r.csv").string() + "' --json");
    EXPECT_EQ(o.exitCode, 1);
    const json result = json::parse(o.out);
    EXPECT_TRUE(result["written"].empty()) << o.out;
    EXPECT_TRUE(outEmpty());
    ASSERT_EQ(result["errors"].size(), 1u) << o.out;
    EXPECT_NE(result["errors"][0]["description"].get<std::string>().find("'/proc/x.pdf'"), std::string::npos);
}

// Text no valid UTF-8, control characters and a cell longer than a sheet
// holds, straight from the database: every file is written and valid.
TEST_F(HostileInput, HostileTextInTheDatabaseStillGivesValidFiles) {
    const fs::path db = changedDemo("bad.db",
        "UPDATE aItem SET ItemDescription = CAST(x'fffe41' AS TEXT) || char(1, 11) || ItemDescription; "
        "UPDATE aItem SET Brand = replace(hex(zeroblob(17000)), '0', 'x') WHERE ItemID % 10 = 0");
    const Outcome o = shell("run --db '" + db.string() + "' --node Itemstock --out '" + out("r.xlsx").string() + "' --out '" +
                            out("r.csv").string() + "' --out '" + out("r.pdf").string() + "'");
    ASSERT_EQ(o.exitCode, 0) << o.out << o.err;
    std::string sheet;
    ASSERT_EQ(quarnel::engine::readWorksheets(out("r.xlsx"), [&](const std::string&, std::string_view p) { sheet.append(p); }), "");
    EXPECT_TRUE(quarnel::isValidUtf8(sheet));
    EXPECT_NE(sheet.find("\xef\xbf\xbd\xef\xbf\xbd" "A"), std::string::npos);
    EXPECT_EQ(sheet.find('\x01'), std::string::npos);
    EXPECT_TRUE(quarnel::isValidUtf8(readFile(out("r.csv"))));
    // Each repair said once, however many rows and files met it.
    EXPECT_EQ(lineCount(o.err), 2) << o.err;
    EXPECT_NE(o.err.find("not valid UTF-8"), std::string::npos) << o.err;
}

// A file size limit (SIGXFSZ ignored, so every write past it just fails)
// cuts the spreadsheet library's temporary files short: the run fails.
TEST_F(HostileInput, AWriteThatFailsPartWayLeavesNoFile) {
    const Outcome o = shell("run --db " + demo() + " --node Itemstock --out '" + out("big.xlsx").string() + "'",
                            "ulimit -f 20; trap '' XFSZ;");
    EXPECT_EQ(o.exitCode, 1) << o.out << o.err;
    EXPECT_NE(o.err.find("could not be written"), std::string::npos) << o.err;
    EXPECT_TRUE(outEmpty()) << fs::directory_iterator(dir_ / "out")->path();
}

// The last day there is selects what the day before it does (and more).
TEST_F(HostileInput, AnEndDateOfTheLastDayThereIsSelectsRows) {
    auto records = [&](const std::string& to) {
        const Outcome o = shell("run --db " + demo() + " --node ItmMove --set dtpBinCardFrom=2024-03-01 --set dtpBinCardTo=" + to +
                                " --out '" + out(to + ".csv").string() + "' --json");
        const json result = json::parse(o.out, nullptr, false);
        return result.is_discarded() ? -1L : result["records"].get<long>();
    };
    const long last = records("9999-12-31");
    EXPECT_GT(last, 0);
    EXPECT_EQ(last, records("9999-12-30"));
}

TEST_F(HostileInput, AFetchTextTooLongIsSaidSo) {
    const Outcome o = shell("fetch --db " + demo() + " --node Itemmove --on ItemDescription --text " + std::string(60000, 'x') + " --json");
    EXPECT_EQ(o.exitCode, 0) << o.err;
    const json result = json::parse(o.out);
    ASSERT_EQ(result["messages"].size(), 1u) << o.out.substr(0, 400);
    EXPECT_EQ(result["messages"][0]["text"], "The text to find is too long: type at most 1000 characters.");
    EXPECT_TRUE(result["errors"].empty());
}

}  // namespace
