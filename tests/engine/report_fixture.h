#pragma once
// A small grouped report over rows in memory: three categories (A with 5
// rows, B with 12, C with 1), a quantity summed per category and in total,
// and a date column. With a 20 mm line and this header the body holds 8
// lines a page.
#include <memory>
#include <string>

#include <fmt/format.h>

#include "engine/definitions/parameter_fields.h"
#include "engine/definitions/report_definition.h"
#include "engine/run/report_document.h"
#include "memory_rows.h"

namespace quarnel::engine::testing {

inline constexpr const char* kGroupedDefinition = R"toml(
name = "Stock by category"
[data]
sql = "SELECT Category, Code, Qty, Day FROM stock WHERE {selection}"
[parameters]
title = { type = "text", default = "Stock, \"all\" <godowns>" }
user = { type = "text", default = "Asha" }
[page]
row_height = 20
[header]
title = "{?title}"
user = "User: {?user}"
[[columns]]
caption = "Code"
field = "Code"
width = 40
[[columns]]
caption = "Quantity"
field = "Qty"
width = 40
format = "#,##0.00"
[[columns]]
caption = "Day"
field = "Day"
type = "date"
format = "dd/mm/yyyy"
[[groups]]
field = "Category"
header = "Cat {Category}"
footer = "Total {Category} ({count})"
subtotals = ["Qty"]
[totals]
caption = "All ({count})"
sum = ["Qty"]
)toml";

inline std::vector<Row> groupedRows() {
    std::vector<Row> rows;
    auto add = [&](const char* cat, int n, double qty) {
        for (int i = 1; i <= n; ++i) {
            rows.push_back({db::Value(cat), db::Value(fmt::format("{}{:02d}", cat, i)), db::Value(qty * i),
                            db::Value(fmt::format("2024-03-{:02d}", i))});
        }
    };
    add("A", 5, 1.5);
    add("B", 12, 100.0);
    add("C", 1, 1234.5);
    return rows;
}

inline std::shared_ptr<MemoryRowSource> groupedSource(std::vector<Row> rows = groupedRows()) {
    return std::make_shared<MemoryRowSource>(std::vector<std::string>{"Category", "Code", "Qty", "Day"}, std::move(rows));
}

inline std::shared_ptr<ReportDocument> groupedDocument(std::shared_ptr<MemoryRowSource> source) {
    ReportDefinition def = parseDefinition(kGroupedDefinition, "grouped.rpt");
    ParameterSet params = resolveParameters(def, {});
    return ReportDocument::build(std::move(def), std::move(params), std::move(source), DateTime{2024, 3, 31, 0, 0, 0});
}

}  // namespace quarnel::engine::testing
