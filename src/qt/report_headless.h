#pragma once
// Running and exporting reports without a window: a QApplication on Qt's
// off-screen platform when there is no display, so the fonts are there for
// PDF, and PDF registered as an export.
#include "qt/application_scope.h"

namespace quarnel::qt {

class HeadlessReportExports {
public:
    HeadlessReportExports();

private:
    bool platformChosen_;  // set before the application is made
    ApplicationScope app_;
};

}  // namespace quarnel::qt
