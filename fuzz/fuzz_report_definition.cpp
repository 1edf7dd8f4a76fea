// Report definition files from anywhere: the reader either refuses one with a
// QuarnelError naming the file, or gives a definition that binds its data
// set, resolves its parameters and lays out its pages without a fault.
#include <cstdint>
#include <string_view>

#include "common/error.h"
#include "engine/definitions/data_set_query.h"
#include "engine/definitions/parameter_fields.h"
#include "engine/definitions/report_definition.h"
#include "engine/run/report_document.h"
#include "fuzz/fuzz_rows.h"

using namespace quarnel;
using namespace quarnel::engine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        ReportDefinition def = parseDefinition(text, "fuzz.rpt");
        ParameterSet params = resolveParameters(def, {});
        buildDataSetQuery(def, params, {});
        // A few rows of every column the definition prints or groups on.
        std::vector<std::string> names;
        for (const auto& c : def.columns) names.push_back(c.field);
        for (const auto& g : def.groups) names.push_back(g.field);
        std::vector<Row> rows;
        for (int r = 0; r < 3; ++r) {
            Row row;
            for (std::size_t c = 0; c < names.size(); ++c) row.push_back(c % 2 ? db::Value(r * 1.5) : db::Value("2024-03-0" + std::to_string(r + 1)));
            rows.push_back(std::move(row));
        }
        auto document = ReportDocument::build(std::move(def), std::move(params),
                                              std::make_shared<fuzz::Rows>(std::move(names), std::move(rows)),
                                              DateTime{2024, 3, 31, 0, 0, 0});
        for (int p = 0; p < document->pageCount() && p < 3; ++p) document->page(p);
    } catch (const QuarnelError&) {
    }
    return 0;
}
