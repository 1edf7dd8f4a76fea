#include "entry/cls_quarnel.h"

#include <atomic>

#include "entry/run_context.h"
#include "forms/form.h"

namespace quarnel {

namespace {

std::atomic<int> gLiveObjects{0};

ReportWindowFactory& reportWindowFactory() {
    static ReportWindowFactory factory;
    return factory;
}

}  // namespace

clsQuarnel::LiveCount::LiveCount() { ++gLiveObjects; }
clsQuarnel::LiveCount::LiveCount(const LiveCount&) { ++gLiveObjects; }
clsQuarnel::LiveCount::~LiveCount() { --gLiveObjects; }

int liveClsQuarnelObjects() { return gLiveObjects.load(); }

db::ConnectionPtr& clsQuarnel::adocon() {
    if (!adocon_) adocon_ = std::make_shared<db::Connection>();
    return adocon_;
}

void clsQuarnel::Show() {
    RunContext& ctx = runContext();
    ctx.connection = adocon();
    ctx.companyId = intCompanyID;
    ctx.userId = toInt16Checked(intUserID, "clsQuarnel");
    ctx.godownId = toInt16Checked(intGodownId, "clsQuarnel");
    ctx.processDate = ProcessDate;
    ctx.msgBoxTitle = MsgBoxTitle;

    if (!reportWindowFactory()) return;
    forms::Form& window = reportWindowFactory()();
    // On screen the window is unloaded before showModal returns; a headless
    // host may have left it loaded. Either way every Show loads it afresh
    // from the new run context.
    window.unload();
    window.showModal();
}

void registerReportWindow(ReportWindowFactory factory) { reportWindowFactory() = std::move(factory); }

}  // namespace quarnel
