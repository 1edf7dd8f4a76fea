// The engine end to end on a small SQLite database of its own: log-on through
// the data source map, the report file found as the report window names it,
// parameter fields and selection formulas bound (never pasted), the record
// count, the preview window, and the errors a run can end in.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "common/error.h"
#include "common/settings.h"
#include "engine/engine.h"
#include "engine/definitions/engine_errors.h"
#include "engine/rows/kept_rows.h"
#include "engine/rows/row_source.h"
#include "forms/recording_host.h"
#include "requests/engine_session.h"

namespace quarnel::engine {
namespace {

namespace fs = std::filesystem;

// Movements of two godowns over 2024: item codes A01..A05 and B01..B05, one
// movement a day per godown, every fifth one cancelled.
constexpr const char* kFixtureSql = R"sql(
CREATE TABLE mv (MoveID INTEGER PRIMARY KEY, GodownID INTEGER NOT NULL, MoveDate TEXT NOT NULL,
                 Logged TEXT NOT NULL, ItemCode TEXT NOT NULL, Qty REAL NOT NULL, Cancelled INTEGER NOT NULL);
WITH RECURSIVE d(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM d WHERE n < 365)
INSERT INTO mv (GodownID, MoveDate, Logged, ItemCode, Qty, Cancelled)
SELECT g, date('2024-01-01', '+' || n || ' days'), datetime('2024-01-01 09:30:00', '+' || n || ' days'),
       CASE WHEN n % 2 = 0 THEN 'A' ELSE 'B' END || '0' || (n % 5 + 1), n % 7 + 1, n % 5 = 0
FROM d, (SELECT 1 AS g UNION ALL SELECT 2);
CREATE INDEX ix_mv_godown_date ON mv (GodownID, MoveDate);
)sql";

// The data set keeps its own godown condition from the parameter @intGodownId, and {selection} is
// where the selection formula's condition lands, so a formula can narrow the godown's rows but
// never widen them. The [fields] table maps each {mv.…} name a formula may use to a column and a
// type; that type decides how a date compares with a datetime. The header title comes from the
// parameter strReportname.
constexpr const char* kDefinition = R"toml(
name = "Movements"
[data]
sql = """
SELECT m.MoveDate AS Day, m.ItemCode AS Code, m.Qty AS Qty
FROM mv m
WHERE m.GodownID = {?@intGodownId} AND {selection}
"""
sort = ["Day"]
[fields]
"mv.godown" = { sql = "m.GodownID", type = "integer" }
"mv.day" = { sql = "m.MoveDate", type = "date" }
"mv.logged" = { sql = "m.Logged", type = "datetime" }
"mv.code" = { sql = "m.ItemCode", type = "text" }
"mv.cancelled" = { sql = "m.Cancelled", type = "integer" }
[parameters]
"@intGodownId" = { type = "integer", default = 1 }
strReportname = { type = "text" }
[header]
title = "{?strReportname}"
[[columns]]
field = "Day"
type = "date"
[[columns]]
field = "Code"
[[columns]]
field = "Qty"
[totals]
sum = ["Qty"]
)toml";

