// Differential test of the two backends: random selection formulas over the
// fields the shipped definitions declare, each run on the SQLite demo file
// and on the server holding the same world; rows and their order must be the
// same, and a formula one backend refuses the other refuses alike. Runs on
// the server only, with a fixed seed; QUARNEL_DIFF_SEED and
// QUARNEL_DIFF_FORMULAS (per definition) run it longer or elsewhere
// (scripts/differential). A disagreement it finds belongs, once understood,
// in the table of tests/db/text_rules_test.cpp.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <filesystem>
#include <string>
#include <vector>

#include "common/error.h"
#include "db/connection.h"
#include "db/sql_tokenizer.h"
#include "definition_files.h"
#include "engine/definitions/data_set_query.h"
#include "engine/definitions/parameter_fields.h"
#include "engine/definitions/report_definition.h"
#include "engine/definitions/selection_formula.h"
#include "formula_generator.h"
#include "support/backend_rows.h"
#include "support/demo_db.h"

namespace quarnel::testing {
namespace {

namespace fs = std::filesystem;

unsigned long long fromEnvironment(const char* name, unsigned long long fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtoull(v, nullptr, 10) : fallback;
}

// The data set's statement with its select list swapped for one field's
// distinct values, and its order dropped: the values the field takes there.
std::string valuesStatement(const std::string& dataSet, const std::string& fieldSql) {
    std::string out;
    int depth = 0;
    enum { Before, InList, After } at = Before;
    for (const db::SqlToken& t : db::tokenizeSql(dataSet)) {
        if (t.text == "(") ++depth;
        if (t.text == ")") --depth;
        if (depth == 0 && at == After && t.isWord("order")) break;
        if (at == Before && t.isWord("select")) {
            out += "SELECT DISTINCT " + fieldSql + " ";
            at = InList;
            continue;
        }
        if (at == InList && depth == 0 && t.isWord("from")) at = After;
        if (at != InList) out += t.text;
    }
    return out + " LIMIT 40";
}

struct Outcome {
    std::vector<std::string> rows;
    std::string error;
};

Outcome run(db::Connection& c, const engine::SqlFragment& query) {
    Outcome o;
    try {
        o.rows = comparableRows(*c.execute(query.sql, db::CursorType::ForwardOnly, query.params), false);
    } catch (const QuarnelError& e) {
        o.error = e.description();
    }
    return o;
}

TEST(FormulaDifferential, BothBackendsSelectTheSameRowsInTheSameOrder) {
    if (!testingOnServer()) GTEST_SKIP() << "compares the server with the SQLite file";
    const auto seed = fromEnvironment("QUARNEL_DIFF_SEED", 1);
    const auto perDefinition = fromEnvironment("QUARNEL_DIFF_FORMULAS", 12);
    db::Connection file;
    file.openSqlite(demoDatabasePath());
    const db::ConnectionPtr server = openDemoConnection();

    long tried = 0, refused = 0, disagreements = 0, selecting = 0;
    for (const std::string& path : shippedDefinitionFiles()) {
        const std::string name = fs::path(path).filename().string();
        const engine::ReportDefinition def = engine::loadDefinition(path);
        if (def.fields.empty()) continue;
        const engine::ParameterSet params = engine::resolveParameters(def, demoRequestFor(name, file));
        const engine::SqlFragment everything = engine::buildDataSetQuery(def, params, engine::SqlFragment{});

        std::vector<engine::FormulaField> fields;
        std::map<std::string, std::vector<db::Value>> samples;
        for (const auto& [key, field] : def.fields.all()) {
            fields.push_back(field);
            try {
                auto rs = file.execute(valuesStatement(everything.sql, field.sql), db::CursorType::ForwardOnly,
                                       everything.params);
                for (; !rs->eof(); rs->moveNext()) samples[field.name].push_back(rs->field(0));
            } catch (const QuarnelError&) {
                // A field the statement cannot list alone: its literals are made up.
            }
        }
        FormulaGenerator generate(fields, samples, seed ^ std::hash<std::string>{}(name));
        for (unsigned long long i = 0; i < perDefinition; ++i) {
            const std::string formula = generate.next();
            ++tried;
            engine::SqlFragment query;
            try {
                query = engine::buildDataSetQuery(def, params, engine::translateSelectionFormula(formula, def.fields));
            } catch (const QuarnelError&) {
                ++refused;  // refused before either backend sees it: the same error on both
                continue;
            }
            const Outcome onFile = run(file, query);
            const Outcome onServer = run(*server, query);
            const bool agree = onFile.error.empty() == onServer.error.empty() && onFile.rows == onServer.rows;
            if (!agree) ++disagreements;
            if (!onFile.rows.empty()) ++selecting;
            EXPECT_TRUE(agree) << name << " (seed " << seed << "): " << formula << "\n  file: " << onFile.rows.size()
                               << " rows " << onFile.error << "\n  server: " << onServer.rows.size() << " rows "
                               << onServer.error;
        }
    }
    std::cout << "formulas tried: " << tried << ", refused by both: " << refused << ", selecting rows: " << selecting
              << ", disagreements: " << disagreements << "\n";
}

}  // namespace
}  // namespace quarnel::testing
