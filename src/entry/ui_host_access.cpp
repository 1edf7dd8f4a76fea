#include <atomic>

#include "entry/cls_quarnel.h"
#include "entry/session.h"

namespace quarnel {

namespace {

// The screen is one per process and lives as long as it does; a session that
// was given no host of its own shows its windows there.
std::atomic<forms::UiHost*> screen{nullptr};

}  // namespace

forms::UiHost& uiHost() {
    Session& session = currentSession();
    if (session.host) return *session.host;
    if (forms::UiHost* s = screen.load()) return *s;
    return session.recordingHost;
}

void setUiHost(forms::UiHost& host) { currentSession().host = &host; }

void setScreenHost(forms::UiHost& host) { screen.store(&host); }

}  // namespace quarnel
