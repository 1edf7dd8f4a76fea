/*
 * Makes the component's one-time setup run exactly once, however many host calls or threads reach
 * it, through std::call_once.
 */
#include "component/wiring.h"

#include <mutex>

#include "reportwindow/frmnewreport.h"

#ifdef QUARNEL_WITH_QT
#include "qt/screen_host.h"
#endif

namespace quarnel::component {

void wireComponent() {
    static std::once_flag once;
    std::call_once(once, [] {
        reportwindow::openReportWindowOnShow();
#ifdef QUARNEL_WITH_QT
        qt::installScreenHost();
#endif
    });
}

}  // namespace quarnel::component
