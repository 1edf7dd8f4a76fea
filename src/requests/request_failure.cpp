#include "requests/request_failure.h"

#include "entry/run_context.h"
#include "forms/ui_host.h"

namespace quarnel::requests {

std::string reportFailureMessage(const ErrorInfo& error, const std::string& reportFile) {
    if (error.description == "Invalid file name.") return "Report file '" + reportFile + "' not found in your system";
    if (error.description == "The file is in use by another application.") {
        return "The file '" + reportFile + "' is in use by another application.";
    }
    return "The report could not be run: " + error.description;
}

void reportRequestFailure(const ErrorSite& site, forms::UiHost& host, const std::string& reportFile) {
    const ErrorInfo error = currentErrorInfo();
    reportCurrentError(site);
    host.messageBox(reportFailureMessage(error, reportFile), runContext().msgBoxTitle, forms::MsgIcon::Critical);
}

}  // namespace quarnel::requests
