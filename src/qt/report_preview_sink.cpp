#include "qt/report_preview_sink.h"

#include <QApplication>

#include "common/error.h"
#include "qt/drill_down.h"
#include "qt/qt_text.h"
#include "qt/reading_wait.h"
#include "qt/screen_display.h"

namespace quarnel::qt {

void QtPreviewSink::showPreview(const engine::PreviewRequest& request) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        throw QuarnelError(kNoDisplayError, "Report preview", "The report preview needs the application's windows, and none are running");
    }
    // A new run replaces an open preview of the same title, so the report
    // window, which looks its preview up by title, finds the one just opened.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* old = qobject_cast<ReportPreview*>(w); old && old->windowTitle() == qtext(request.title)) old->close();
    }
    // A child window of the modal report window is not blocked by it, so the
    // user can page through the report and go back to the criteria.
    auto* preview = new ReportPreview(request, QApplication::activeModalWidget());
    last_ = preview;
    if (request.document) preview->setLineDrill(lineDrillFor(*request.document));
    if (request.maximized) preview->showMaximized();
    else preview->show();
    preview->raise();
    preview->activateWindow();
}

void QtPreviewSink::whileReading(const std::function<void()>& work, engine::RunControl& control) {
    runWhileShowingStop(work, control);
}

QtPreviewSink& screenPreviewSink() {
    static QtPreviewSink sink;
    return sink;
}

std::shared_ptr<engine::Engine> makeScreenReportEngine() {
    return std::make_shared<engine::Engine>(&screenPreviewSink());
}

}  // namespace quarnel::qt
