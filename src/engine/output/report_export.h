#pragma once
// Exports of a run, chosen by the file's extension: CSV, XLSX, HTML and PDF. Every export streams the
// run's kept rows (never holding the report, never reading the statement again) into an AtomicFile,
// which the caller puts in place.
#include <functional>
#include <string>
#include <vector>

#include "engine/rows/cell_format.h"
#include "engine/run/report_document.h"

namespace quarnel::engine {

class AtomicFile;

// Writes the whole report into file (under its hidden name); the caller commits it.
using Exporter = std::function<void(ReportDocument& document, AtomicFile& file)>;

// extension without the dot, compared without regard to case ("pdf").
void registerExporter(const std::string& extension, Exporter exporter);
// Extensions that can be exported to, in a stable order.
std::vector<std::string> exportExtensions();

// The exporter of path's extension. Throws QuarnelError naming the
// extensions there are for one nobody exports.
const Exporter& exporterFor(const std::string& path);

// Writes the report to path by its extension. Throws QuarnelError for an
// extension nobody exports and for any failure; no file is left under path then.
void exportReport(ReportDocument& document, const std::string& path);

void exportCsv(ReportDocument& document, AtomicFile& file);
void exportXlsx(ReportDocument& document, AtomicFile& file);
void exportHtml(ReportDocument& document, AtomicFile& file);
// The printed pages, with the report font embedded (see pdf_writer.h). Pages
// are compressed and written on a second thread when the machine has one;
// writePdf chooses, and the file is the same either way.
void exportPdf(ReportDocument& document, AtomicFile& file);
void writePdf(ReportDocument& document, AtomicFile& file, bool background);
void writePdf(ReportDocument& document, const std::string& path, bool background);

// A text a spreadsheet would read as a formula (it starts with =, +, -, @,
// tab or carriage return), with a single quote before it; others unchanged.
std::string neutralizeFormula(std::string text);

}  // namespace quarnel::engine
