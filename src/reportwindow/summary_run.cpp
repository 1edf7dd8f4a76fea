// The transaction summary as the window runs it: the summary request of the
// chosen kind, from the window's dates and entry options, through the
// window's report engine.
#include "common/date_format.h"
#include "contract/report_engine.h"
#include "contract/report_paths.h"
#include "entry/run_context.h"
#include "forms/ui_host.h"
#include "reportwindow/frmnewreport.h"
#include "reportwindow/window_criteria.h"
#include "requests/department_lookup.h"
#include "requests/engine_session.h"
#include "requests/request_failure.h"
#include "requests/run_audit.h"
#include "transactions/summary_report.h"

namespace quarnel::reportwindow {

namespace {

transactions::EntryFilter entryFilter(const frmnewReport& window) {
    // The option buttons are checked in the order All, Valid, Cancelled, and the first with value
    // 1 wins; None is returned when no option is set.
    if (window["optall"].value() == 1) return transactions::EntryFilter::All;
    if (window["optvalid"].value() == 1) return transactions::EntryFilter::Valid;
    if (window["optCancelled"].value() == 1) return transactions::EntryFilter::Cancelled;
    return transactions::EntryFilter::None;
}

void runSummary(frmnewReport& window, const std::string& kindKey, std::string& reportFile,
                requests::RunAudit& audit) {
    const RunContext& rc = runContext();
    suite::DataGateway& gateway = window.dataGateway();
    transactions::SummaryInput in;
    in.kindKey = kindKey;
    in.departmentName = requests::godownDepartmentName(gateway, rc.godownId);
    // The gateway's a.departmentid is narrowed through toInt16Checked and kept on the window; any
    // error it raises reaches traSummaryRpt's handler.
    window.departmentId = toInt16Checked(
        static_cast<std::int32_t>(gateway.fnreturnfield("a.departmentid").toInteger()), "department id");

    contract::ReportEngine& engine = reportEngine(window);
    requests::logOnWithSettings(engine);
    // The tree node keyed by the kind supplies the window title and is also the text passed to
    // composeSummary.
    const std::string nodeText = window["tvwReport"].node(kindKey).text;
    engine.setWindowTitle(nodeText);
    requests::showPreviewMaximized(engine, requests::Switches::SevenWithGroupTree);

    in.from = window["DtpTransFrom"].date();
    in.to = window["dtpTransTo"].date();
    in.filter = entryFilter(window);
    in.godownId = rc.godownId;
    in.godownName = window.godownName;
    in.userName = window.userName;
    // When composeSummary yields nothing, no file or request is set here and nothing is noted in
    // the audit, but the engine is still run.
    if (auto summary = transactions::composeSummary(in, nodeText)) {
        // The file is written back through the reference, so a later failure report names the file
        // of this summary.
        reportFile = contract::componentFolder() + summary->relativeFile;
        engine.setReportFileName(reportFile);
        summary->request.applyTo(engine);
        audit.noteRequest(window.userName, window.godownName, reportFile, summary->request);
    }
    requests::runAndCloseEmptyPreview(engine, window.host(), rc.msgBoxTitle);
    audit.ended(&engine);
}

}  // namespace

void frmnewReport::traSummaryRpt(const std::string& reportKey) {
    // reportFile starts as the engine's current file, so a failure before composeSummary sets a
    // new one still names some file; it stays empty when no engine is set.
    std::string reportFile = crptreport ? crptreport->reportFileName() : std::string{};
    requests::RunAudit audit(reportKey);
    try {
        runSummary(*this, reportKey, reportFile, audit);
    } catch (...) {
        audit.failed(currentErrorInfo());
        requests::reportRequestFailure(site("traSummaryRpt"), host(), reportFile);
    }
}

}  // namespace quarnel::reportwindow
