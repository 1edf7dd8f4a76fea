#pragma once
// Exports of a run, chosen by the file's extension: CSV, XLSX, HTML and PDF. Every export streams the rows
// from the data set (never holding the report) into an AtomicFile.
#include <functional>
#include <string>
#include <vector>

#include "engine/rows/cell_format.h"
#include "engine/run/report_document.h"

namespace quarnel::engine {

using Exporter = std::function<void(ReportDocument& document, const std::string& path)>;

// extension without the dot, compared without regard to case ("pdf").
void registerExporter(const std::string& extension, Exporter exporter);
// Extensions that can be exported to, in a stable order.
std::vector<std::string> exportExtensions();

// Writes the report to path by its extension. Throws QuarnelError for an
// extension nobody exports and for any failure; no file is left under path then.
void exportReport(ReportDocument& document, const std::string& path);

void exportCsv(ReportDocument& document, const std::string& path);
void exportXlsx(ReportDocument& document, const std::string& path);
void exportHtml(ReportDocument& document, const std::string& path);
// The printed pages, with the report font embedded (see pdf_writer.h). Pages
// are compressed and written on a second thread when the machine has one;
// writePdf chooses, and the file is the same either way.
void exportPdf(ReportDocument& document, const std::string& path);
void writePdf(ReportDocument& document, const std::string& path, bool background);

// A text a spreadsheet would read as a formula (it starts with =, +, -, @,
// tab or carriage return), with a single quote before it; others unchanged.
std::string neutralizeFormula(std::string text);

}  // namespace quarnel::engine
