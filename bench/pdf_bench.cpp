// One PDF export of the benchmark report, timed from outside (bench/run-pdf-bench):
//   bench_pdf quarnel ROWS OUT.pdf   the engine run and its PDF writer (the export users get)
//   bench_pdf serial ROWS OUT.pdf    the same with pages compressed on the one thread
//   bench_pdf qt ROWS OUT.pdf        the same pages drawn through Qt's PDF engine by the report painter
//   bench_pdf floor ROWS OUT.pdf     the painter floor: each row's cells drawn straight into
//                                    their columns through QPainter on a QPdfWriter, nothing else
//   bench_pdf world ROWS DB RPT      the same rows as a table of the database DB (a demo world)
//                                    and the report as a definition file, for the whole
//                                    `quarnel run --out` process to print
#include <QApplication>
#include <QPainter>
#include <QPdfWriter>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>

#include <sqlite3.h>

#include <fstream>

#include "bench/pdf_rows.h"
#include "common/error.h"
#include "engine/definitions/parameter_fields.h"
#include "engine/definitions/report_definition.h"
#include "engine/run/report_document.h"
#include "engine/output/report_export.h"
#include "engine/rows/row_source.h"
#include "qt/report_painter.h"
#include "qt/report_pdf.h"

namespace {

using namespace quarnel;

constexpr const char* kDefinition = R"toml(
[data]
sql = "SELECT Category, Code, Description, Unit, Qty, Rate, Value FROM pdf_rows WHERE {selection}"
[fields]
"agodownDetail.GodownID" = { sql = "GodownID", type = "integer", label = "Godown", names = "SELECT GodownName FROM aGodown WHERE GodownID = ?" }
[header]
title = "Stock Valuation"
date_range = "As on 31/03/2026"
department = "Main Godown"
user = "Admin"
[[columns]]
caption = "Item Code"
field = "Code"
width = 24
[[columns]]
caption = "Description"
field = "Description"
width = 62
[[columns]]
caption = "Unit"
field = "Unit"
width = 12
[[columns]]
caption = "Quantity"
field = "Qty"
width = 20
format = "#,##0"
[[columns]]
caption = "Rate"
field = "Rate"
width = 22
format = "#,##0.00"
[[columns]]
caption = "Value"
field = "Value"
width = 28
format = "#,##0.00"
[[groups]]
field = "Category"
header = "{Category}"
footer = "Total {Category} ({count} items)"
subtotals = ["Qty", "Value"]
[totals]
caption = "Grand total ({count} items)"
sum = ["Qty", "Value"]
)toml";

// The rows made up as they are read: the data set costs next to nothing and holds nothing.
class GeneratedRecordset final : public db::Recordset {
public:
    explicit GeneratedRecordset(long rows) : rows_(rows), values_(pdfbench::kColumnCount) { load(); }
    bool eof() const override { return at_ >= rows_; }
    void moveNext() override {
        ++at_;
        load();
    }
    int fieldCount() const override { return pdfbench::kColumnCount; }
    std::string fieldName(int index) const override { return pdfbench::kColumns[index]; }
    const db::Value& field(int index) const override { return values_.at(static_cast<std::size_t>(index)); }
    const db::Value& field(std::string_view name) const override {
        for (int i = 0; i < pdfbench::kColumnCount; ++i) {
            if (strcasecmp(pdfbench::kColumns[i], std::string(name).c_str()) == 0) return field(i);
        }
        throw QuarnelError(errnum::ItemNotFound, "bench", "no such field");
    }
    long recordCount() const override { return -1; }
    void close() override {}
    bool isOpen() const override { return true; }

private:
    void load() {
        if (at_ >= rows_) return;
        pdfbench::makeRow(at_, rows_, row_);
        values_[0] = db::Value(row_.category), values_[1] = db::Value(row_.code);
        values_[2] = db::Value(row_.description), values_[3] = db::Value(row_.unit);
        values_[4] = db::Value(row_.qty), values_[5] = db::Value(row_.rate), values_[6] = db::Value(row_.value);
    }
    long rows_, at_ = 0;
    pdfbench::Row row_;
    std::vector<db::Value> values_;
};

class GeneratedSource final : public engine::RowSource {
public:
    explicit GeneratedSource(long rows) : rows_(rows) {}
    std::unique_ptr<db::Recordset> open() const override { return std::make_unique<GeneratedRecordset>(rows_); }

private:
    long rows_;
};

// What the page header says of the selection of the run through the report
// window (the godown of the demo context), so both print the same pages.
constexpr const char* kSelection = "Godown = Central Godown";

std::shared_ptr<engine::ReportDocument> document(long rows) {
    engine::ReportDefinition def = engine::parseDefinition(kDefinition, "bench.rpt");
    def.header.selection = kSelection;
    engine::ParameterSet params = engine::resolveParameters(def, {});
    return engine::ReportDocument::build(std::move(def), std::move(params), std::make_shared<GeneratedSource>(rows),
                                         DateTime{2026, 3, 31, 0, 0, 0});
}

