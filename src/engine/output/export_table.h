#pragma once
// A report as the flat table a spreadsheet user filters and pivots: every
// row carries the keys of its groups as columns of its own (each group's
// field and the columns its header names, such as a balance brought forward),
// followed by the printed columns. Group headers, group totals and grand
// totals can come along as lines of their own, marked as such.
#include <functional>
#include <string>
#include <vector>

#include "engine/rows/cell_format.h"
#include "engine/run/report_document.h"

namespace quarnel::engine {

struct ExportColumn {
    std::string caption;
    int slot = -1;         // data set column
    ColumnDef def;         // how its values read: the printed column's own, or a key's
    int printed = -1;      // index among the printed columns; -1 for a group key
    int groupLevel = -1;   // for a group key: the level it belongs to
};

enum class ExportLineKind { Detail, GroupHeader, GroupTotal, GrandTotal };

struct ExportLine {
    ExportLineKind kind = ExportLineKind::Detail;
    int level = 0;           // group level of a header or group total
    std::string caption;     // the printed text of a header or total line
    std::vector<Cell> cells;  // per export column
};

// The name a spreadsheet shows for a kind of line.
std::string exportLineName(ExportLineKind kind);

std::vector<ExportColumn> exportColumns(const ReportModel& model);

// Calls fn for every detail row in order; with `totals`, also for every group
// header, group total and grand total line where the printed report has one.
void forEachExportLine(const ReportDocument& document, const std::vector<ExportColumn>& columns, bool totals,
                       const std::function<void(const ExportLine&)>& fn);

}  // namespace quarnel::engine
