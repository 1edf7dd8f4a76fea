#pragma once
// PDF export of a report: the printed pages, drawn by the report painter.
#include <string>

namespace quarnel::engine {
class ReportDocument;
}

namespace quarnel::qt {

// Writes every page to path, each page laid out, painted and written out
// before the next, so the document never sits in memory. Needs a
// QGuiApplication (for the fonts). Throws QuarnelError; no file is left under
// path then.
void exportPdf(engine::ReportDocument& document, const std::string& path);

// Makes "pdf" an export of the engine (engine::exportReport).
void registerPdfExport();

}  // namespace quarnel::qt
