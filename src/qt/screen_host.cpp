#include "qt/screen_host.h"

#include "entry/cls_quarnel.h"
#include "entry/session.h"
#include "qt/qt_host.h"
#include "qt/report_preview_sink.h"
#include "reportwindow/frmnewreport.h"

namespace quarnel::qt {

QtHost& installScreenHost() {
    static QtHost host;
    setScreenHost(host);
    reportwindow::openReportWindowOnShow();
    // On screen, OK runs reports through our engine into the preview window;
    // a host that put its own engine on a window keeps it.
    reportwindow::setReportEngineMaker([] { return makeScreenReportEngine(); });
    // A window this thread opened before the screen was there gets it too.
    if (currentSession().reportWindow) {
        auto& window = reportwindow::reportWindow();
        if (!window.crptreport) window.crptreport = makeScreenReportEngine();
    }
    return host;
}

}  // namespace quarnel::qt
