// ShowReport: turns the chosen report and its criteria into one request and
// runs it through the window's report engine.
#include "reportwindow/show_report.h"

#include "contract/report_engine.h"
#include "entry/run_context.h"
#include "forms/ui_host.h"
#include "reportwindow/frmnewreport.h"
#include "reportwindow/window_criteria.h"
#include "requests/department_lookup.h"
#include "requests/engine_session.h"
#include "requests/families.h"
#include "requests/request_failure.h"
#include "requests/run_audit.h"

namespace quarnel::reportwindow {

namespace {

// run and criteria null: the window's chosen report and its controls, read
// at the points where a user's OK reads them.
void showReport(frmnewReport& window, const std::string& reportFile, const ReportRun* run,
                const requests::Criteria* given, requests::RunAudit& audit) {
    using namespace requests;
    const std::string reportKey = run ? run->reportKey : window.strnodesel;
    RequestValues values = readRequestValues(window);
    values.departmentName = godownDepartmentName(window.dataGateway(), values.godownId);

    contract::ReportEngine& engine = reportEngine(window);
    logOnWithSettings(engine);
    engine.setReportFileName(reportFile);
    const std::string title = run ? run->title : selectedNode(window).text;
    engine.setWindowTitle(title);
    showPreviewMaximized(engine, Switches::Six);

    const Criteria criteria = given ? *given : readCriteria(window);
    ReportRequest request(title);
    if (FamilyComposer compose = familyFor(reportKey)) {
        compose(FamilyInput{values, criteria, window.gateway.get()}, request);
    }
    if (request.tickAllCategories) window["chkAll"].setValue(1);
    audit.noteRequest(values.userName, values.godownName, reportFile, request);
    const std::string& msgBoxTitle = runContext().msgBoxTitle;
    if (const auto& refusal = request.stopMessage()) {
        window.host().messageBox(*refusal, msgBoxTitle, forms::MsgIcon::Information);
        return audit.ended(nullptr);
    }
    request.applyTo(engine);
    runAndCloseEmptyPreview(engine, window.host(), msgBoxTitle, request.emptyMessage);
    audit.ended(&engine);
}

// Every report run ends here, whichever way it started, and leaves its line
// in the audit log.
void runReport(frmnewReport& window, const std::string& reportFile, const ReportRun* run,
               const requests::Criteria* given) {
    requests::RunAudit audit(run ? run->reportKey : window.strnodesel, reportFile);
    try {
        showReport(window, reportFile, run, given, audit);
    } catch (...) {
        audit.failed(currentErrorInfo());
        requests::reportRequestFailure(window.site("ShowReport"), window.host(), reportFile);
    }
}

}  // namespace

void frmnewReport::ShowReport(const std::string& reportFile) { runReport(*this, reportFile, nullptr, nullptr); }

void showReportWith(frmnewReport& window, const ReportRun& run, const requests::Criteria& criteria) {
    runReport(window, run.reportFile, &run, &criteria);
}

}  // namespace quarnel::reportwindow
