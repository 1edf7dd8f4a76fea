#include "support/demo_db.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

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

db::ConnectionPtr openDemoConnection() {
    auto connection = std::make_shared<db::Connection>();
    connection->openSqlite(demoDatabasePath());
    return connection;
}

}  // namespace quarnel::testing
