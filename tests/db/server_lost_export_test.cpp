// `quarnel run --connect ... --out FILE.pdf` losing its server session while
// the report's rows are being read: a clear error naming the data source, a
// non-zero exit, and nothing under the file's name or beside it. The run is
// held at the report's statement by a lock this test takes on the stock
// table, so the session is ended at that moment every time, not by luck.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "common/error.h"
#include "db/odbc_backend.h"

namespace {

namespace fs = std::filesystem;
using namespace quarnel;
using db::CursorType;
using db::OdbcBackend;

constexpr const char* kApplication = "quarnel-lost-server-test";

std::string serverConnection() {
    const char* c = std::getenv("QUARNEL_TEST_CONNECT");
    return c ? c : "";
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ServerLostDuringExport, FailsClearlyAndLeavesNoFile) {
    if (serverConnection().empty()) GTEST_SKIP() << "QUARNEL_TEST_CONNECT not set";
    const fs::path dir = fs::temp_directory_path() / ("quarnel-lost-server-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path out = dir / "stock.pdf";

    OdbcBackend locker(serverConnection(), /*readOnly=*/false);
    locker.begin();
    locker.run("LOCK TABLE MOiGodownStock IN ACCESS EXCLUSIVE MODE");

    const char* bin = std::getenv("QUARNEL_BINARY_DIR");
    const std::string command = (bin ? bin : ".") + std::string("/app/quarnel run --connect '") + serverConnection() +
                                ";pqopt={application_name=" + kApplication + "}' --node Itemstock --out '" +
                                out.string() + "' --json >'" + (dir / "run.json").string() + "' 2>'" +
                                (dir / "run.err").string() + "'";
    std::thread run([&] {
        const int status = std::system(command.c_str());
        std::ofstream(dir / "status") << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    });

    // Wait for the run to queue behind the lock, then end its session as a
    // stopping server ends it.
    OdbcBackend watcher(serverConnection());
    long long pid = 0;
    for (int i = 0; i < 600 && pid == 0; ++i) {
        auto rs = watcher.open("select pid from pg_stat_activity where application_name = ? and wait_event_type = 'Lock'",
                               CursorType::ForwardOnly, {db::Value(std::string(kApplication))});
        if (!rs->eof()) pid = rs->field(0).toInteger();
        else std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (pid != 0) watcher.open("select pg_terminate_backend(?)", CursorType::ForwardOnly, {db::Value(pid)});
    locker.rollback();
    run.join();
    ASSERT_NE(pid, 0) << "the run never reached the report's statement: " << readFile(dir / "run.err");

    EXPECT_NE(readFile(dir / "status"), "0");
    const auto json = nlohmann::json::parse(readFile(dir / "run.json"), nullptr, false);
    ASSERT_FALSE(json.is_discarded()) << readFile(dir / "run.json");
    ASSERT_FALSE(json["errors"].empty()) << json.dump();
    const std::string message = json["errors"].dump() + readFile(dir / "run.err");
    EXPECT_NE(message.find("quarnel_pg"), std::string::npos) << message;
    EXPECT_EQ(message.find("Password"), std::string::npos) << message;
    EXPECT_FALSE(fs::exists(out));
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "run.json" || name == "run.err" || name == "status") << "left behind: " << name;
    }
    std::cout << "[ reported ] " << json["errors"].dump() << "\n";
    fs::remove_all(dir);
}

}  // namespace
