// Godown Item Details prints the item master's prices (kept in the company's
// currency) in the godown's currency, as its header says: checked for every
// godown against the rates written out by hand, on the backend under test.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>

#include "db/connection.h"
#include "definition_files.h"
#include "engine/definitions/data_set_query.h"
#include "engine/definitions/parameter_fields.h"
#include "engine/definitions/report_definition.h"
#include "engine/definitions/selection_formula.h"
#include "support/demo_db.h"

namespace quarnel::testing {
namespace {

TEST(GodownItemPrices, AreInTheGodownsCurrency) {
    const db::ConnectionPtr connection = openDemoConnection();
    const engine::ReportDefinition def =
        engine::loadDefinition(std::string(QUARNEL_SOURCE_DIR) + "/reports/VELDA/reports/rptGodownItemWithCate.rpt");
    // Company currency per unit of the godown's currency, by godown.
    auto rates = connection->execute(
        "SELECT g.GodownID, dr.SellingRate, cr.SellingRate FROM aGodown g "
        "JOIN aDepartmentMaster d ON d.DepartmentId = g.DepartmentId AND d.CompanyId = g.CompanyID "
        "JOIN ExchangeRateDetail dr ON dr.CurrencyId = d.DepCurrencyId AND dr.CompanyId = g.CompanyID "
        "JOIN aCompanyMaster co ON co.CompanyId = g.CompanyID "
        "JOIN ExchangeRateDetail cr ON cr.CurrencyId = co.CurrencyId AND cr.CompanyId = g.CompanyID ORDER BY g.GodownID");
    int godowns = 0, converted = 0;
    for (; !rates->eof(); rates->moveNext()) {
        const long long godown = rates->field(0).toInteger();
        const double rate = rates->field(2).toDouble() / rates->field(1).toDouble();
        std::map<std::string, double> expected;
        auto items = connection->execute("SELECT i.ItemCode, i.CostPrice FROM agodownDetail gd JOIN aItem i ON i.ItemID = gd.ItemID "
                                         "WHERE gd.GodownID = ?", db::CursorType::ForwardOnly, {db::Value(godown)});
        for (; !items->eof(); items->moveNext()) expected[items->field(0).toText()] = items->field(1).toDouble() * rate;

        const auto query = engine::buildDataSetQuery(
            def, engine::resolveParameters(def, {}),
            engine::translateSelectionFormula("{agodownDetail.GodownID} = " + std::to_string(godown), def.fields));
        auto rows = connection->execute(query.sql, db::CursorType::ForwardOnly, query.params);
        long n = 0;
        for (; !rows->eof(); rows->moveNext(), ++n) {
            const std::string code = rows->field("ItemCode").toText();
            ASSERT_TRUE(expected.count(code)) << code;
            EXPECT_NEAR(rows->field("CostPrice").toDouble(), expected[code], 0.00005) << "godown " << godown << " " << code;
        }
        EXPECT_EQ(n, static_cast<long>(expected.size())) << "godown " << godown;
        ++godowns;
        if (std::fabs(rate - 1) > 1e-9) ++converted;
    }
    EXPECT_GE(godowns, 4);
    EXPECT_GE(converted, 2);  // the demo has godowns in dollars and in dirhams
}

}  // namespace
}  // namespace quarnel::testing
