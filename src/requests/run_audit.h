#pragma once
// The audit line of one report run, composed where OK's request path ends:
// who ran which report with which criteria, and how it ended. A caller that
// exports the run's report afterwards (`quarnel run --out`, a host's report
// run to a file) holds the line open until its files are written.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "common/error.h"
#include "suite/run_audit.h"

namespace quarnel::contract {
class ReportEngine;
}

namespace quarnel::requests {

class ReportRequest;

class RunAudit {
public:
    // The report file where it is known before the request is composed.
    explicit RunAudit(std::string reportKey, std::string reportFile = {});

    // What the request path learnt on its way: the user's and godown's
    // names, the report file and the request sent.
    void noteRequest(const std::string& userName, const std::string& godownName, const std::string& reportFile,
                     const ReportRequest& request);
    // The run ended: after the engine's common end, or with the failure
    // caught. Writes the line (or hands it to the holder).
    void ended(const contract::ReportEngine* engine);
    void failed(const ErrorInfo& failure);

private:
    void finish();

    std::chrono::steady_clock::time_point start_;
    suite::ReportRunRecord record_;
    bool stopped_ = false;
};

// How a run ended, from what it can tell today: a request that refused to run
// stopped; a failure failed; a count of exactly 0 found nothing.
suite::RunOutcome runOutcome(bool stopped, long records, const ErrorInfo* failure);

// Holds the audit lines of the runs made while it lives, adds the files
// exported from them and writes them when it goes. discard() drops them: a
// dry run, which only shows the request, is no run.
class AuditHold {
public:
    AuditHold();
    ~AuditHold();
    AuditHold(const AuditHold&) = delete;
    AuditHold& operator=(const AuditHold&) = delete;

    void exportWritten(const std::string& file);
    // The export of the last run was stopped: its files are gone, and the
    // line says stopped, not printed.
    void exportsStopped();
    // An export of the last run failed: the line says failed, with the error.
    void exportFailed(const ErrorInfo& failure);
    void discard();

    // The hold of the calling thread's run, null when none.
    static AuditHold* current();
    void keep(suite::ReportRunRecord record) { held_.push_back(std::move(record)); }

private:
    AuditHold* previous_;
    std::vector<suite::ReportRunRecord> held_;
};

}  // namespace quarnel::requests
