// The report as comma-separated values (RFC 4180) for spreadsheets: a flat
// table whose rows carry their group keys (see export_table.h), the captions
// first, one line per row, CRLF line ends. The file is UTF-8 and starts with
// a byte-order mark, without which common spreadsheet programs read "Müller"
// in the local code page. Numbers are written plainly (no thousands
// separators) and dates as yyyy-mm-dd, so that any program reads them back
// as numbers and dates. A text that a spreadsheet would take for a formula
// (starting with =, +, -, @, tab or carriage return) gets a leading single
// quote, so opening an export never runs what a document's text holds.
#include <fmt/format.h>

#include "engine/output/atomic_file.h"
#include "engine/output/export_table.h"
#include "engine/output/report_export.h"

namespace quarnel::engine {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string csvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string csvText(const Cell& cell, const ColumnDef& column) {
    switch (cell.kind) {
        case Cell::Kind::Number: {
            NumberFormat f = parseNumberFormat(column.format);
            f.thousands = false;
            return formatNumber(cell.number, f);
        }
        case Cell::Kind::Date:
            return cell.hasTime ? cell.date.iso() : cell.date.isoDate();
        default:
            return neutralizeFormula(cellText(cell, column));
    }
}

}  // namespace

std::string neutralizeFormula(std::string text) {
    if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos) text.insert(0, 1, '\'');
    return text;
}

void exportCsv(ReportDocument& document, AtomicFile& file) {
    const auto columns = exportColumns(document.model());
    std::string line(kByteOrderMark);
    auto endLine = [&] {
        line += "\r\n";
        file.write(line);
        line.clear();
    };
    for (std::size_t c = 0; c < columns.size(); ++c) line += (c ? "," : "") + csvField(neutralizeFormula(columns[c].caption));
    endLine();
    forEachExportLine(document, columns, false, [&](const ExportLine& row) {
        for (std::size_t c = 0; c < columns.size(); ++c) line += (c ? "," : "") + csvField(csvText(row.cells[c], columns[c].def));
        endLine();
    });
}

}  // namespace quarnel::engine
