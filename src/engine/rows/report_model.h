#pragma once
// A definition bound to one run: its parameter values and the columns of the
// data set it ran against. Every name the layout uses (printed columns, group
// fields, sums, {Column} in texts) is found among the data set's columns once
// here, so that a misspelt name fails before anything is printed.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "db/connection.h"
#include "engine/definitions/parameter_fields.h"
#include "engine/definitions/report_definition.h"

namespace quarnel::engine {

// One row of the data set as the layout reads it; slots follow the data set's
// columns, and only the slots a reader asked for are filled.
using Row = std::vector<db::Value>;

// A text with {?param} (filled in when compiled), {Column} and {count}. A
// value may carry a format after a colon: {Opening:#,##0.00} for a number,
// {MoveDate:dd/MM/yyyy} for a date, {MoveDate:date} for the short date
// setting. Without one, a value of a printed column reads as that column
// prints it and a date value in the short date pattern.
class TextTemplate {
public:
    TextTemplate() = default;
    // columnIndex finds a data set column by name (-1: none). Throws
    // QuarnelError naming the definition and the unknown name.
    TextTemplate(const std::string& text, const ReportDefinition& def, const ParameterSet& params,
                 const std::vector<std::string>& columnNames, bool rowValues, bool count);

    std::string render(const Row* row, long count) const;
    bool empty() const { return parts_.empty(); }
    // Whether a column it names is null in row (a value not known yet).
    bool lacksValueIn(const Row& row) const;
    void addColumnsTo(std::vector<int>& indexes) const;
    // The columns it names, each with the format its mark gives (empty: none).
    std::vector<std::pair<int, std::string>> columnFormats() const;

private:
    struct Part {
        enum class Kind { Literal, Column, Count } kind;
        std::string text;
        int index = -1;
        std::optional<ColumnDef> column;  // printed column of that field, for its format
        std::string format;               // the mark's own format
    };
    std::vector<Part> parts_;
};

struct ReportModel {
    ReportDefinition def;
    ParameterSet params;
    std::vector<std::string> columnNames;  // of the data set

    std::vector<int> columnIndex;                // per printed column
    std::vector<int> groupIndex;                 // per group level
    std::vector<std::vector<int>> subtotalIndex;  // per group level, per subtotal
    std::vector<int> totalIndex;                 // per grand total sum
    std::vector<TextTemplate> groupHeader, groupFooter;
    std::vector<TextTemplate> groupHeaderWhileCounting;  // per group level; empty: none
    TextTemplate totalCaption;
    // Split totals: the split field's slot (-1: not split) and the caption of each part.
    std::vector<int> groupSplitIndex;
    std::vector<TextTemplate> groupSplitCaption;
    int totalSplitIndex = -1;
    TextTemplate totalSplitCaption;
    TextTemplate title, dateRange, department, user;

    // Slots a pass that only lays pages out must read, and all slots in use.
    std::vector<int> layoutSlots, allSlots;

    // Binds def to the data set whose column names are given. Throws
    // QuarnelError naming the definition and the missing column.
    static ReportModel bind(ReportDefinition def, ParameterSet params, std::vector<std::string> columnNames);

    int groupCount() const { return static_cast<int>(groupIndex.size()); }
    bool hasTotals() const { return def.totals.has_value(); }
    bool carriesForward() const { return def.totals && def.totals->carryForward && !def.totals->sum.empty(); }
};

}  // namespace quarnel::engine