// Each test gets its own directory, fixture database and report file, with the data source map
// pointed at that database and restored afterwards.
class EngineRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("quarnel-engine-" + std::to_string(::getpid()));
        fs::create_directories(dir_ / "Reports");
        db_ = (dir_ / "fixture.db").string();
        // The fixture holds 366 days of 2024 for each of 2 godowns, so 732 rows and 366 for godown
        // 2; a day n is cancelled when n % 5 == 0.
        if (!fs::exists(db_)) {
            sqlite3* raw = nullptr;
            ASSERT_EQ(sqlite3_open(db_.c_str(), &raw), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(raw, kFixtureSql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
            sqlite3_close(raw);
        }
        // The file is written as Reports/rptMoves.rpt, while prepare names it with backslashes and
        // other letter case.
        std::ofstream(dir_ / "Reports" / "rptMoves.rpt") << kDefinition;
        saved_ = settings();
        Settings s = saved_;
        // The name given to logOnServer below resolves to the fixture database only through this
        // map.
        s.dataSources = {{"admindsnv2", db_}};
        setSettings(s);
        prepare(engine_);
    }
    // Parameter fields are set as "name;value;true" strings, and index 1 sets the godown to 2 over
    // the definition's default of 1. Tests that make a second engine call this again so it runs
    // against the same database and report.
    void prepare(Engine& engine) {
        engine.logOnServer("pdsodbc.dll", "admindsnv2", "Admin", "Admin", "secret");
        engine.setReportFileName(dir_.string() + "\\reports\\RPTMOVES.rpt");  // as the window composes it
        engine.setWindowTitle("Item Movement");
        engine.setParameterField(0, "strReportname;Moves of godown 2;true");
        engine.setParameterField(1, "@intGodownId;2;true");
    }
    // Restoring the settings keeps this test's data source map from reaching the next test.
    // Removing the directory deletes the database too.
    void TearDown() override {
        setSettings(saved_);
        fs::remove_all(dir_);
    }

    // Rows the fixture holds for godown 2 under a condition, counted by SQLite itself.
    long count(const std::string& where) {
        sqlite3* raw = nullptr;
        sqlite3_open(db_.c_str(), &raw);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(raw, ("SELECT count(*) FROM mv WHERE GodownID = 2 AND " + where).c_str(), -1, &st, nullptr);
        sqlite3_step(st);
        const long n = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        sqlite3_close(raw);
        return n;
    }

    // Returns the engine's record count for the run, which is -1 when a run fails or is stopped.
    long run(const std::string& formula) {
        engine_.setSelectionFormula(formula);
        engine_.run();
        return engine_.recordsPrinted();
    }

    fs::path dir_;
    std::string db_;
    Settings saved_;
    // Declaration order matters: members are built in this order, and sink_ needs host_ while
    // engine_ needs sink_.
    forms::RecordingHost host_;
    RecordingPreviewSink sink_{host_};
    Engine engine_{&sink_};
};

// Each formula is paired with plain SQL meaning the same thing on godown 2, and both must reach
// the same number of rows.
TEST_F(EngineRun, FormulasSelectWhatTheDatabaseCounts) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "1 = 1"},
        {"{mv.day} >= date(2024, 03, 01) and {mv.day} <= date(2024, 03, 31)", "MoveDate BETWEEN '2024-03-01' AND '2024-03-31'"},
        {"{mv.day} = date(2024,2,29)", "MoveDate = '2024-02-29'"},
        {"{mv.logged} <= DATE(2024, 01, 10)", "Logged < '2024-01-11'"},  // the whole last day, times included
        {"{mv.logged} = date(2024, 1, 10)", "substr(Logged, 1, 10) = '2024-01-10'"},
        {"{mv.code} like 'A*' and {mv.code} like '?03'", "ItemCode = 'A03'"},
        {"{mv.cancelled}", "Cancelled <> 0"},
        {"not {mv.cancelled} and {mv.code} in ['A01', 'B02']", "Cancelled = 0 AND ItemCode IN ('A01', 'B02')"},
        {"{mv.cancelled}  In  [0,1]", "1 = 1"},
        {"{mv.godown} in []", "1 = 0"},
        {"{mv.code} = 'A01'' OR ''1''=''1'", "1 = 0"},  // a quote in a value is only a value
        {"{mv.godown} = 1", "1 = 0"},  // the data set's own godown condition still holds
    };
    // SCOPED_TRACE names the formula in any failure, since every case goes through one loop.
    for (const auto& [formula, where] : cases) {
        SCOPED_TRACE(formula);
        EXPECT_EQ(run(formula), count(where));
    }
    // Keeps the March case from passing as 0 equals 0 on an empty fixture.
    EXPECT_GT(count("MoveDate BETWEEN '2024-03-01' AND '2024-03-31'"), 0);
}

