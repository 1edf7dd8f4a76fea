// The waits a user sees on the large demo database, each beside its floor,
// measured in the same run with the two alternated (min and median of the
// runs, and their ratios):
//
//   - OK to the first preview page of the godown stock report (every item)
//     beside the statement page 1 is read from, limited to one page's rows;
//   - paging back one page from the last page of that report (its rows are
//     in the temporary file by then) beside the same step at page 3;
//   - the godown stock report of two categories laid out to its last page
//     beside its statement with every row stepped and every column read;
//   - the report window opened (its load; the brand list is read beside it)
//     beside the brand list's statement alone, and beside its connection
//     opened alone, on the file and on the server; and the window opened to
//     its brands in the combo beside the brand list's statement through the
//     same backend;
//   - the item lookup's first screen (Enter in "Fetch On" with no text: every
//     item of the godown, the first screen's rows in the grid) beside the
//     fetch statement's first row through the same backend, on the file and
//     on the server.
//
//   bench_responsiveness --db=FILE [--connect=CONNECTION] [--runs=N] [--only=WORK,...]
//     (or QUARNEL_BENCH_DB, QUARNEL_BENCH_CONNECT); WORK: first-page,
//     page-back, two-categories, window, lookup
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "common/settings.h"
#include "component/headless_window.h"
#include "db/connection.h"
#include "db/sqlite_dialect.h"
#include "engine/definitions/data_set_query.h"
#include "engine/engine.h"
#include "engine/definitions/parameter_fields.h"
#include "engine/definitions/report_definition.h"
#include "engine/run/report_document.h"
#include "engine/definitions/selection_formula.h"
#include "entry/cls_quarnel.h"
#include "entry/run_context.h"
#include "bench/every_item_fetch.h"
#include "fetch/frm_fetch.h"
#include "reportwindow/frmnewreport.h"
#include "forms/recording_host.h"
#include "suite/form_painter.h"
#include "requests/families.h"
#include "requests/report_files.h"
#include "contract/report_paths.h"
#include "requests/report_request.h"

