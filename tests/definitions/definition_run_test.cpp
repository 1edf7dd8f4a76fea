// Every shipped report definition parses, its data set runs on the demo
// database with the parameters' defaults and no formula, its layout binds to
// the columns the data set returns, and every formula field it declares is
// SQL the database accepts.
#include <gtest/gtest.h>

#include <toml++/toml.h>

#include <cctype>
#include <filesystem>

#include "common/error.h"
#include "definition_files.h"
#include "engine/engine.h"

namespace quarnel::testing {
namespace {

namespace fs = std::filesystem;

// A condition that names every field of the definition once, with a value of
// the field's type: "{a.b} = 0 or {c.d} = '' or ...".
std::string formulaNamingEveryField(const std::string& path) {
    const toml::table file = toml::parse_file(path);
    std::string formula;
    if (const toml::table* fields = file["fields"].as_table()) {
        for (const auto& [key, node] : *fields) {
            const std::string type = toml::node_view<const toml::node>(node)["type"].value_or(std::string("text"));
            std::string value = "0";
            if (type == "text") value = "''";
            if (type == "date" || type == "datetime") value = "date(2024, 3, 1)";
            if (!formula.empty()) formula += " or ";
            formula += type == "boolean" ? "{" + std::string(key.str()) + "}"
                                         : "{" + std::string(key.str()) + "} = " + value;
        }
    }
    return formula;
}

class DefinitionRun : public ::testing::TestWithParam<std::string> {
protected:
    // Runs the definition as the engine runs a request that sends nothing.
    long run(const std::string& formula) {
        engine_.setReportFileName(GetParam());
        engine_.setSelectionFormula(formula);
        engine_.run();
        return engine_.recordsPrinted();
    }

    DemoDataSource dataSource_;
    engine::Engine engine_ = [] {
        engine::Engine e;
        const Settings& s = settings();
        e.logOnServer(s.adminDriver, s.adminDataSource, s.adminDatabase, s.adminUser, s.adminPassword);
        return e;
    }();
};

TEST_P(DefinitionRun, RunsOnTheDemoDatabaseWithDefaults) {
    try {
        const long records = run("");
        EXPECT_GE(records, 0);
        auto document = engine_.document();
        ASSERT_NE(document, nullptr);
        EXPECT_GE(document->pageCount(), 1);
        document->page(document->pageCount() - 1);  // the last page lays out the totals
        RecordProperty("records", static_cast<int>(records));
    } catch (const QuarnelError& e) {
        ADD_FAILURE() << e.description();
    }
}

TEST_P(DefinitionRun, EveryFormulaFieldIsSqlTheDatabaseRuns) {
    const std::string formula = formulaNamingEveryField(GetParam());
    if (formula.empty()) return;  // a report that takes no formula
    try {
        EXPECT_GE(run(formula), 0);
    } catch (const QuarnelError& e) {
        ADD_FAILURE() << formula << "\n" << e.description();
    }
}

std::string testName(const ::testing::TestParamInfo<std::string>& info) {
    const fs::path p(info.param);
    std::string name = p.parent_path().parent_path().filename().string() + "_" + p.stem().string();
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Shipped, DefinitionRun, ::testing::ValuesIn(shippedDefinitionFiles()), testName);

}  // namespace
}  // namespace quarnel::testing
