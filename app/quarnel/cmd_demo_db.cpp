// quarnel demo-db: creates the demo database and shows what it holds.
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "app/quarnel/commands.h"
#include "demo/demo_context.h"
#include "demo/demo_summary.h"
#include "demo/generator.h"
#include "demo/server_load.h"
#include "common/settings.h"
#include "db/odbc_backend.h"

namespace quarnel::app {
namespace {

struct DemoDbOptions {
    std::string out;
    std::string connect;
    std::string size = "small";
    std::uint64_t seed = 1;
    bool force = false;
    bool show = false;
    bool plantDisagreements = false;
};

// The large database takes a while: an interrupted run removes its
// temporary file rather than leave a gigabyte of half a database behind.
char pendingFile[4096];

void removePendingAndStop(int signal) {
    if (pendingFile[0]) ::unlink(pendingFile);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void removeOnInterrupt(const std::string& file) {
    if (file.size() >= sizeof pendingFile) return;
    std::memcpy(pendingFile, file.c_str(), file.size() + 1);
    for (int s : {SIGINT, SIGTERM, SIGHUP}) std::signal(s, removePendingAndStop);
}

// On a server the world is generated into a temporary SQLite file first
// and copied over, so both backends hold exactly the same rows.
int loadDemoOnServer(const DemoDbOptions& o) {
    demo::DemoOptions options = demo::optionsForSize(o.size);
    options.seed = o.seed;
    options.plantDisagreements = o.plantDisagreements;
    const std::string path =
        (std::filesystem::temp_directory_path() / ("quarnel-demo-load-" + std::to_string(::getpid()) + ".db")).string();
    removeOnInterrupt(demo::temporaryDemoPath(path));
    struct Remove {
        std::string path;
        ~Remove() {
            std::error_code ec;
            std::filesystem::remove(path, ec);
        }
    } removeAfterwards{path};
    demo::writeDemoDatabase(path, options, true);
    removeOnInterrupt(path);  // the whole world written: now the file itself is what a stop leaves
    demo::loadDemoIntoServer(path, o.connect, o.force, [](const std::string& line) { std::cerr << line << "\n"; });
    std::cout << "Loaded the demo world into " << describeConnectionString(db::odbcConnectionString(o.connect)) << " ("
              << options.items << " items, " << options.movements << " movements, seed " << options.seed << ")\n";
    return 0;
}

int runDemoDb(const DemoDbOptions& o) {
    if (!o.connect.empty()) return loadDemoOnServer(o);
    const std::string path = o.out.empty() ? demo::defaultDemoDatabasePath() : o.out;
    std::error_code ec;
    // --show on an existing database only shows it; --force makes it anew.
    if (o.force || !o.show || !std::filesystem::exists(path, ec)) {
        demo::DemoOptions options = demo::optionsForSize(o.size);
        options.seed = o.seed;
        options.plantDisagreements = o.plantDisagreements;
        removeOnInterrupt(demo::temporaryDemoPath(path));
        demo::writeDemoDatabase(path, options, o.force);
        std::cout << "Wrote " << path << " (" << options.items << " items, " << options.movements
                  << " movements, seed " << options.seed << ")\n";
    }
    if (o.show) demo::printDemoSummary(path, std::cout);
    return 0;
}

const RegisterCommand registration{Command{[](CLI::App& app) -> std::function<int()> {
    auto options = std::make_shared<DemoDbOptions>();
    CLI::App* sub = app.add_subcommand("demo-db", "Create the demo database (or show what it holds)");
    sub->add_option("--out", options->out, "Database file (default: " + demo::defaultDemoDatabasePath() + ")");
    sub->add_option("--connect", options->connect,
                    "Load the demo world into this ODBC data source (a PostgreSQL server) instead of a file")
        ->excludes("--out");
    sub->add_option("--size", options->size, "small, large (1,000,000 items, 10,000,000 movements) or a number of items")
        ->capture_default_str();
    sub->add_option("--seed", options->seed, "Seed of the generator: the same seed gives the same database")
        ->capture_default_str();
    sub->add_flag("--force", options->force, "Replace an existing file");
    sub->add_flag("--plant-disagreements", options->plantDisagreements,
                  "Make a few items of the demo godown whose stock figure, bin card and shipment balances disagree");
    sub->add_flag("--show", options->show, "Print the demo context, the rows per table and the demo user's report tree");
    return [options] { return runDemoDb(*options); };
}}};

}  // namespace
}  // namespace quarnel::app
