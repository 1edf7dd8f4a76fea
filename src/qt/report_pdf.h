#pragma once
// A report drawn to PDF through Qt's own PDF engine by the report painter:
// what the printer gets, kept to check the engine's PDF writer against
// (exports go through engine::exportPdf, which is many times faster).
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

}  // namespace quarnel::qt
