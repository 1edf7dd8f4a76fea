#pragma once
// A report engine that keeps what it was told: the log-on (password masked),
// the report file, the window title and state, the switches, the last text of
// every parameter slot, every formula sent, and the history of calls. It
// reports the record count a test or driver sets (default -1: the preview
// stays open). On run it opens a top-level window with the title in the
// RecordingHost, so the common end can find and destroy it.
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/error.h"
#include "contract/report_engine.h"

namespace quarnel::forms {
class RecordingHost;
}

namespace quarnel::requests {

struct LogOn {
    std::string driver;
    std::string dataSource;
    std::string database;
    std::string user;
    bool passwordGiven = false;  // the password itself is never kept
};

std::string_view switchName(contract::PreviewSwitch which);

class RecordingEngine : public contract::ReportEngine {
public:
    explicit RecordingEngine(forms::RecordingHost* host = nullptr) : host_(host) {}

    void logOnServer(const std::string& driver, const std::string& dataSource, const std::string& database,
                     const std::string& user, const std::string& password) override;
    void discardSavedData() override;
    void setReportFileName(const std::string& path) override;
    std::string reportFileName() const override { return reportFile_; }
    void setWindowTitle(const std::string& title) override;
    std::string windowTitle() const override { return title_; }
    void setWindowState(int state) override;
    void setPreviewSwitch(contract::PreviewSwitch which, bool on) override;
    void setParameterField(int slot, const std::string& text) override;
    std::string parameterField(int slot) const override;
    void setSelectionFormula(const std::string& formula) override;
    void run() override;
    long recordsPrinted() const override;

    // --- what it was told
    const std::optional<LogOn>& logOn() const { return logOn_; }
    int windowState() const { return windowState_; }
    // Switch states as set; unset switches are absent.
    const std::map<contract::PreviewSwitch, bool>& switches() const { return switches_; }
    const std::map<int, std::string>& parameterFields() const { return fields_; }
    const std::vector<std::string>& formulas() const { return formulas_; }  // in the order sent
    std::optional<std::string> formula() const;                           // the one sent last
    int runs() const { return runs_; }
    // One line per call, e.g. setParameterField(0, "...") ; the password shows as ********.
    const std::vector<std::string>& history() const { return history_; }

    // --- what it answers
    long recordCount = -1;
    // Makes the named operation (as history names it, e.g. "run") fail with the error.
    void failOn(std::string operation, QuarnelError error);

private:
    void note(const std::string& operation, std::string line);

    forms::RecordingHost* host_;
    std::optional<LogOn> logOn_;
    std::string reportFile_;
    std::string title_;
    int windowState_ = 0;
    std::map<contract::PreviewSwitch, bool> switches_;
    std::map<int, std::string> fields_;
    std::vector<std::string> formulas_;
    int runs_ = 0;
    std::vector<std::string> history_;
    std::map<std::string, QuarnelError> failures_;
};

}  // namespace quarnel::requests
