// The item lookup on the large demo database: one fetch statement run
// straight through SQLite against the same fetch through GridPopulate into
// the grid, and the incremental search per key release on a grid of every
// item already sorted by the search column.
//
//   bench_fetch --db=/work/bench-data/large.db [--text=Herbal]   (or QUARNEL_BENCH_DB)
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "db/connection.h"
#include "db/sqlite_dialect.h"
#include "entry/run_context.h"
#include "fetch/fetch_statement.h"
#include "fetch/frm_fetch.h"
#include "forms/recording_host.h"
#include "suite/form_painter.h"

namespace {

using namespace quarnel;

constexpr std::int16_t kGodown = 1;  // the demo godown
constexpr int kSearchColumn = 1;     // item code

std::string gDatabase;
std::string gText = "Herbal";

std::string fetchOn(const std::string& text) {
    fetch::FetchRequest r;
    r.reportKey = "Itemmove";
    r.godownId = kGodown;
    r.fetchColumn = "ItemDescription";
    r.text = text;
    return *fetch::composeFetchStatement(r);
}

// The lookup window loaded on the database, as the report window leaves the
// run context for it.
struct Lookup {
    forms::RecordingHost host;
    suite::FormPainter painter{SuiteColours{}};
    fetch::FrmFetch window{host};

    Lookup() {
        auto connection = std::make_shared<db::Connection>();
        connection->openSqlite(gDatabase);
        RunContext& ctx = runContext();
        ctx.connection = connection;
        ctx.godownId = kGodown;
        ctx.formPainter = &painter;
        window.ensureLoaded();
    }
};

// Every item, in the grid's six columns: the grid the search runs over.
constexpr const char* kEveryItem =
    "select a.itemid, a.itemcode, vwi.itemdescription, a.brand, a.modelno, isnull(a.part_code,'') part_code "
    "from aitem a, vwitemdescription vwi where a.itemid = vwi.itemid";

Lookup& lookup() {
    static Lookup l;
    return l;
}

void BM_FetchStraightThroughSqlite(benchmark::State& state, bool everything) {
    const std::string sql = db::translateToSqlite(fetchOn(everything ? "" : gText));
    sqlite3* handle = nullptr;
    if (sqlite3_open_v2(gDatabase.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        state.SkipWithError("cannot open the database");
        return;
    }
    long rows = 0;
    for (auto _ : state) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(handle, sql.c_str(), -1, &stmt, nullptr);
        // Every field read as text, as the grid shows it.
        std::vector<std::string> cells;
        const int fields = sqlite3_column_count(stmt);
        rows = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            ++rows;
            for (int f = 0; f < fields; ++f) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, f));
                cells.emplace_back(text ? text : "");
            }
        }
        sqlite3_finalize(stmt);
        benchmark::DoNotOptimize(cells.data());
    }
    sqlite3_close(handle);
    state.counters["rows"] = static_cast<double>(rows);
}

void BM_FetchThroughGridPopulate(benchmark::State& state, bool everything) {
    auto& l = lookup();
    const std::string statement = fetchOn(everything ? "" : gText);
    for (auto _ : state) {
        l.window.GridPopulate(statement);
        benchmark::DoNotOptimize(l.window.grid().cells.data());
    }
    if (!l.host.messages.empty()) state.SkipWithError("the fetch reported a message");
    state.counters["rows"] = static_cast<double>(l.window.grid().rows - 1);
}

// Every item in the grid, sorted once by item code; the first key release
// pays for that sort, the ones measured find the order holding.
void BM_SearchPerKeyRelease(benchmark::State& state) {
    auto& l = lookup();
    auto& w = l.window;
    w.GridPopulate(kEveryItem);
    const forms::FlexGrid populated = w.grid();
    w["cboSearch"].setListIndex(0);  // "ItemCode", grid column 1
    auto& box = w["txtsearch"];

    // Codes the user types one character at a time, from rows spread over the grid.
    std::vector<std::string> typed;
    for (int k = 1; k <= 16; ++k) {
        const std::string& code = populated.at(populated.rows * k / 17, kSearchColumn);
        for (std::size_t n = 1; n <= code.size(); ++n) typed.push_back(code.substr(0, n));
    }
    box.setText(typed.front());
    w.searchtheword();  // the first release sorts

    std::size_t i = 0;
    for (auto _ : state) {
        box.setText(typed[i++ % typed.size()]);
        int key = 0;
        box.onKeyUp(key, 0);
    }

    // The order the searches kept must be the order a fresh sort gives.
    forms::FlexGrid fresh = populated;
    fresh.sortRows(kSearchColumn, kSearchColumn, forms::GridSort::GenericAscending);
    if (fresh.cells != w.grid().cells) state.SkipWithError("the searched grid differs from a fresh sort");
    state.counters["rows"] = static_cast<double>(w.grid().rows - 1);
}

// The first release after a fetch, on a grid in the database's order (a real
// sort) or already in order with nothing remembered (one pass, no sort).
void BM_SearchFirstRelease(benchmark::State& state) {
    auto& l = lookup();
    auto& w = l.window;
    w.GridPopulate(kEveryItem);
    if (state.range(0) == 1) w.grid().sortRows(kSearchColumn, kSearchColumn, forms::GridSort::GenericAscending);
    const forms::FlexGrid start = w.grid();
    w["cboSearch"].setListIndex(0);
    w["txtsearch"].setText(start.at(start.rows / 2, kSearchColumn));
    for (auto _ : state) {
        state.PauseTiming();
        w.grid() = start;
        w.grid().touch();  // as if the rows had just been pasted: nothing remembered
        state.ResumeTiming();
        w.searchtheword();
    }
    if (!l.host.messages.empty()) state.SkipWithError("the search reported a message");
    state.SetLabel(state.range(0) == 1 ? "already ordered" : "database order");
}

// The typed text (a few percent of the godown's items) and an empty text
// (every item of the godown).
BENCHMARK_CAPTURE(BM_FetchStraightThroughSqlite, text, false)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK_CAPTURE(BM_FetchThroughGridPopulate, text, false)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK_CAPTURE(BM_FetchStraightThroughSqlite, everything, true)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK_CAPTURE(BM_FetchThroughGridPopulate, everything, true)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_SearchPerKeyRelease)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchFirstRelease)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--db=", 5) == 0) {
            gDatabase = argv[i] + 5;
        } else if (std::strncmp(argv[i], "--text=", 7) == 0) {
            gText = argv[i] + 7;
        } else {
            rest.push_back(argv[i]);
        }
    }
    if (gDatabase.empty()) {
        if (const char* env = std::getenv("QUARNEL_BENCH_DB")) gDatabase = env;
    }
    if (gDatabase.empty() || !std::ifstream(gDatabase)) {
        std::cout << "bench_fetch: skipped, no large database (give --db=FILE or QUARNEL_BENCH_DB; make one with "
                     "`quarnel demo-db --size large --out FILE`)\n";
        return 0;
    }
    int count = static_cast<int>(rest.size());
    benchmark::Initialize(&count, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
