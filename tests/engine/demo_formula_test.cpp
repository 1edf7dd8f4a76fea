// Formulas exactly as the transaction summary and the stock requests send
// them, run by the engine against the demo database and checked against
// counts the database gives for the same conditions written by hand.
#include <gtest/gtest.h>

#include "engine/definitions/data_set_query.h"
#include "engine/definitions/parameter_fields.h"
#include "engine/run/report_document.h"
#include "engine/rows/row_source.h"
#include "engine/definitions/selection_formula.h"
#include "support/demo_db.h"

namespace quarnel::engine {
namespace {

// A report definition whose {selection} placeholder receives the SQL translated from a formula;
// the fields table maps each field, as formulas name it, to its SQL expression and type.
constexpr const char* kArrivals = R"toml(
[data]
sql = """
SELECT h.ahArrivalNo AS ArrivalNo, h.ahArrivalDate AS Day, h.ahCancelled AS Cancelled
FROM LOiArrivalHeader h
WHERE {selection}
"""
sort = ["Day", "ArrivalNo"]
[fields]
"LOiArrivalHeader.ahLocalGodownID" = { sql = "h.ahLocalGodownID", type = "integer" }
"LOiArrivalHeader.ahArrivalDate" = { sql = "h.ahArrivalDate", type = "date" }
"LOiArrivalHeader.ahCancelled" = { sql = "h.ahCancelled", type = "integer" }
[[columns]]
field = "ArrivalNo"
[[columns]]
field = "Day"
type = "date"
)toml";

// Runs the formula the way a report does: parameters take their defaults, the formula is
// translated through the field map into the query's WHERE, and the result is the record count of
// the built document.
long engineCount(const db::ConnectionPtr& con, const ReportDefinition& def, const std::string& formula) {
    const ParameterSet params = resolveParameters(def, {});
    auto source = std::make_shared<QueryRowSource>(
        con, buildDataSetQuery(def, params, translateSelectionFormula(formula, def.fields)));
    return ReportDocument::build(def, params, source, DateTime{})->recordCount();
}

// The reference count, from the same condition written directly in SQL against the arrivals table.
long sqlCount(const db::ConnectionPtr& con, const std::string& where) {
    auto rs = con->execute("SELECT count(*) FROM LOiArrivalHeader WHERE " + where);
    return static_cast<long>(rs->field(0).toInteger());
}

TEST(DemoFormulas, ArrivalSummaryFormulasSelectWhatTheDatabaseCounts) {
    auto con = testing::openDemoConnection();
    const ReportDefinition def = parseDefinition(kArrivals, "rptgoodsarrivalsumm.rpt");
    // Written as the application sends it, with a space before each dot and zero-padded date
    // parts; it ends on the bare cancelled field so each case can append its own comparison or
    // leave it bare.
    const std::string period =
        "{LOiArrivalHeader .ahLocalGodownID} = 1 and {LOiArrivalHeader .ahArrivalDate}>=date(2026, 01, 01) and "
        "{LOiArrivalHeader .ahArrivalDate}<= date(2026, 03, 31) and {LOiArrivalHeader .ahCancelled}";
    // BETWEEN includes both ends, matching the formula's >= and <=.
    const std::string inPeriod = "ahLocalGodownID = 1 AND ahArrivalDate BETWEEN '2026-01-01' AND '2026-03-31'";
    const std::pair<std::string, std::string> cases[] = {
        {period + "= 0", inPeriod + " AND ahCancelled = 0"},
        {period + "= 1", inPeriod + " AND ahCancelled = 1"},
        {period + "  In  [0,1]", inPeriod},
        {period, inPeriod + " AND ahCancelled <> 0"},  // no entry filter chosen: the bare field
    };
    // Each formula's engine count must equal the hand-written SQL count for the same condition.
    for (const auto& [formula, where] : cases) {
        SCOPED_TRACE(formula);
        EXPECT_EQ(engineCount(con, def, formula), sqlCount(con, where));
    }
    // Without this, both sides could be zero and every comparison above would pass without testing
    // anything.
    EXPECT_GT(sqlCount(con, inPeriod + " AND ahCancelled = 0"), 0) << "the demo period holds no arrivals";
}

}  // namespace
}  // namespace quarnel::engine
