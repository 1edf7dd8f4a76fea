#include "entry/error_routine.h"

#include <cstdio>
#include <string>

#include "entry/run_context.h"
#include "entry/session.h"
#include "suite/data_gateway.h"
#include "logs/fault_recorder.h"
#include "logs/secret_scrub.h"

namespace quarnel {

namespace {

std::string userNameLookupTable(std::int16_t userId, std::int16_t godownId) {
    return "lousers where userid=" + std::to_string(userId) + " and godownid= " + std::to_string(godownId);
}

// The error routine failed too (no connection for the user-name lookup, the
// log cannot be written): the report still goes down somewhere. It is written
// to stderr with the second failure, and recorded without the user's name in
// case only the lookup failed.
void reportToFallback(const ErrorReport& report, const ErrorInfo& failure) noexcept {
    try {
        std::string line = "quarnel: the error routine failed (" + std::to_string(failure.number) + " " +
                           failure.source + ": " + failure.description + ") while recording " + report.formName +
                           "." + report.procedure + " error " + std::to_string(report.number) + " " +
                           report.source + ": " + report.description + "\n";
        std::string safe;
        try {
            safe = suite::scrubSecrets(line);
        } catch (...) {  // the settings themselves failed: scrub the keys at least
            safe = suite::scrubSecrets(line, "");
        }
        std::fputs(safe.c_str(), stderr);
    } catch (...) {
        std::fputs("quarnel: the error routine failed while recording an error\n", stderr);
    }
    try {
        suite::FaultRecorder recorder;
        recorder.ErrorTrack(report.formName, "", report.procedure, shortenErrorNumber(report.number), report.source,
                            report.description, report.context, true);
    } catch (...) {
        // Already on stderr; nothing further can take it.
    }
}

}  // namespace

long shortenErrorNumber(long number) {
    std::string text = std::to_string(number);
    if (text.size() > 5) text = text.substr(text.size() - 5);
    return std::stol(text);
}

void errorRoutine(const ErrorReport& report) {
    const Session& session = currentSession();
    if (session.errorObserver) session.errorObserver(report, session.errorObserverUser);

    suite::FaultRecorder recorder;
    long number = shortenErrorNumber(report.number);

    suite::DataGateway users;
    users.adocon = runContext().connection;
    users.strtablename = userNameLookupTable(report.userId, runContext().godownId);
    std::string userName = users.fnreturnfield("username").toText();

    recorder.ErrorTrack(report.formName, userName, report.procedure, number, report.source, report.description,
                        report.context, true);
}

void reportCurrentError(const ErrorSite& site) {
    ErrorReport report;
    try {
        ErrorInfo info = currentErrorInfo();
        report = ErrorReport{site.form, runContext().userId, site.procedure, info.number, info.source,
                             info.description, site.context};
        errorRoutine(report);
    } catch (...) {
        ErrorInfo failure;
        try {
            failure = currentErrorInfo();
        } catch (...) {
            failure.description = "unknown failure";
        }
        reportToFallback(report, failure);
    }
}

void setErrorObserver(ErrorObserver observer, void* user) {
    Session& session = currentSession();
    session.errorObserver = observer;
    session.errorObserverUser = user;
}

}  // namespace quarnel
