#pragma once
// A report run through the report window's own request path with criteria
// that do not come from its controls: a line of an open report leading to
// the report of what the line shows (an item's bin card, a document).
#include <string>

#include "requests/report_criteria.h"

namespace quarnel::reportwindow {

class frmnewReport;

struct ReportRun {
    std::string reportKey;   // the report constant whose family composes the request
    std::string title;       // the window title the request starts from
    std::string reportFile;  // the definition file, as OK composes it
};

// What ShowReport does for the window's chosen report, for run and criteria
// instead; failures are reported as ShowReport reports them.
void showReportWith(frmnewReport& window, const ReportRun& run, const requests::Criteria& criteria);

}  // namespace quarnel::reportwindow
