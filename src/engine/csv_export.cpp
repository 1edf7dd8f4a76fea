// The report's columns as comma-separated values (RFC 4180, UTF-8): the
// captions first, one line per row, CRLF line ends. Numbers are written
// plainly (no thousands separators) and dates as yyyy-mm-dd, so that any
// program reads them back as numbers and dates.
#include <fmt/format.h>

#include "engine/atomic_file.h"
#include "engine/report_export.h"

namespace quarnel::engine {

namespace {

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
            return cellText(cell, column);
    }
}

}  // namespace

void exportCsv(ReportDocument& document, const std::string& path) {
    const auto& columns = document.model().def.columns;
    AtomicFile file(path);
    std::string line;
    auto endLine = [&] {
        line += "\r\n";
        file.write(line);
        line.clear();
    };
    for (std::size_t c = 0; c < columns.size(); ++c) line += (c ? "," : "") + csvField(columns[c].caption);
    endLine();
    forEachRowCells(document, [&](const std::vector<Cell>& cells) {
        for (std::size_t c = 0; c < cells.size(); ++c) line += (c ? "," : "") + csvField(csvText(cells[c], columns[c]));
        endLine();
    });
    file.commit();
}

}  // namespace quarnel::engine
