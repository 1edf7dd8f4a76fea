// Reports' statements on the PostgreSQL server: read whole through the ODBC
// backend (block fetch, every field converted) beside the same statement read
// through libpq in one session, whole (what psql does before it prints) and
// streamed through a cursor (what psql does with FETCH_COUNT), in one run. The item lookup is also timed as the window runs it:
// a keyset recordset with its record count, filled into the grid.
//
//   bench_server --connect=DSN=quarnel_pg   (or QUARNEL_BENCH_CONNECT; bench/run-server-bench sets it)
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "db/connection.h"
#include "db/sqlite_dialect.h"
#include "demo/pg_copy.h"
#include "entry/run_context.h"
#include "bench/every_item_fetch.h"
#include "fetch/frm_fetch.h"
#include "forms/recording_host.h"
#include "suite/form_painter.h"

namespace {

using namespace quarnel;

constexpr std::int16_t kGodown = 1;  // the demo godown

std::string gConnect;

// Every item of the godown, as the lookup asks for it with an empty text.
std::string fetchAllItems() { return bench::everyItemFetch(kGodown); }

struct Statement {
    const char* name;
    std::string sql;  // in the suite's dialect, as the windows write them
};

const std::vector<Statement>& statements() {
    static const std::vector<Statement> list = {
        {"fetch_all_items", fetchAllItems()},
        {"godown_stock", "select * from vwgodownstockitemwithnegative where godownid=1 order by categoryname, itemcode"},
        {"movement_week",
         "select * from vwGdnBinCard where GodownID=1 and GDate between '2026/Mar/25' and '2026/Mar/31' "
         "order by GDate, BinCardID"},
    };
    return list;
}

void BM_Quarnel(benchmark::State& state, const Statement* s) {
    db::Connection con;
    con.openLocation("odbc:" + gConnect);
    long rows = 0;
    for (auto _ : state) {
        rows = 0;
        auto rs = con.execute(s->sql);
        for (; !rs->eof(); rs->moveNext()) {
            for (int i = 0; i < rs->fieldCount(); ++i) benchmark::DoNotOptimize(rs->field(i).toText());
            ++rows;
        }
    }
    state.counters["rows"] = static_cast<double>(rows);
}

struct PgConnection {
    PGconn* conn = nullptr;
    PgConnection() {
        std::vector<const char*> keys;
        std::vector<const char*> values;
        static const auto parameters = demo::libpqParameters(gConnect);
        for (const auto& [k, v] : parameters) {
            keys.push_back(k.c_str());
            values.push_back(v.c_str());
        }
        keys.push_back(nullptr);
        values.push_back(nullptr);
        conn = PQconnectdbParams(keys.data(), values.data(), 0);
    }
    ~PgConnection() { PQfinish(conn); }
};

// Reads every value of a result as text, as a client printing it would;
// returns its rows.
int readAll(PGresult* result) {
    const int rows = PQntuples(result);
    const int fields = PQnfields(result);
    for (int r = 0; r < rows; ++r) {
        for (int f = 0; f < fields; ++f) benchmark::DoNotOptimize(std::string(PQgetvalue(result, r, f)));
    }
    return rows;
}

void BM_Floor(benchmark::State& state, const Statement* s) {
    const std::string sql = db::translateSuiteSql(s->sql, db::Dialect::Postgres);
    PgConnection pg;
    if (PQstatus(pg.conn) != CONNECTION_OK) {
        state.SkipWithError("libpq cannot connect");
        return;
    }
    long rows = 0;
    for (auto _ : state) {
        PGresult* result = PQexec(pg.conn, sql.c_str());
        if (PQresultStatus(result) != PGRES_TUPLES_OK) {
            PQclear(result);
            state.SkipWithError("the statement failed through libpq");
            break;
        }
        rows = readAll(result);
        PQclear(result);
    }
    state.counters["rows"] = static_cast<double>(rows);
}

// The same statement streamed through a cursor in blocks of 2,000 rows, as
// psql reads with FETCH_COUNT set and as the ODBC data source is configured
// to (UseDeclareFetch, Fetch=2000): the floor for a read that must stream.
// The server plans a cursor without parallel workers, so this floor can lie
// well above the whole-result one on a server with cores to spare.
void BM_FloorStreamed(benchmark::State& state, const Statement* s) {
    const std::string sql = db::translateSuiteSql(s->sql, db::Dialect::Postgres);
    PgConnection pg;
    if (PQstatus(pg.conn) != CONNECTION_OK) {
        state.SkipWithError("libpq cannot connect");
        return;
    }
    const auto command = [&](const std::string& text) {
        PGresult* r = PQexec(pg.conn, text.c_str());
        PQclear(r);
    };
    long rows = 0;
    for (auto _ : state) {
        rows = 0;
        command("BEGIN");
        command("DECLARE quarnel_floor NO SCROLL CURSOR FOR " + sql);
        for (;;) {
            PGresult* result = PQexec(pg.conn, "FETCH 2000 FROM quarnel_floor");
            if (PQresultStatus(result) != PGRES_TUPLES_OK) {
                PQclear(result);
                state.SkipWithError("the statement failed through libpq");
                break;
            }
            const int n = readAll(result);
            PQclear(result);
            rows += n;
            if (n == 0) break;
        }
        command("COMMIT");
    }
    state.counters["rows"] = static_cast<double>(rows);
}

// The lookup window as the report window leaves the run context for it.
struct Lookup {
    forms::RecordingHost host;
    suite::FormPainter painter{SuiteColours{}};
    fetch::FrmFetch window{host};

    Lookup() {
        auto connection = std::make_shared<db::Connection>();
        connection->openLocation("odbc:" + gConnect);
        RunContext& ctx = runContext();
        ctx.connection = connection;
        ctx.godownId = kGodown;
        ctx.formPainter = &painter;
        window.ensureLoaded();
    }
};

void BM_FetchThroughGridPopulate(benchmark::State& state) {
    static Lookup l;
    const std::string statement = fetchAllItems();
    for (auto _ : state) {
        l.window.GridPopulate(statement);
        benchmark::DoNotOptimize(l.window.grid().cells.data());
    }
    if (!l.host.messages.empty()) state.SkipWithError("the fetch reported a message");
    state.counters["rows"] = static_cast<double>(l.window.grid().rows - 1);
}

}  // namespace

int main(int argc, char** argv) {
    if (const char* c = std::getenv("QUARNEL_BENCH_CONNECT")) gConnect = c;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--connect=", 10) == 0) {
            gConnect = argv[i] + 10;
        } else {
            rest.push_back(argv[i]);
        }
    }
    if (gConnect.empty()) {
        std::cerr << "bench_server: give --connect=CONNECTION (bench/run-server-bench does)\n";
        return 0;
    }
    for (const Statement& s : statements()) {
        benchmark::RegisterBenchmark((std::string("BM_Floor/") + s.name).c_str(), BM_Floor, &s)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(1.0);
        benchmark::RegisterBenchmark((std::string("BM_FloorStreamed/") + s.name).c_str(), BM_FloorStreamed, &s)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(1.0);
        benchmark::RegisterBenchmark((std::string("BM_Quarnel/") + s.name).c_str(), BM_Quarnel, &s)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(1.0);
    }
    benchmark::RegisterBenchmark("BM_Lookup/fetch_all_items", BM_FetchThroughGridPopulate)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(1.0);
    int n = static_cast<int>(rest.size());
    benchmark::Initialize(&n, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
