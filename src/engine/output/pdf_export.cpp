#include <cerrno>
#include <cstring>
#include <thread>

#include "engine/output/atomic_file.h"
#include "engine/output/pdf_writer.h"
#include "engine/output/report_export.h"

namespace quarnel::engine {

namespace {

// The report font: the one whose widths the layout measured texts with
// (text_metrics_table.cpp is generated from these files), so what the layout
// fitted prints whole.
constexpr const char* kRegularFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

}  // namespace

void exportPdf(ReportDocument& document, AtomicFile& file) {
    writePdf(document, file, std::thread::hardware_concurrency() > 1);
}

void writePdf(ReportDocument& document, const std::string& path, bool background) {
    AtomicFile file(path);
    writePdf(document, file, background);
    file.commit();
}

void writePdf(ReportDocument& document, AtomicFile& file, bool background) {
    PdfFont regular(kRegularFontFile);
    PdfFont bold(kBoldFontFile);
    std::FILE* stream = file.stream();
    PdfWriter writer([&](std::string_view bytes) {
        if (std::fwrite(bytes.data(), 1, bytes.size(), stream) != bytes.size()) file.fail(std::strerror(errno));
    }, regular, bold, {document.title(), document.printDate(), selectionLine(document.model()), background});
    for (int i = 0; i < document.pageCount(); ++i) writer.addPage(document.page(i));
    writer.finish();
}

}  // namespace quarnel::engine
