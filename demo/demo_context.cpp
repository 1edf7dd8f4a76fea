#include "demo/demo_context.h"

#include <cstdlib>
#include <filesystem>

#include "demo/generator.h"

namespace quarnel::demo {

namespace fs = std::filesystem;

namespace {

// True for a program built in (and run from) the source tree, rather than
// an installed copy.
bool runFromSourceTree() {
    std::error_code ec;
    const fs::path exe = fs::canonical("/proc/self/exe", ec);
    const fs::path source = fs::canonical(QUARNEL_SOURCE_DIR, ec);
    if (ec || exe.empty()) return false;
    const auto rel = exe.lexically_relative(source);
    return !rel.empty() && *rel.begin() != "..";
}

}  // namespace

std::string defaultDemoDatabasePath() {
    if (const char* path = std::getenv("QUARNEL_DEMO_DB"); path && *path) return path;
    std::error_code ec;
    if (runFromSourceTree()) return (fs::path(QUARNEL_SOURCE_DIR) / "build" / "demo" / "quarnel-demo.db").string();
    fs::path data;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        data = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        data = fs::path(home) / ".local" / "share";
    } else {
        data = fs::temp_directory_path(ec);
    }
    return (data / "quarnel" / "demo.db").string();
}

void ensureDemoDatabase(const std::string& path) {
    std::error_code ec;
    if (fs::exists(path, ec)) return;
    try {
        writeDemoDatabase(path, DemoOptions{}, false);
    } catch (...) {
        // Another process may have made it in the meantime.
        if (!fs::exists(path, ec)) throw;
    }
}

}  // namespace quarnel::demo
