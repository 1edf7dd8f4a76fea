#pragma once
// The one error routine and the guard every handler wraps its body in.
#include <cstdint>
#include <string>
#include <utility>

#include "common/error.h"

namespace quarnel {

// The seven fields a guarded procedure hands to the error routine.
struct ErrorReport {
    std::string formName;
    std::int16_t userId = 0;
    std::string procedure;
    long number = 0;
    std::string source;
    std::string description;
    std::string context;
};

// Shortens the error number to its last five decimal characters (sign kept
// when it is among them): -2147217900 -> 17900, -1234 -> -1234.
long shortenErrorNumber(long number);

// Adds the user's name (looked up through a DataGateway on the run context's
// connection) and records the report through FaultRecorder.ErrorTrack. Not
// guarded: a failure here propagates to the caller.
void errorRoutine(const ErrorReport& report);

// Where a guarded procedure reports: form name, procedure name, context text.
struct ErrorSite {
    std::string form;
    std::string procedure;
    std::string context;
};

// Reports the exception being handled under the given site, with the run
// context's user id. Must be called inside a catch block. If the error
// routine itself fails, that second failure goes to the fallback log and is
// swallowed, so a handler never lets an error out of the window.
void reportCurrentError(const ErrorSite& site);

// Runs body; any exception is reported under site and the procedure leaves
// normally. Returns false when an error was reported.
template <class Body>
bool guarded(const ErrorSite& site, Body&& body) {
    try {
        std::forward<Body>(body)();
        return true;
    } catch (...) {
        reportCurrentError(site);
        return false;
    }
}

// A test or driver may watch every report the routine receives (the panel
// prints them); the routine still records them through FaultRecorder. The
// watch belongs to the calling thread's session (entry/session.h).
using ErrorObserver = void (*)(const ErrorReport&, void* user);
void setErrorObserver(ErrorObserver observer, void* user);

}  // namespace quarnel
