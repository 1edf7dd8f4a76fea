// Our report engine on the large demo database, each report beside its floor:
// the very statement the engine runs (same SQL, same bound values, same
// order), stepped straight through SQLite with every column read.
//
//   - godown stock ("Itemstock", no criteria): record count and first page;
//   - item movement of one week and the bin card of one item over a quarter:
//     formulas with a selective date range, which must reach the database as
//     a WHERE an index serves;
//   - PDF export of the godown stock report, in pages per second, beside a
//     plain QPdfWriter loop that paints the same rows (the painter's floor).
//
// The requests are composed by the report families exactly as OK composes
// them for the demo godown.
//
//   bench_engine --db=/work/bench-data/large.db [benchmark flags]   (or QUARNEL_BENCH_DB)
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QPainter>
#include <QPdfWriter>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "common/settings.h"
#include "db/sqlite_dialect.h"
#include "engine/definitions/data_set_query.h"
#include "engine/engine.h"
#include "engine/definitions/parameter_fields.h"
#include "engine/definitions/report_definition.h"
#include "engine/run/report_document.h"
#include "engine/definitions/selection_formula.h"
#include "qt/report_painter.h"
#include "qt/report_pdf.h"
#include "requests/families.h"
#include "requests/report_files.h"
#include "contract/report_paths.h"
#include "requests/report_request.h"

