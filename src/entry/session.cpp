/*
 * Keeps a thread-local pointer to the bound session, falling back to a per-thread default.
 * SessionScope claims a session for one thread with a compare-exchange on its owner id. A depth
 * count allows nested binds on that same thread, and each scope puts back the previous binding
 * when it ends.
 */
#include "entry/session.h"

#include <cassert>

#include "common/error.h"
#include "forms/form.h"

namespace quarnel {

namespace {

thread_local Session* boundSession = nullptr;

Session& threadOwnSession() {
    thread_local Session own;
    return own;
}

}  // namespace

Session::Session() = default;

Session::~Session() {
    // A session bound while it goes would leave a thread pointing at nothing.
    assert(bindDepth_ == 0 && "a session destroyed while a call is bound to it");
}

Session& currentSession() { return boundSession ? *boundSession : threadOwnSession(); }

SessionScope::SessionScope(Session& session) : session_(session), previous_(boundSession) {
    const std::thread::id self = std::this_thread::get_id();
    std::thread::id idle{};
    // On failure compare_exchange writes the current owner into idle, so a failure where idle
    // equals this thread is a nested bind and is let through.
    if (!session.boundTo_.compare_exchange_strong(idle, self) && idle != self) {
        throw QuarnelError(errnum::InvalidProcedureCall, "quarnel",
                           "The object is in use by another thread: each thread needs its own object, or the host "
                           "must wait until the other call returns");
    }
    ++session.bindDepth_;
    boundSession = &session;
}

SessionScope::~SessionScope() {
    assert(boundSession == &session_ && "session scopes end in the reverse order of their start");
    boundSession = previous_;
    if (--session_.bindDepth_ == 0) session_.boundTo_.store(std::thread::id{});
}

}  // namespace quarnel
