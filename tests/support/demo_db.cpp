#include "support/demo_db.h"

#include <unistd.h>

#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>
#include <string_view>

#include "demo/generator.h"

namespace quarnel::testing {
namespace {

namespace fs = std::filesystem;

fs::path cacheFolder() {
    if (const char* dir = std::getenv("QUARNEL_BINARY_DIR"); dir && *dir) return fs::path(dir) / "demo-test";
    return fs::temp_directory_path() / ("quarnel-test-" + std::to_string(::getuid()));
}

// A file made by this generator: the same schema and version stamp, and
// written after this executable was linked (a changed generator relinks it).
bool upToDate(const fs::path& file) {
    if (demo::storedGeneratorStamp(file.string()) != demo::generatorStamp()) return false;
    std::error_code ec;
    const auto linked = fs::last_write_time("/proc/self/exe", ec);
    return ec || fs::last_write_time(file, ec) >= linked;
}

}  // namespace

const std::string& demoDatabasePath() {
    // Test executables run in parallel and share the file: each reuses an up
    // to date file and otherwise writes a new one under a name of its own and
    // renames it into place (writeDemoDatabase does both).
    static const std::string path = [] {
        const fs::path folder = cacheFolder();
        fs::create_directories(folder);
        const fs::path file = folder / "quarnel-demo-small.db";
        if (!upToDate(file)) demo::writeDemoDatabase(file.string(), demo::DemoOptions{}, true);
        return file.string();
    }();
    return path;
}

bool testingOnServer() {
    const char* backend = std::getenv("QUARNEL_TEST_BACKEND");
    return backend && std::string_view(backend) == "postgres";
}

std::string demoLocation() {
    if (!testingOnServer()) return demoDatabasePath();
    const char* connect = std::getenv("QUARNEL_TEST_CONNECT");
    return std::string("odbc:") + (connect && *connect ? connect : "DSN=quarnel_pg");
}

db::ConnectionPtr openDemoConnection() {
    auto connection = std::make_shared<db::Connection>();
    connection->openLocation(demoLocation());
    return connection;
}

namespace {

// Waits until the standby has replayed the primary's write-ahead log up to
// where the primary is now (the demo world was loaded just before).
void waitForReplay(db::Connection& primary, db::Connection& standby) {
    const std::string lsn = primary.execute("select pg_current_wal_lsn()::text")->field(0).toText();
    for (int attempt = 0; attempt < 600; ++attempt) {
        if (standby.execute("select pg_last_wal_replay_lsn() >= ?::pg_lsn", db::CursorType::ForwardOnly, {lsn})
                ->field(0)
                .toBoolean()) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    throw std::runtime_error("the standby did not catch up with the primary within a minute");
}

}  // namespace

std::vector<ServerUnderTest> serversHoldingTheDemoWorld() {
    std::vector<ServerUnderTest> servers;
    if (!testingOnServer()) return servers;
    servers.push_back({"primary", openDemoConnection()});
    if (const char* standby = std::getenv("QUARNEL_TEST_STANDBY_CONNECT"); standby && *standby) {
        auto connection = std::make_shared<db::Connection>();
        connection->openLocation(std::string("odbc:") + standby);
        waitForReplay(*servers.front().connection, *connection);
        servers.push_back({"standby", connection});
    }
    return servers;
}

}  // namespace quarnel::testing
