#pragma once
// clsQuarnel: the component's one public class. The host sets six properties
// and calls Show, which fills the run context and shows the report window.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "common/datetime.h"
#include "db/connection.h"

namespace quarnel {

namespace forms {
class Form;
class UiHost;
}  // namespace forms
struct RunContext;
struct Session;

class clsQuarnel {
public:
    std::int16_t intCompanyID = 0;
    std::int32_t intUserID = 0;
    std::int32_t intGodownId = 0;
    std::string MsgBoxTitle;
    DateTime ProcessDate;

    // Never empty when read: the first read of an unassigned adocon creates a
    // new, unopened connection and keeps it.
    db::ConnectionPtr& adocon();
    void setAdocon(db::ConnectionPtr connection) { adocon_ = std::move(connection); }

    // Fills the run context (connection, company, user and godown with a range
    // check, process date, title), then shows the report window modally.
    // Errors are returned to the host as exceptions (QuarnelError); a range
    // check that fails leaves the later values of the context as they were.
    // Binds this object's session to the calling thread while it runs, so
    // the window and everything it calls see this object's context.
    void Show();

    // What this object's runs own (entry/session.h); bind it with a
    // SessionScope to act on its window after Show.
    Session& session() { return *session_.session; }
    const RunContext& context() const;

private:
    // Each object, a copy too, has a session of its own.
    struct OwnSession {
        OwnSession();
        OwnSession(const OwnSession&);
        OwnSession& operator=(const OwnSession&) { return *this; }
        ~OwnSession();
        std::unique_ptr<Session> session;
    };

    // Counts the objects alive, so the component knows when it may be unloaded.
    struct LiveCount {
        LiveCount();
        LiveCount(const LiveCount&);
        LiveCount& operator=(const LiveCount&) { return *this; }
        ~LiveCount();
    };

    db::ConnectionPtr adocon_;
    LiveCount live_;
    OwnSession session_;
};

// Number of clsQuarnel objects alive; the component may be unloaded at 0.
int liveClsQuarnelObjects();

// The window Show opens: the calling session's own, created on first use by
// the registered factory (the report window registers itself; registering
// again is safe from any thread). Without one, Show only fills the run context.
using ReportWindowFactory = std::function<forms::Form&()>;
void registerReportWindow(ReportWindowFactory factory);

// The UiHost the calling session's windows use: the one set for it, else the
// screen when one is installed, else the session's own RecordingHost.
forms::UiHost& uiHost();
void setUiHost(forms::UiHost& host);
// The process's one screen; installed once, by the thread that owns it.
void setScreenHost(forms::UiHost& host);

}  // namespace quarnel
