/*
 * Provides a QApplication for the component's windows. An application object the host already has
 * is reused, provided it is a QApplication. Otherwise one is created, owned in app_, and destroyed
 * with the scope.
 */
#include "qt/application_scope.h"

#include <QApplication>

#include "common/error.h"
#include "qt/screen_display.h"

namespace quarnel::qt {
namespace {
// QApplication keeps references to argc and argv for its whole life.
int appArgc = 1;
char appName[] = "quarnel";
char* appArgv[] = {appName, nullptr};
}  // namespace

ApplicationScope::ApplicationScope() {
    if (QCoreApplication* existing = QCoreApplication::instance()) {
        if (!qobject_cast<QApplication*>(existing)) {
            // A core or GUI-only application object cannot show widgets, and Qt allows only one
            // application object per process, so this fails instead of creating one.
            throw QuarnelError(kNoDisplayError, "quarnel",
                               "The host's Qt application object cannot show windows (it is not a QApplication)");
        }
        return;
    }
    if (!displayAvailable()) throw QuarnelError(kNoDisplayError, "quarnel", noDisplayMessage());
    app_ = std::make_unique<QApplication>(appArgc, appArgv);
}

ApplicationScope::~ApplicationScope() = default;

}  // namespace quarnel::qt
