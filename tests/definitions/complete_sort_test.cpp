// Every shipped report definition sorts its data set completely: no two rows
// share the values of all its sort keys. Rows the sort leaves tied come in
// whatever order the backend finds them (SQLite and PostgreSQL break ties
// differently), so pages and exports would differ between the two. Runs on
// the backend under test.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/error.h"
#include "common/text_compare.h"
#include "db/connection.h"
#include "definition_files.h"
#include "engine/definitions/data_set_query.h"
#include "engine/definitions/names.h"
#include "engine/definitions/parameter_fields.h"
#include "engine/definitions/report_definition.h"
#include "support/backend_rows.h"
#include "support/demo_db.h"

namespace quarnel::testing {
namespace {

namespace fs = std::filesystem;

// Definitions whose data set is empty on the demo world: every stock figure
// there agrees with the bin card and the shipments, so the consistency check
// lists nothing.
bool emptyOnTheDemoWorld(const std::string& file) { return engine::foldName(file) == "rptstockconsistency.rpt"; }

TEST(DefinitionSort, NoTwoRowsShareEverySortKey) {
    db::ConnectionPtr connection = openDemoConnection();
    for (const std::string& path : shippedDefinitionFiles()) {
        const std::string file = fs::path(path).filename().string();
        try {
            const engine::ReportDefinition def = engine::loadDefinition(path);
            const engine::SqlFragment query = engine::buildDataSetQuery(
                def, engine::resolveParameters(def, demoRequestFor(file, *connection)), engine::SqlFragment{});
            auto rs = connection->execute(query.sql, db::CursorType::ForwardOnly, query.params);

            std::vector<int> keyColumns;
            std::string keyNames;
            bool missing = false;
            for (const engine::SortKey& key : def.sort) {
                int found = -1;
                for (int i = 0; i < rs->fieldCount() && found < 0; ++i) {
                    if (engine::foldName(rs->fieldName(i)) == engine::foldName(key.column)) found = i;
                }
                if (found < 0) {
                    ADD_FAILURE() << file << ": the sort key " << key.column << " is no column of the data set";
                    missing = true;
                }
                keyColumns.push_back(found);
                keyNames += (keyNames.empty() ? "" : ", ") + key.column;
            }
            if (missing) continue;

            // Keys as the backends compare them: numbers in one form, texts
            // without regard to case (the text columns ignore it).
            std::unordered_map<std::string, long> rowsWithKey;
            long rows = 0, tiedKeys = 0;
            std::string examples;
            for (; !rs->eof(); rs->moveNext()) {
                ++rows;
                std::string key, shown;
                for (int i : keyColumns) {
                    const std::string text = comparableText(rs->field(i));
                    key += textKey(text) + '\x1f';
                    shown += (shown.empty() ? "" : ", ") + text;
                }
                if (++rowsWithKey[key] == 2 && ++tiedKeys <= 3) examples += "\n  (" + shown + ")";
            }
            EXPECT_EQ(tiedKeys, 0) << file << " (" << def.displayName() << "): " << tiedKeys
                                   << " key values shared by two rows or more, sorting on [" << keyNames << "], as"
                                   << examples;
            if (!emptyOnTheDemoWorld(file)) {
                EXPECT_GE(rows, 2) << file << ": " << rows << " rows, too few to show whether the sort is complete";
            }
        } catch (const QuarnelError& e) {
            ADD_FAILURE() << file << ": " << e.description();
        }
    }
}

}  // namespace
}  // namespace quarnel::testing
