// Every shipped report definition's data set gives the same rows on the
// server, and on its read replica, as on the SQLite demo file (run on the
// server only).
#include <gtest/gtest.h>

#include "common/error.h"
#include "db/connection.h"
#include "definition_files.h"
#include "engine/definitions/data_set_query.h"
#include "engine/definitions/parameter_fields.h"
#include "engine/definitions/report_definition.h"
#include "support/backend_rows.h"
#include "support/demo_db.h"

namespace quarnel::testing {

TEST(DefinitionsOnBothBackends, GiveTheSameRows) {
    if (!testingOnServer()) GTEST_SKIP() << "compares the server with the SQLite file";
    db::Connection file;
    file.openSqlite(demoDatabasePath());
    for (const auto& [name, server] : serversHoldingTheDemoWorld()) {
        for (const std::string& path : shippedDefinitionFiles()) {
        try {
            const engine::ReportDefinition def = engine::loadDefinition(path);
            const engine::SqlFragment query =
                engine::buildDataSetQuery(def, engine::resolveParameters(def, {}), engine::SqlFragment{});
            // Sorted: rows the definition's order leaves tied may come in either order.
            auto expected = comparableRows(*file.execute(query.sql, db::CursorType::ForwardOnly, query.params), true);
            auto actual = comparableRows(*server->execute(query.sql, db::CursorType::ForwardOnly, query.params), true);
            EXPECT_EQ(actual.size(), expected.size()) << name << ": " << path;
            EXPECT_TRUE(actual == expected) << name << ": " << path;
        } catch (const QuarnelError& e) {
            ADD_FAILURE() << name << ": " << path << ": " << e.description();
        }
        }
    }
}

}  // namespace quarnel::testing