namespace {

using namespace quarnel;
using Clock = std::chrono::steady_clock;

std::string gDatabase;
std::string gConnect;  // the server's ODBC connection; empty: the file only
constexpr std::int16_t kGodown = 1;  // the demo godown

struct Request {
    std::string file;
    std::map<int, std::string> fields;
    std::string formula;
};

// OK on "Godown Stock Details" for the demo godown, with the given category
// ids ticked ("" for none: every category).
Request stockRequest(const std::string& categoryIds, const std::string& categoryNames) {
    requests::RequestValues values;
    values.companyId = 1;
    values.userId = 1;
    values.godownId = kGodown;
    values.godownName = "Central Godown";
    values.userName = "bench";
    values.departmentName = "Central Stores";
    values.categories.ids = categoryIds;
    values.categories.names = categoryNames;
    requests::Criteria criteria;
    const requests::ReportFile* row = requests::reportFileFor("Itemstock");
    requests::ReportRequest request("Itemstock");
    requests::familyFor("Itemstock")(requests::FamilyInput{values, criteria, nullptr}, request);
    return {requests::composeReportPath(row, contract::componentFolder(), std::string(requests::itemstockFile(0, 0, 0))),
            request.fields(), request.lastFormula().value_or("")};
}

engine::SqlFragment dataSetOf(const Request& r) {
    const auto def = engine::loadDefinition(*contract::resolveReportPath(r.file));
    const auto params = engine::resolveParameters(def, r.fields);
    engine::SqlFragment q = engine::buildDataSetQuery(def, params, engine::translateSelectionFormula(r.formula, def.fields));
    q.sql = db::translateToSqlite(q.sql);
    return q;
}

// The statement page 1 on screen is read from, limited to its rows.
engine::SqlFragment firstPageOf(const Request& r) {
    const auto def = engine::loadDefinition(*contract::resolveReportPath(r.file));
    const auto params = engine::resolveParameters(def, r.fields);
    engine::SqlFragment q = engine::buildFirstPageQuery(def, params, engine::translateSelectionFormula(r.formula, def.fields),
                                                        engine::ReportDocument::firstPageRows(def));
    q.sql = db::translateToSqlite(q.sql);
    return q;
}

// Every row of a statement with every column read as text: the floor.
long stepAll(const engine::SqlFragment& q) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(gDatabase.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, q.sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        std::cerr << sqlite3_errmsg(db) << "\n" << q.sql << "\n";
        std::exit(1);
    }
    for (std::size_t i = 0; i < q.params.size(); ++i) {
        const auto& v = q.params[i];
        const int n = static_cast<int>(i) + 1;
        if (v.type() == db::Value::Type::Integer) sqlite3_bind_int64(stmt, n, v.toInteger());
        else if (v.type() == db::Value::Type::Double) sqlite3_bind_double(stmt, n, v.toDouble());
        else if (v.type() == db::Value::Type::Null) sqlite3_bind_null(stmt, n);
        else sqlite3_bind_text(stmt, n, v.toText().c_str(), -1, SQLITE_TRANSIENT);
    }
    long rows = 0;
    std::size_t bytes = 0;
    for (; sqlite3_step(stmt) == SQLITE_ROW; ++rows) {
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
            if (const auto* t = sqlite3_column_text(stmt, c)) bytes += std::strlen(reinterpret_cast<const char*>(t));
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows + static_cast<long>(bytes % 2);  // keeps the reads
}

std::string scalar(const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(gDatabase.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    std::string out;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
        if (const auto* t = sqlite3_column_text(stmt, 0)) out = reinterpret_cast<const char*>(t);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return out;
}

// A preview that shows pages as they are laid out, as the screen's does.
struct ProgressiveSink final : engine::PreviewSink {
    void showPreview(const engine::PreviewRequest& request) override { document = request.document; }
    bool showsPagesAsLaidOut() const override { return true; }
    std::shared_ptr<engine::ReportDocument> document;
};

void runEngine(engine::Engine& engine, const Request& r) {
    const Settings& s = settings();
    engine.logOnServer(s.adminDriver, s.adminDataSource, s.adminDatabase, s.adminUser, s.adminPassword);
    engine.setReportFileName(r.file);
    for (const auto& [slot, text] : r.fields) engine.setParameterField(slot, text);
    engine.setSelectionFormula(r.formula);
    engine.run();
}

double millis(const std::function<void()>& work) {
    const auto t0 = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

struct Figures {
    std::vector<double> runs;
    double min() const { return *std::min_element(runs.begin(), runs.end()); }
    double median() const {
        auto v = runs;
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    }
};

// Runs each of the pair in turn, `runs` times, after one warm-up of each;
// each returns the milliseconds it waited.
void compare(const char* name, const char* what, const char* floorWhat, int runs, const std::function<double()>& work,
             const std::function<double()>& floor) {
    work();
    floor();
    Figures w, f;
    for (int i = 0; i < runs; ++i) {
        f.runs.push_back(floor());
        w.runs.push_back(work());
    }
    std::cout << fmt::format("{:<22} {:<26} min {:8.1f} ms  median {:8.1f} ms\n", name, what, w.min(), w.median())
              << fmt::format("{:<22} {:<26} min {:8.1f} ms  median {:8.1f} ms\n", "", floorWhat, f.min(), f.median())
              << fmt::format("{:<22} {:<26} min {:8.2f}     median {:8.2f}\n\n", "", "ratio", w.min() / f.min(),
                             w.median() / f.median());
}


// The backends measured: the file, and the server when one is given.
struct Backend {
    std::string name;
    std::string location;  // as a data source map holds it
};

std::vector<Backend> backends() {
    std::vector<Backend> out{{"file", "sqlite:" + gDatabase}};
    if (!gConnect.empty()) out.push_back({"server", "odbc:" + gConnect});
    return out;
}

db::ConnectionPtr connectTo(const Backend& b) {
    auto connection = std::make_shared<db::Connection>();
    connection->openLocation(b.location);
    return connection;
}

// The report window's whole load on the host's connection, already open;
// the load opens the window's own connection, here on the same backend. The
// window behaves as in front of a person: the brand list is read beside the
// load; with `brands` the time runs on until
// the brand combo holds them (what a user waits for who opens its row at once).
double windowOpen(const Backend& b, bool brands = false) {
    auto connection = connectTo(b);
    const auto t0 = Clock::now();
    clsQuarnel component;
    component.intCompanyID = 1;
    component.intUserID = 1;
    component.intGodownId = kGodown;
    component.ProcessDate = DateTime(2025, 6, 30);
    component.MsgBoxTitle = "bench";
    component.setAdocon(connection);
    component::HeadlessWindow window(component, /*asIfAttended=*/true);
    if (brands && window.window()["cbobrand"].listCount() == 0) std::cerr << "window: no brands\n";
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    if (!window.errors().empty()) std::cerr << "window: " << window.errors().front().description << "\n";
    return ms;
}

// The brand list's statement alone through the backend, every row read.
double brandStatementOn(const Backend& b, const std::string& sql) {
    auto connection = connectTo(b);
    return millis([&] {
        for (auto rows = connection->execute(sql); !rows->eof(); rows->moveNext()) rows->field(1);
    });
}

// Every data source on the backend's database while it lives.
class AllSourcesOn {
public:
    explicit AllSourcesOn(const Backend& b) : before_(settings()) {
        Settings s = before_;
        for (auto& [name, location] : s.dataSources) location = b.location;
        setSettings(s);
    }
    ~AllSourcesOn() { setSettings(before_); }
    AllSourcesOn(const AllSourcesOn&) = delete;
    AllSourcesOn& operator=(const AllSourcesOn&) = delete;

private:
    Settings before_;
};

// The lookup window loaded on a connection, as the report window leaves the
// run context for it, its grid shown by a view that reads as it is scrolled.
struct Lookup {
    forms::RecordingHost host;
    suite::FormPainter painter{SuiteColours{}};
    fetch::FrmFetch window{host};

    explicit Lookup(db::ConnectionPtr connection) {
        RunContext& ctx = runContext();
        ctx.connection = std::move(connection);
        ctx.godownId = kGodown;
        ctx.formPainter = &painter;
        window.ensureLoaded();
    }
    ~Lookup() { runContext().connection.reset(); }

    // Enter with the statement: the grid's first screen, then the rest let go
    // outside the time.
    double firstScreen(const std::string& statement, int& shown) {
        window.grid().rowsReadAsScrolled = true;
        const double ms = millis([&] { window.GridPopulate(statement); });
        shown = window.grid().lastRow();
        if (!host.messages.empty()) std::cerr << "lookup: " << host.messages.front().text << "\n";
        window.grid().setRowSource(nullptr);
        return ms;
    }
};

// The statement's first row through the backend alone, every field read.
double firstRow(db::Connection& connection, const std::string& statement) {
    return millis([&] {
        auto rs = connection.execute(statement, db::CursorType::ForwardOnly);
        for (int i = 0; !rs->eof() && i < rs->fieldCount(); ++i) rs->field(i).toText();
        rs->close();
    });
}

bool wanted(const std::vector<std::string>& only, const std::string& work) {
    return only.empty() || std::find(only.begin(), only.end(), work) != only.end();
}

}  // namespace

int main(int argc, char** argv) {
    if (const char* env = std::getenv("QUARNEL_BENCH_DB")) gDatabase = env;
    if (const char* env = std::getenv("QUARNEL_BENCH_CONNECT")) gConnect = env;
    int runs = 7;
    std::vector<std::string> only;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--db=", 5) == 0) gDatabase = argv[i] + 5;
        else if (std::strncmp(argv[i], "--connect=", 10) == 0) gConnect = argv[i] + 10;
        else if (std::strncmp(argv[i], "--runs=", 7) == 0) runs = std::max(1, std::atoi(argv[i] + 7));
        else if (std::strncmp(argv[i], "--only=", 7) == 0) {
            std::string list = argv[i] + 7;
            for (std::size_t at = 0; at <= list.size();) {
                const std::size_t comma = std::min(list.find(',', at), list.size());
                only.push_back(list.substr(at, comma - at));
                at = comma + 1;
            }
        }
    }
    if (gDatabase.empty() || !std::filesystem::exists(gDatabase)) {
        std::cerr << "no large database: --db=FILE or QUARNEL_BENCH_DB (quarnel demo-db --size large --out FILE)\n";
        return 1;
    }
    // Every data source (the window's own included) on the one database.
    ::setenv("QUARNEL_DATABASE", gDatabase.c_str(), 1);
    Settings s = settings();
    s.dataSources[s.adminDataSource] = gDatabase;
    setSettings(s);
    std::cout << "database " << gDatabase << (gConnect.empty() ? "" : " and the server " + gConnect) << ", " << runs
              << " runs each, alternated\n\n";

    // OK to the first page, every item of the godown, beside the statement
    // page 1 is read from (the report's first-page statement, limited).
    if (wanted(only, "first-page")) {
        const Request all = stockRequest("", "");
        const auto def = engine::loadDefinition(*contract::resolveReportPath(all.file));
        engine::SqlFragment limited = firstPageOf(all);
        int pages = 0;
        // Only the wait for page 1 is timed: the count behind it is stopped
        // (the document goes with the engine and the sink) before the next run.
        compare("first page, all items", "OK to page 1 shown", "LIMIT one page (floor)", runs,
                [&] {
                    ProgressiveSink sink;
                    engine::Engine engine(&sink);
                    const double ms = millis([&] {
                        runEngine(engine, all);
                        pages = static_cast<int>(sink.document->page(0).texts.size());
                    });
                    // The count behind the page is stopped and waited for outside the time.
                    sink.document->stop();
                    try {
                        sink.document->waitCounted();
                    } catch (const std::exception&) {
                    }
                    return ms;
                },
                [&] { return millis([&] { stepAll(limited); }); });
        (void)pages;
    }

    // Paging back one page at the end of the whole stock report, where the
    // rows are no longer in memory, beside the same step at its start.
    if (wanted(only, "page-back")) {
        ProgressiveSink sink;
        engine::Engine engine(&sink);
        runEngine(engine, stockRequest("", ""));
        auto doc = sink.document;
        doc->waitCounted();
        const int pages = doc->pageCount();
        compare("page back, all items", "last page to the one before", "page 3 to page 2 (floor)", runs,
                [&] {
                    doc->page(pages - 1);
                    return millis([&] { doc->page(pages - 2); });
                },
                [&] {
                    doc->page(2);
                    return millis([&] { doc->page(1); });
                });
        std::cout << fmt::format("{:<22} {} records, {} pages\n\n", "", doc->recordCount(), pages);
    }

    // Two categories, laid out to the last page.
    if (wanted(only, "two-categories")) {
        const std::string ids = scalar(
            "SELECT group_concat(CategoryId) FROM (SELECT CategoryId FROM aGodownItemCategory WHERE GodownId = 1 "
            "ORDER BY CategoryId LIMIT 2)");
        const Request two = stockRequest(ids, "two,");
        const engine::SqlFragment q = dataSetOf(two);
        long records = 0;
        int pages = 0;
        compare("stock, two categories", "OK to every page laid out", "statement, every row (floor)", runs,
                [&] {
                    return millis([&] {
                        engine::Engine engine;
                        runEngine(engine, two);
                        auto doc = engine.document();
                        pages = doc->pageCount();
                        for (int p = 0; p < pages; ++p) doc->page(p);
                        records = doc->recordCount();
                    });
                },
                [&] { return millis([&] { stepAll(q); }); });
        std::cout << fmt::format("{:<22} categories {}: {} records, {} pages\n\n", "", ids, records, pages);
    }

    // The report window's load.
    if (wanted(only, "window")) {
        const std::string brandList =
            "SELECT DISTINCT 1, brand FROM aItem i, aGodownItemCategory gc WHERE i.ItemCategoryId = gc.CategoryId "
            "AND gc.GodownId = 1 AND i.Brand IS NOT NULL AND i.Brand <> '' ORDER BY Brand";
        engine::SqlFragment q;
        q.sql = brandList;
        // The load no longer waits for the brand list: below 1, the window
        // opens in less time than the statement takes alone.
        compare("window open", "report window loaded", "brand list statement", runs,
                [&] { return windowOpen(backends().front()); },
                [&] { return millis([&] { stepAll(q); }); });
        for (const Backend& b : backends()) {
            const AllSourcesOn sources(b);
            // The load's floor: the window's own connection, opened first
            // and waited for (its failure ends the load).
            compare(("window open, " + b.name).c_str(), "load on the host's connection", "a connection opened (floor)",
                    runs, [&] { return windowOpen(b); }, [&] { return millis([&] { connectTo(b); }); });
            // The brands' floor: their statement, which now runs beside the load.
            compare(("brands, " + b.name).c_str(), "open to brands in the combo", "brand list statement (floor)", runs,
                    [&] { return windowOpen(b, true); }, [&] { return brandStatementOn(b, brandList); });
        }
    }

    // The lookup's first screen over every item of the godown.
    if (wanted(only, "lookup")) {
        const std::string statement = bench::everyItemFetch(kGodown);
        for (const Backend& b : backends()) {
            auto connection = connectTo(b);
            Lookup lookup(connection);
            int shown = 0;
            compare(("lookup screen, " + b.name).c_str(), "Enter to the first screen", "statement's first row (floor)",
                    runs, [&] { return lookup.firstScreen(statement, shown); },
                    [&] { return firstRow(*connection, statement); });
            lookup.window.grid().rowsReadAsScrolled = false;
            const double whole = millis([&] { lookup.window.GridPopulate(statement); });
            std::cout << fmt::format("{:<22} {} rows in the grid of {} matching; every row read, once: {:.1f} ms\n\n",
                                     "", shown, lookup.window.grid().lastRow(), whole);
        }
    }
    return 0;
}
