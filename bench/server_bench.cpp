// Reports' statements on the PostgreSQL server: read whole through the ODBC
// backend (block fetch, every field converted) beside the same statement
// through psql (the floor), in one run.
//
//   bench_server --connect=DSN=quarnel_pg --psql="psql -h SOCKETDIR -U quarnel -d quarnel"
//   (or QUARNEL_BENCH_CONNECT and QUARNEL_BENCH_PSQL; bench/run-server-bench sets both)
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "db/connection.h"
#include "db/sqlite_dialect.h"

namespace {

using namespace quarnel;

std::string gConnect;
std::string gPsql;

struct Statement {
    const char* name;
    const char* sql;  // in the suite's dialect, as the windows write them
};

const Statement kStatements[] = {
    {"fetch_all_items",
     "select distinct(a.itemid),a.itemcode,vwi.itemdescription,a.brand,a.modelno,isnull(a.part_code,'')part_code "
     "from vwitemdescription vwi,aitem a,agodowndetail m where a.itemid=vwi.itemid and a.active=1 and "
     "a.itemid=m.itemid and m.godownid=1 and vwi.itemdescription like '%%'"},
    {"godown_stock", "select * from vwgodownstockitemwithnegative where godownid=1 order by categoryname, itemcode"},
    {"movement_week",
     "select * from vwGdnBinCard where GodownID=1 and GDate between '2026/Mar/25' and '2026/Mar/31' "
     "order by GDate, BinCardID"},
};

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

void BM_Floor(benchmark::State& state, const Statement* s) {
    const std::string sql = db::translateSuiteSql(s->sql, db::Dialect::Postgres);
    std::string quoted = "'";
    for (char c : sql) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    quoted += "'";
    const std::string command = gPsql + " -X -q -A -t -c " + quoted + " >/dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("psql failed");
            break;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (const char* c = std::getenv("QUARNEL_BENCH_CONNECT")) gConnect = c;
    if (const char* p = std::getenv("QUARNEL_BENCH_PSQL")) gPsql = p;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--connect=", 10) == 0) {
            gConnect = argv[i] + 10;
        } else if (std::strncmp(argv[i], "--psql=", 7) == 0) {
            gPsql = argv[i] + 7;
        } else {
            rest.push_back(argv[i]);
        }
    }
    if (gConnect.empty() || gPsql.empty()) {
        std::cerr << "bench_server: give --connect=CONNECTION and --psql=COMMAND (bench/run-server-bench does)\n";
        return 0;
    }
    for (const Statement& s : kStatements) {
        benchmark::RegisterBenchmark((std::string("BM_Floor/") + s.name).c_str(), BM_Floor, &s)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(0.5);
        benchmark::RegisterBenchmark((std::string("BM_Quarnel/") + s.name).c_str(), BM_Quarnel, &s)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(0.5);
    }
    int n = static_cast<int>(rest.size());
    benchmark::Initialize(&n, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
