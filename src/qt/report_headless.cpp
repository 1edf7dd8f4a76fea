#include "qt/report_headless.h"

#include <QByteArray>
#include <QtGlobal>

#include "qt/report_pdf.h"

namespace quarnel::qt {

namespace {

// The off-screen platform when neither an X nor a Wayland display is there
// and the caller chose no platform of their own.
bool chooseOffscreenPlatform() {
    if (!qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) return false;
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return false;
    return qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
}

}  // namespace

HeadlessReportExports::HeadlessReportExports() : platformChosen_(chooseOffscreenPlatform()) { registerPdfExport(); }

}  // namespace quarnel::qt
