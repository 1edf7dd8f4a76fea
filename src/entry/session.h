#pragma once
// Everything one clsQuarnel object's runs need that must not be shared with
// another object: its run context, the host its windows talk to, who watches
// its error reports, its windows and their painter. Hosts may run reports on
// any threads at once, each through its own object, so nothing of a run is
// process-wide unless it is immutable or guarded.
//
// Code below the object reaches for "the current" context, host or window;
// that is the session bound to the calling thread by a SessionScope for the
// length of a call into the object. A thread with none bound has a session of
// its own, so code that runs without any object (a test of one procedure)
// still works, and never shares it with another thread.
#include <atomic>
#include <memory>
#include <thread>

#include "entry/error_routine.h"
#include "entry/run_context.h"
#include "forms/recording_host.h"
#include "suite/form_painter.h"

namespace quarnel {

namespace forms {
class Form;
}

struct Session {
    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    RunContext context;

    // The windows' host: the one given (a headless run's, a test's), else the
    // screen's when one is installed, else this session's own recording host.
    forms::RecordingHost recordingHost;
    forms::UiHost* host = nullptr;

    ErrorObserver errorObserver = nullptr;
    void* errorObserverUser = nullptr;

    // Made by the report window's load; the item lookup window paints itself
    // with the same instance. Declared before the windows, which go first.
    std::unique_ptr<suite::FormPainter> formPainter;
    std::unique_ptr<forms::Form> reportWindow;
    std::unique_ptr<forms::Form> itemLookupWindow;

private:
    friend class SessionScope;
    // A session is used by one thread at a time: the thread that has it bound.
    std::atomic<std::thread::id> boundTo_{};
    int bindDepth_ = 0;  // only the bound thread touches it
};

// The calling thread's session: the one bound, else the thread's own.
Session& currentSession();

// Binds a session to the calling thread until it goes, then puts back what
// was bound before (a report run inside Show binds the same session again).
// A session bound on another thread at that moment is a host calling one
// object from two threads at once: refused with an error, not a crash.
class SessionScope {
public:
    explicit SessionScope(Session& session);
    ~SessionScope();
    SessionScope(const SessionScope&) = delete;
    SessionScope& operator=(const SessionScope&) = delete;

private:
    Session& session_;
    Session* previous_;
};

}  // namespace quarnel