// Reads the SQL and parameters the engine ran back through the document's kept rows. Asking SQLite
// for its plan with the same parameters shows that both the godown and the date range are answered
// by the composite index.
TEST_F(EngineRun, DateAndGodownFilterReachesTheIndex) {
    run("{mv.day} >= date(2024, 03, 01) and {mv.day} <= date(2024, 03, 31)");
    const auto& kept = dynamic_cast<const KeptRowSource&>(engine_.document()->source());
    const auto& query = dynamic_cast<const QueryRowSource&>(kept.query()).query();
    auto connection = std::make_shared<db::Connection>();
    connection->openSqlite(db_);
    auto plan = connection->execute("EXPLAIN QUERY PLAN " + query.sql, db::CursorType::ForwardOnly, query.params);
    std::string details;
    for (; !plan->eof(); plan->moveNext()) details += plan->field("detail").toText() + "\n";
    EXPECT_NE(details.find("USING INDEX ix_mv_godown_date (GodownID=? AND MoveDate>? AND MoveDate<?)"), std::string::npos)
        << details;
}

// March has 31 days, and godown 2 has one movement a day, so 31 rows. The preview window is found
// by the title set in prepare.
TEST_F(EngineRun, OpensThePreviewByTitleWithTheDocument) {
    engine_.setWindowState(contract::kWindowMaximized);
    engine_.setPreviewSwitch(contract::PreviewSwitch::ExportButton, true);
    const long n = run("{mv.day} >= date(2024, 03, 01) and {mv.day} <= date(2024, 03, 31)");
    EXPECT_EQ(n, 31);
    EXPECT_TRUE(host_.windowOpen("Item Movement"));
    ASSERT_NE(sink_.last(), nullptr);
    EXPECT_TRUE(sink_.last()->maximized);
    EXPECT_TRUE(sink_.last()->switchOn(contract::PreviewSwitch::ExportButton));
    EXPECT_FALSE(sink_.last()->switchOn(contract::PreviewSwitch::GroupTree));
    EXPECT_EQ(sink_.last()->document->title(), "Moves of godown 2");
    EXPECT_EQ(engine_.parameterField(1), "@intGodownId;2;true");

    // An empty result is a run like any other: the count says 0.
    EXPECT_EQ(run("{mv.day} = date(2023, 1, 1)"), 0);
    // Both runs opened a preview, the empty one included.
    EXPECT_EQ(sink_.shownCount(), 2);
}

// The control is stopped before the run starts, so the run ends as Stopped. That is neither an
// error nor an empty result: no document, no count, no message and no preview.
TEST_F(EngineRun, StoppedRunIsNeitherAnErrorNorEmpty) {
    auto control = std::make_shared<RunControl>();
    engine_.setRunControl(control);
    control->stop();
    engine_.setSelectionFormula("");
    requests::runAndCloseEmptyPreview(engine_, host_, "Reports");  // throws nothing
    EXPECT_EQ(engine_.outcome(), RunOutcome::Stopped);
    EXPECT_EQ(engine_.recordsPrinted(), -1);
    EXPECT_EQ(engine_.document(), nullptr);
    EXPECT_TRUE(host_.messages.empty());  // never "No data to Print"
    EXPECT_EQ(sink_.shownCount(), 0);

    // The next run of the same engine with a fresh control goes through.
    engine_.setRunControl(nullptr);
    EXPECT_EQ(run("{mv.day} = date(2023, 1, 1)"), 0);
    // Empty is a different outcome from Stopped, though both print no rows.
    EXPECT_EQ(engine_.outcome(), RunOutcome::Empty);
}

// A sink that, as the screen does, takes the run from its first page on.
class FirstPageSink final : public PreviewSink {
public:
    // Counts previews only; a stopped run must leave this at 0.
    void showPreview(const PreviewRequest&) override { ++shown; }
    bool showsPagesAsLaidOut() const override { return true; }
    int shown = 0;
};

