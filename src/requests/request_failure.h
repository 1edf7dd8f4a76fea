#pragma once
// A report that OK could not run: the error goes to the error routine, and
// the user is told in one message, so that a failed OK cannot be taken for a
// report that is still coming.
#include <string>

#include "common/error.h"
#include "entry/error_routine.h"

namespace quarnel::forms {
class UiHost;
}

namespace quarnel::requests {

// The message for an error while running the report file.
std::string reportFailureMessage(const ErrorInfo& error, const std::string& reportFile);

// Inside a catch block: reports the error under `site`, then shows the
// failure message with the critical icon and the message-box title.
void reportRequestFailure(const ErrorSite& site, forms::UiHost& host, const std::string& reportFile);

}  // namespace quarnel::requests
