/*
 * Writes a report to PDF by painting each page with the shared report painter onto a QPdfWriter
 * aimed at an atomic file's temporary path. The first page's layout sets the paper before painting
 * starts. Each later page is fetched and painted in turn, so only one page is held at a time.
 * Failures go through the atomic file, and only commit puts the finished file under path.
 */
#include "qt/report_pdf.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>

#include "common/error.h"
#include "engine/output/atomic_file.h"
#include "engine/definitions/engine_errors.h"
#include "engine/run/report_document.h"
#include "engine/output/report_export.h"
#include "qt/report_painter.h"

namespace quarnel::qt {

namespace {
constexpr int kPdfResolution = 600;  // dots per inch: fine enough for 0.25 mm rules, small files
}

void exportPdf(engine::ReportDocument& document, const std::string& path) {
    if (!QGuiApplication::instance()) {
        throw QuarnelError(errnum::InvalidProcedureCall, engine::kExportSource,
                           "PDF export needs the application's fonts, and no Qt application is running");
    }
    engine::AtomicFile file(path);
    QPdfWriter writer(QString::fromStdString(file.tempPath()));
    writer.setResolution(kPdfResolution);
    writer.setCreator(QStringLiteral("quarnel"));
    writer.setTitle(QString::fromStdString(document.title()));

    engine::PageContent page = document.page(0);
    writer.setPageLayout(pageLayoutOf(page));
    QPainter painter;
    if (!painter.begin(&writer)) file.fail("the PDF writer could not start");
    // A new PDF page is opened only between pages, so no blank sheet trails the last one; the
    // paper set from the first page stays for every later page.
    for (int i = 0;;) {
        paintPage(painter, page, QRectF(0, 0, writer.width(), writer.height()));
        if (++i >= document.pageCount()) break;
        page = document.page(i);
        if (!writer.newPage()) file.fail("the PDF writer could not start a new page");
    }
    if (!painter.end()) file.fail("the PDF could not be completed");
    file.commit();
}

}  // namespace quarnel::qt