// The data set counts to 100000000000 before giving its one row, so only the stop can end the
// statement. Both engines are tried: engine_ reads every row before laying out pages, and onScreen
// reads only its first page.
TEST_F(EngineRun, StopEndsAStatementThatHasNotGivenItsFirstRow) {
    // A data set that would count for hours before its one row.
    std::ofstream(dir_ / "Reports" / "rptSlow.rpt") << R"toml(
name = "Slow"
[data]
sql = """
WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 100000000000)
SELECT count(*) AS Qty FROM c WHERE {selection}
"""
[[columns]]
field = "Qty"
)toml";
    FirstPageSink firstPageSink;
    Engine onScreen(&firstPageSink);
    prepare(onScreen);
    // Every row read before the pages (exports), and the first page read on its own (the screen).
    for (Engine* engine : {&engine_, &onScreen}) {
        SCOPED_TRACE(engine == &onScreen ? "first page" : "whole run");
        engine->setReportFileName(dir_.string() + "\\reports\\rptSlow.rpt");
        auto control = std::make_shared<RunControl>();
        engine->setRunControl(control);
        // The lambda captures the shared control by value, so the stopper still holds it while the
        // run is going; join comes before the checks so the thread has finished first.
        std::thread stopper([control] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            control->stop();
        });
        engine->setSelectionFormula("");
        EXPECT_NO_THROW(engine->run());
        stopper.join();
        EXPECT_EQ(engine->outcome(), RunOutcome::Stopped);
        EXPECT_EQ(engine->document(), nullptr);
    }
    EXPECT_EQ(firstPageSink.shown, 0);
    EXPECT_TRUE(host_.messages.empty());
}

// Each bad run must throw a QuarnelError whose description holds the expected text, and must leave
// no count and no document.
TEST_F(EngineRun, FailuresAreClearErrorsAndLeaveNoCount) {
    struct Case {
        std::string file;
        std::string formula;
        std::string message;
    };
    // "{mv.day} >= " is 12 characters long, so position 13 is the first place past its end, where
    // the missing operand was expected.
    const Case cases[] = {
        {dir_.string() + "\\Reports\\rptNothing.rpt", "", kInvalidFileName},
        {"", "", kInvalidFileName},
        {dir_.string() + "\\Reports\\rptMoves.rpt", "{mv.nothing} = 1", "names the field {mv.nothing}"},
        {dir_.string() + "\\Reports\\rptMoves.rpt", "{mv.day} >= ", "position 13"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file + " " + c.formula);
        engine_.setReportFileName(c.file);
        engine_.setSelectionFormula(c.formula);
        try {
            engine_.run();
            ADD_FAILURE() << "no error";
        } catch (const QuarnelError& e) {
            EXPECT_NE(e.description().find(c.message), std::string::npos) << e.description();
        }
        EXPECT_EQ(engine_.recordsPrinted(), -1);
        EXPECT_EQ(engine_.document(), nullptr);
    }
    // The definition's fourth line, "field = ", has no value, and the error names the file and
    // that line.
    std::ofstream(dir_ / "Reports" / "rptBroken.rpt") << "[data]\nsql = \"SELECT 1\"\n[[columns]]\nfield = \n";
    engine_.setReportFileName((dir_ / "Reports" / "rptBroken.rpt").string());
    try {
        engine_.run();
        ADD_FAILURE() << "no error";
    } catch (const QuarnelError& e) {
        EXPECT_NE(e.description().find("rptBroken.rpt, line 4: "), std::string::npos) << e.description();
    }

    // This engine never logged on, so it cannot reach the data source even though the report file
    // exists.
    Engine notLoggedOn;
    notLoggedOn.setReportFileName((dir_ / "Reports" / "rptMoves.rpt").string());
    EXPECT_THROW(notLoggedOn.run(), QuarnelError);
}

}  // namespace
}  // namespace quarnel::engine
