#include "requests/run_audit.h"

#include "entry/error_routine.h"
#include "entry/run_context.h"
#include "contract/report_engine.h"
#include "requests/report_request.h"

namespace quarnel::requests {

namespace {
// A hold lives on the stack of the thread that runs the report and exports
// it, and the run's audit line is finished on that same thread: each thread
// has its own, so runs on other threads never add their lines to it.
thread_local AuditHold* currentHold = nullptr;

// The audit must never stop a report: a log that cannot be written is itself
// reported, as the error log reports its own failures.
void writeRecord(const suite::ReportRunRecord& record) {
    try {
        suite::appendRunRecord(record);
    } catch (...) {
        reportCurrentError({"frmnewReport", "ShowReport", ""});
    }
}
}  // namespace

suite::RunOutcome runOutcome(bool stopped, long records, const ErrorInfo* failure) {
    if (failure) return suite::RunOutcome::Failed;
    if (stopped) return suite::RunOutcome::Stopped;
    if (records == 0) return suite::RunOutcome::NoData;
    return suite::RunOutcome::Printed;
}

RunAudit::RunAudit(std::string reportKey, std::string reportFile) : start_(std::chrono::steady_clock::now()) {
    record_.reportFile = std::move(reportFile);
    const RunContext& ctx = runContext();
    record_.userId = ctx.userId;
    record_.godownId = ctx.godownId;
    record_.reportKey = std::move(reportKey);
}

void RunAudit::noteRequest(const std::string& userName, const std::string& godownName, const std::string& reportFile,
                           const ReportRequest& request) {
    record_.userName = userName;
    record_.godownName = godownName;
    record_.reportFile = reportFile;
    record_.title = request.title();
    record_.fields.clear();
    for (const auto& [slot, text] : request.fields()) record_.fields.emplace_back(slot, text);
    record_.formula = request.lastFormula();
    stopped_ = request.stopMessage().has_value();
}

void RunAudit::ended(const contract::ReportEngine* engine) {
    if (engine && engine->stoppedByUser()) stopped_ = true;
    if (engine && !stopped_) {
        record_.records = engine->recordsPrinted();
        record_.pages = engine->pagesPrinted();
    }
    record_.outcome = runOutcome(stopped_, record_.records, nullptr);
    finish();
}

void RunAudit::failed(const ErrorInfo& failure) {
    record_.outcome = runOutcome(stopped_, record_.records, &failure);
    record_.errorNumber = failure.number;
    record_.errorDescription = failure.description;
    finish();
}

void RunAudit::finish() {
    record_.durationMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_).count();
    if (AuditHold* hold = AuditHold::current()) return hold->keep(std::move(record_));
    writeRecord(record_);
}

AuditHold::AuditHold() : previous_(currentHold) { currentHold = this; }

AuditHold::~AuditHold() {
    currentHold = previous_;
    for (const auto& record : held_) writeRecord(record);
}

AuditHold* AuditHold::current() { return currentHold; }

void AuditHold::exportWritten(const std::string& file) {
    if (!held_.empty()) held_.back().exports.push_back(file);
}

void AuditHold::exportsStopped() {
    if (held_.empty()) return;
    held_.back().exports.clear();
    held_.back().outcome = suite::RunOutcome::Stopped;
}

void AuditHold::exportFailed(const ErrorInfo& failure) {
    if (held_.empty()) return;
    auto& record = held_.back();
    record.outcome = suite::RunOutcome::Failed;
    record.errorNumber = failure.number;
    record.errorDescription = failure.description;
}

void AuditHold::discard() { held_.clear(); }

}  // namespace quarnel::requests
