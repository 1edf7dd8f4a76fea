// A run to files reads its statement once on the server, whatever it
// writes: the server itself counts the executions (pg_stat_statements, which
// scripts/pg-cluster loads), and the files agree with each other.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/settings.h"
#include "engine/engine.h"
#include "engine/output/output_set.h"
#include "engine/output/report_export.h"
#include "support/demo_db.h"

namespace quarnel::engine {
namespace {

namespace fs = std::filesystem;

// Every item, one line each; the alias marks the statement among the server's.
constexpr const char* kDefinition = R"toml(
name = "Items"
[data]
sql = """
SELECT i.ItemCode AS snapshot_probe_code, i.ItemDescription AS Description, i.CostPrice AS Cost
FROM aItem i
WHERE {selection}
"""
sort = ["snapshot_probe_code"]
[[columns]]
caption = "Code"
field = "snapshot_probe_code"
[[columns]]
field = "Description"
[[columns]]
field = "Cost"
format = "#,##0.00"
[totals]
sum = ["Cost"]
)toml";

std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ServerRead, ARunReadsItsStatementOnceWhateverItWrites) {
    if (!quarnel::testing::testingOnServer()) GTEST_SKIP() << "the server counts the executions";
    const fs::path dir = fs::temp_directory_path() / ("quarnel-server-read-" + std::to_string(::getpid()));
    fs::create_directories(dir / "Reports");
    std::ofstream(dir / "Reports" / "rptItems.rpt") << kDefinition;
    const Settings saved = settings();
    settings().dataSources = {{"admindsnv2", quarnel::testing::demoLocation()}};

    auto counter = quarnel::testing::openDemoConnection();
    auto executions = [&] {
        auto rs = counter->execute(
            "SELECT COALESCE(SUM(calls), 0) FROM pg_stat_statements "
            "WHERE query LIKE '%snapshot_probe_code%' AND query NOT LIKE '%pg_stat_statements%'");
        return rs->field(0).toInteger();
    };
    long long before = 0;
    ASSERT_NO_THROW(before = executions()) << "the server runs without pg_stat_statements: start it with scripts/pg-cluster";

    Engine engine;  // no preview: a run to files
    engine.logOnServer("pdsodbc.dll", "admindsnv2", "Admin", "Admin", "secret");
    engine.setReportFileName(dir.string() + "\\reports\\RPTITEMS.rpt");
    engine.run();
    auto document = engine.document();
    ASSERT_NE(document, nullptr);
    OutputSet outputs;
    for (const char* name : {"items.csv", "items.xlsx", "items.html", "items.pdf", "again.csv"}) {
        exporterFor(name)(*document, outputs.add((dir / name).string()));
    }
    outputs.commit();
    EXPECT_EQ(executions() - before, 1);

    const std::string csv = read(dir / "items.csv");
    EXPECT_EQ(csv, read(dir / "again.csv"));
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), engine.recordsPrinted() + 1);  // the captions, then a line a record

    setSettings(saved);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace quarnel::engine
