#pragma once
// The report window opened without a screen, through clsQuarnel::Show as a
// host opens it: the window talks to a RecordingHost (message boxes are
// answered and kept), and the error reports it makes are collected. Acting on
// it and running its report to files is the same work for `quarnel run` and
// for a host's headless report run.
#include <memory>
#include <string>
#include <vector>

#include "common/error.h"
#include "component/window_actions.h"
#include "engine/rows/run_control.h"
#include "entry/cls_quarnel.h"
#include "entry/error_routine.h"
#include "entry/session.h"
#include "forms/recording_host.h"

namespace quarnel::engine {
class ReportDocument;
}
namespace quarnel::reportwindow {
class frmnewReport;
}

namespace quarnel::component {

class HeadlessWindow {
public:
    // Binds the component's session to the calling thread for the window's
    // life and shows its report window there; a failing Show (a range check)
    // leaves the session's previous host and observer in place. A driver
    // acts at once, so the window reads nothing ahead for a person unless
    // asked to behave as in front of one (to measure what a person waits for).
    explicit HeadlessWindow(clsQuarnel& component, bool asIfAttended = false);
    // Unloads the window, puts back the host and observer and unbinds.
    ~HeadlessWindow();
    HeadlessWindow(const HeadlessWindow&) = delete;
    HeadlessWindow& operator=(const HeadlessWindow&) = delete;

    forms::RecordingHost& host() { return host_; }
    reportwindow::frmnewReport& window();
    const std::vector<ErrorReport>& errors() const { return errors_; }

    // Clicks the tree node of a report; an error when this user's tree has none.
    void clickNode(const std::string& key);
    void apply(const DriverAction& action);

private:
    static void observe(const ErrorReport& report, void* self);

    SessionScope bound_;
    forms::RecordingHost host_;
    forms::UiHost* previousHost_ = nullptr;
    std::vector<ErrorReport> errors_;
};

// What pressing OK with our report engine gave.
struct ReportRun {
    std::shared_ptr<engine::ReportDocument> document;  // null: the report did not run
    long records = -1;                                       // records printed (-1 when it did not run)
    std::string windowTitle;
    std::vector<std::string> written;  // the files written, in order
    std::vector<QuarnelError> failures;  // one per file that could not be written
    std::vector<std::string> failedFiles;  // the file of each failure
    engine::RunOutcome outcome = engine::RunOutcome::None;  // Stopped: nothing was written
};

// Presses OK on the window with our report engine and exports the report to
// each file by its extension. A report with no
// records writes nothing. The window's own engine is put back afterwards.
// control (may be null) sees the progress of the count and of each file, and
// stops them: a stopped run writes no file and says so in outcome.
ReportRun runReportToFiles(HeadlessWindow& window, const std::vector<std::string>& files,
                           std::shared_ptr<engine::RunControl> control = nullptr);

// Why OK produced no report: the first error the window reported, else the
// last message it showed (a criterion missing), else that it did not run.
QuarnelError reportDidNotRun(HeadlessWindow& window);

}  // namespace quarnel::component
