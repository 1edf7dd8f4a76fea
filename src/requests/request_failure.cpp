#include "requests/request_failure.h"

#include "entry/run_context.h"
#include "forms/ui_host.h"

namespace quarnel::requests {

namespace {

// A document report read the list's selected row and found none: the user
// has only to choose one, so this is no failure of the report.
bool noDocumentChosen(const ErrorInfo& error) {
    return error.number == errnum::ObjectVariableNotSet && error.source == "lvwTrans";
}

}  // namespace

std::string reportFailureMessage(const ErrorInfo& error, const std::string& reportFile) {
    if (noDocumentChosen(error)) return "Select a document in the list first.";
    if (error.description == "Invalid file name.") return "Report file '" + reportFile + "' not found in your system";
    if (error.description == "The file is in use by another application.") {
        return "The file '" + reportFile + "' is in use by another application.";
    }
    return "The report could not be run: " + error.description;
}

void reportRequestFailure(const ErrorSite& site, forms::UiHost& host, const std::string& reportFile) {
    const ErrorInfo error = currentErrorInfo();
    reportCurrentError(site);
    const auto icon = noDocumentChosen(error) ? forms::MsgIcon::Information : forms::MsgIcon::Critical;
    host.messageBox(reportFailureMessage(error, reportFile), runContext().msgBoxTitle, icon);
}

}  // namespace quarnel::requests