namespace {

using namespace quarnel;

std::string gDatabase;
constexpr std::int16_t kGodown = 1;  // the demo godown

// A composed request: what OK would hand the engine.
struct Request {
    std::string file;
    std::map<int, std::string> fields;
    std::string formula;
};

enum class Report { GodownStock, MovementWeek, BinCardQuarter };

std::string scalar(const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(gDatabase.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    std::string out;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
        out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return out;
}

Request compose(Report report) {
    requests::RequestValues values;
    values.companyId = 1;
    values.userId = 1;
    values.godownId = kGodown;
    values.godownName = "Central Godown";
    values.userName = "bench";
    values.departmentName = "Central Stores";
    requests::Criteria criteria;
    std::string key;
    std::string relative;
    switch (report) {
        case Report::GodownStock:
            key = "Itemstock";
            relative = std::string(requests::itemstockFile(0, 0, 0));
            break;
        case Report::MovementWeek:
            key = "ItmMove";
            criteria.from = DateTime(2025, 6, 1);
            criteria.to = DateTime(2025, 6, 7);
            break;
        case Report::BinCardQuarter: {
            key = "GbincardAudit";
            criteria.from = DateTime(2025, 4, 1);
            criteria.to = DateTime(2025, 6, 30);
            // The item moved most in the godown: the longest card of the quarter.
            const std::string item = scalar(
                "SELECT slItemID FROM loiStockLedger WHERE slGodownID = 1 AND slDate >= '2025-04-01' AND slDate < "
                "'2025-07-01' GROUP BY slItemID ORDER BY COUNT(*) DESC LIMIT 1");
            criteria.item.index = 0;
            criteria.item.data = std::stoi(item);
            criteria.item.text = "item " + item;
            break;
        }
    }
    const requests::ReportFile* row = requests::reportFileFor(key);
    requests::ReportRequest request(key);
    requests::familyFor(key)(requests::FamilyInput{values, criteria, nullptr}, request);
    return {requests::composeReportPath(row, contract::componentFolder(), relative.empty() ? row->relativePath : relative),
            request.fields(), request.lastFormula().value_or("")};
}

const Request& requestFor(Report report) {
    static std::map<Report, Request> cache;
    auto it = cache.find(report);
    if (it == cache.end()) it = cache.emplace(report, compose(report)).first;
    return it->second;
}

// The statement the engine runs for the request, in SQLite's dialect.
engine::SqlFragment dataSetOf(const Request& r) {
    const auto def = engine::loadDefinition(*contract::resolveReportPath(r.file));
    const auto params = engine::resolveParameters(def, r.fields);
    engine::SqlFragment q = engine::buildDataSetQuery(def, params, engine::translateSelectionFormula(r.formula, def.fields));
    q.sql = db::translateToSqlite(q.sql);
    return q;
}

struct Statement {
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    explicit Statement(const engine::SqlFragment& q) {
        sqlite3_open_v2(gDatabase.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        if (sqlite3_prepare_v2(db, q.sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
            std::cerr << sqlite3_errmsg(db) << "\n" << q.sql << "\n";
            std::exit(1);
        }
        for (std::size_t i = 0; i < q.params.size(); ++i) {
            const auto& v = q.params[i];
            const int n = static_cast<int>(i) + 1;
            switch (v.type()) {
                case db::Value::Type::Null: sqlite3_bind_null(stmt, n); break;
                case db::Value::Type::Integer: sqlite3_bind_int64(stmt, n, v.toInteger()); break;
                case db::Value::Type::Double: sqlite3_bind_double(stmt, n, v.toDouble()); break;
                case db::Value::Type::Boolean: sqlite3_bind_int(stmt, n, v.toBoolean() ? 1 : 0); break;
                case db::Value::Type::Date: sqlite3_bind_text(stmt, n, v.toDate().iso().c_str(), -1, SQLITE_TRANSIENT); break;
                case db::Value::Type::Text: sqlite3_bind_text(stmt, n, v.toText().c_str(), -1, SQLITE_TRANSIENT); break;
            }
        }
    }
    ~Statement() {
        sqlite3_finalize(stmt);
        sqlite3_close(db);
    }
    bool step() { return sqlite3_step(stmt) == SQLITE_ROW; }
    int columns() const { return sqlite3_column_count(stmt); }
    const char* text(int c) const { return reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)); }
};

bool haveDatabase(benchmark::State& state) {
    if (gDatabase.empty() || !std::filesystem::exists(gDatabase)) {
        state.SkipWithError("no large database: --db=FILE or QUARNEL_BENCH_DB (quarnel demo-db --size large --out FILE)");
        return false;
    }
    return true;
}

// The floor: every row of the statement, every column read as text.
void BM_Floor(benchmark::State& state, Report report) {
    if (!haveDatabase(state)) return;
    const engine::SqlFragment q = dataSetOf(requestFor(report));
    long rows = 0;
    for (auto _ : state) {
        Statement s(q);
        rows = 0;
        std::size_t bytes = 0;
        for (; s.step(); ++rows) {
            for (int c = 0; c < s.columns(); ++c) {
                if (const char* t = s.text(c)) bytes += std::strlen(t);
            }
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["records"] = static_cast<double>(rows);
}

std::shared_ptr<engine::ReportDocument> runEngine(Report report) {
    const Request& r = requestFor(report);
    const Settings& s = settings();
    engine::Engine engine;
    engine.logOnServer(s.adminDriver, s.adminDataSource, s.adminDatabase, s.adminUser, s.adminPassword);
    engine.setReportFileName(r.file);
    for (const auto& [slot, text] : r.fields) engine.setParameterField(slot, text);
    engine.setSelectionFormula(r.formula);
    engine.run();
    return engine.document();
}

// The engine: log-on, definition, formula, the run that counts and pages the
// rows, and the first page as the preview shows it.
void BM_Engine(benchmark::State& state, Report report) {
    if (!haveDatabase(state)) return;
    long records = 0;
    int pages = 0;
    for (auto _ : state) {
        auto document = runEngine(report);
        benchmark::DoNotOptimize(document->page(0).texts.size());
        records = document->recordCount();
        pages = document->pageCount();
    }
    state.counters["records"] = static_cast<double>(records);
    state.counters["pages"] = pages;
}

std::string pdfPath(const char* name) {
    return (std::filesystem::temp_directory_path() / ("quarnel-bench-" + std::string(name) + ".pdf")).string();
}

// The painter's floor: the same rows straight from SQLite, each printed
// column's raw text drawn into its column on pages of the report's size,
// with the report's font and line count.
void BM_PdfPlainLoop(benchmark::State& state) {
    if (!haveDatabase(state)) return;
    auto document = runEngine(Report::GodownStock);
    const engine::PageContent first = document->page(0);
    const auto& layout = document->layout();
    const auto& model = document->model();
    const double line = model.def.page.rowHeight, top = model.def.page.margin + 4 * line;
    const engine::SqlFragment q = dataSetOf(requestFor(Report::GodownStock));
    long pages = 0;
    for (auto _ : state) {
        const std::string path = pdfPath("plain");
        QPdfWriter writer(QString::fromStdString(path));
        writer.setResolution(600);
        writer.setPageLayout(qt::pageLayoutOf(first));
        QPainter painter(&writer);
        const double scale = writer.width() / first.width;
        QFont font = qt::reportFont();
        font.setPointSizeF(model.def.page.fontSize);
        painter.setFont(font);
        Statement s(q);
        int lineOnPage = 0;
        pages = 1;
        while (s.step()) {
            if (lineOnPage == layout.linesPerPage()) {
                writer.newPage();
                ++pages;
                lineOnPage = 0;
            }
            const double y = (top + lineOnPage++ * line) * scale;
            for (std::size_t c = 0; c < layout.places().size(); ++c) {
                const char* text = s.text(model.columnIndex[c]);
                if (!text) continue;
                const QRectF box(layout.places()[c].x * scale, y, layout.places()[c].width * scale, line * scale);
                painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, QString::fromUtf8(text));
            }
        }
        painter.end();
        std::filesystem::remove(path);
    }
    state.counters["pages"] = static_cast<double>(pages);
    state.counters["pages/s"] = benchmark::Counter(static_cast<double>(pages) * state.iterations(), benchmark::Counter::kIsRate);
}

// Our PDF export of the whole report (the run itself is not timed).
void BM_PdfExport(benchmark::State& state) {
    if (!haveDatabase(state)) return;
    auto document = runEngine(Report::GodownStock);
    for (auto _ : state) {
        const std::string path = pdfPath("export");
        qt::exportPdf(*document, path);
        std::filesystem::remove(path);
    }
    state.counters["pages"] = document->pageCount();
    state.counters["pages/s"] =
        benchmark::Counter(static_cast<double>(document->pageCount()) * state.iterations(), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK_CAPTURE(BM_Floor, godown_stock, Report::GodownStock)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Engine, godown_stock, Report::GodownStock)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Floor, movement_week, Report::MovementWeek)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_CAPTURE(BM_Engine, movement_week, Report::MovementWeek)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_CAPTURE(BM_Floor, bin_card_quarter, Report::BinCardQuarter)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_CAPTURE(BM_Engine, bin_card_quarter, Report::BinCardQuarter)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_PdfPlainLoop)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_PdfExport)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

int main(int argc, char** argv) {
    if (const char* env = std::getenv("QUARNEL_BENCH_DB")) gDatabase = env;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--db=", 5) == 0) gDatabase = argv[i] + 5;
        else rest.push_back(argv[i]);
    }
    int restCount = static_cast<int>(rest.size());
    // PDF needs the fonts of a GUI application; no window is ever shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication app(restCount, rest.data());
    Settings s = settings();
    s.dataSources[s.adminDataSource] = gDatabase;
    setSettings(s);
    benchmark::Initialize(&restCount, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