// Each row's cells as raw texts in the layout's columns, one row a line, the
// report's lines per page: what drawing the same texts through Qt costs at least.
void paintFloor(long rows, const std::string& out) {
    auto doc = document(1);
    const engine::PageContent first = doc->page(0);
    const auto& layout = doc->layout();
    const auto& page = doc->model().def.page;
    QPdfWriter writer(QString::fromStdString(out));
    writer.setResolution(600);
    writer.setPageLayout(qt::pageLayoutOf(first));
    QPainter painter(&writer);
    const double scale = writer.width() / first.width;
    QFont font = qt::reportFont();
    font.setPointSizeF(page.fontSize);
    painter.setFont(font);
    const double top = page.margin + 7 * page.rowHeight;
    pdfbench::Row row;
    int line = 0;
    for (long i = 0; i < rows; ++i) {
        if (line == layout.linesPerPage()) {
            writer.newPage();
            line = 0;
        }
        pdfbench::makeRow(i, rows, row);
        const std::string cells[] = {row.code, row.description, row.unit, std::to_string(row.qty),
                                     std::to_string(row.rate), std::to_string(row.value)};
        const double y = (top + line++ * page.rowHeight) * scale;
        for (std::size_t c = 0; c < layout.places().size(); ++c) {
            const QRectF box(layout.places()[c].x * scale, y, layout.places()[c].width * scale, page.rowHeight * scale);
            painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, QString::fromStdString(cells[c]));
        }
    }
}

void check(int rc, sqlite3* db, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        throw QuarnelError(errnum::EngineError, "bench", std::string(what) + ": " + sqlite3_errmsg(db));
    }
}

// The generated rows as a table of the demo world, in the report's order
// (the primary key serves its ORDER BY, as a site's index would), and the
// report's definition for the run to print them from.
void makeWorld(long rows, const std::string& database, const std::string& definition) {
    sqlite3* db = nullptr;
    check(sqlite3_open(database.c_str(), &db), db, "open");
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> holder(db, sqlite3_close);
    check(sqlite3_exec(db,
                       "DROP TABLE IF EXISTS pdf_rows;"
                       "CREATE TABLE pdf_rows (GodownID INTEGER NOT NULL, Category TEXT COLLATE NOCASE NOT NULL,"
                       " Code TEXT NOT NULL, Description TEXT, Unit TEXT, Qty INTEGER, Rate REAL, Value REAL,"
                       " PRIMARY KEY (GodownID, Category, Code)) WITHOUT ROWID;"
                       "BEGIN",
                       nullptr, nullptr, nullptr),
          db, "create");
    sqlite3_stmt* insert = nullptr;
    check(sqlite3_prepare_v2(db, "INSERT INTO pdf_rows VALUES (1, ?, ?, ?, ?, ?, ?, ?)", -1, &insert, nullptr), db, "prepare");
    pdfbench::Row row;
    for (long i = 0; i < rows; ++i) {
        pdfbench::makeRow(i, rows, row);
        sqlite3_bind_text(insert, 1, row.category.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, row.code.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, row.description.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 4, row.unit, -1, SQLITE_STATIC);
        sqlite3_bind_int64(insert, 5, row.qty);
        sqlite3_bind_double(insert, 6, row.rate);
        sqlite3_bind_double(insert, 7, row.value);
        check(sqlite3_step(insert), db, "insert");
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
    std::ofstream(definition) << "name = \"Stock Valuation\"\n" << kDefinition;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "world") == 0) {
        try {
            makeWorld(std::atol(argv[2]), argv[3], argv[4]);
        } catch (const QuarnelError& e) {
            std::cerr << e.what() << "\n";
            return 1;
        }
        return 0;
    }
    if (argc != 4) {
        std::cerr << "usage: bench_pdf quarnel|serial|qt|floor ROWS OUT.pdf | world ROWS DB DEFINITION.rpt\n";
        return 2;
    }
    const std::string mode = argv[1], out = argv[3];
    const long rows = std::atol(argv[2]);
    try {
        if (mode == "quarnel" || mode == "serial") {
            auto doc = document(rows);
            engine::writePdf(*doc, out, mode == "quarnel");
            std::cout << "pages: " << doc->pageCount() << "\n";
            return 0;
        }
        // Qt's PDF engine needs the fonts of a GUI application; no window is shown.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
        QApplication app(argc, argv);
        if (mode == "qt") {
            auto doc = document(rows);
            qt::exportPdf(*doc, out);
            std::cout << "pages: " << doc->pageCount() << "\n";
        } else if (mode == "floor") {
            paintFloor(rows, out);
        } else {
            std::cerr << "unknown mode " << mode << "\n";
            return 2;
        }
    } catch (const QuarnelError& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}
