/*
 * Implements the public object. Each instance counts itself alive and owns a session. Show binds
 * that session to the calling thread, copies the host's properties into its run context, then
 * opens the window made by a process-wide factory that any thread may replace under a mutex. A
 * copied object gets a fresh session and adds to the live count; it shares neither with its
 * source.
 */
#include "entry/cls_quarnel.h"

#include <atomic>
#include <mutex>

#include "entry/run_context.h"
#include "entry/session.h"
#include "forms/form.h"

namespace quarnel {

namespace {

std::atomic<int> gLiveObjects{0};

std::mutex factoryMutex;
ReportWindowFactory factory;

// The factory is copied under the lock, so Show calls its own copy without holding the mutex while
// the modal window runs.
ReportWindowFactory reportWindowFactory() {
    const std::lock_guard lock(factoryMutex);
    return factory;
}

}  // namespace

clsQuarnel::LiveCount::LiveCount() { ++gLiveObjects; }
clsQuarnel::LiveCount::LiveCount(const LiveCount&) { ++gLiveObjects; }
clsQuarnel::LiveCount::~LiveCount() { --gLiveObjects; }

int liveClsQuarnelObjects() { return gLiveObjects.load(); }

clsQuarnel::OwnSession::OwnSession() : session(std::make_unique<Session>()) {}
clsQuarnel::OwnSession::OwnSession(const OwnSession&) : OwnSession() {}
clsQuarnel::OwnSession::~OwnSession() = default;

const RunContext& clsQuarnel::context() const { return session_.session->context; }

db::ConnectionPtr& clsQuarnel::adocon() {
    if (!adocon_) adocon_ = std::make_shared<db::Connection>();
    return adocon_;
}

void clsQuarnel::Show() {
    // Declared first so it outlives the modal window, and on leaving it puts back any earlier
    // binding, even when showModal or a range check throws.
    const SessionScope bound(session());
    RunContext& ctx = runContext();
    ctx.connection = adocon();
    ctx.companyId = intCompanyID;
    ctx.userId = toInt16Checked(intUserID, "clsQuarnel");
    ctx.godownId = toInt16Checked(intGodownId, "clsQuarnel");
    ctx.processDate = ProcessDate;
    ctx.msgBoxTitle = MsgBoxTitle;

    const ReportWindowFactory open = reportWindowFactory();
    if (!open) return;
    forms::Form& window = open();
    // On screen the window is unloaded before showModal returns; a headless
    // host may have left it loaded. Either way every Show loads it afresh
    // from the new run context.
    window.unload();
    window.showModal();
}

void registerReportWindow(ReportWindowFactory f) {
    const std::lock_guard lock(factoryMutex);
    factory = std::move(f);
}

}  // namespace quarnel
