#pragma once
// Our report engine: it takes a report request exactly as the report window
// sends it (log-on, report file, title, parameter fields, selection formula),
// runs the report definition the file names against the log-on's data source,
// and hands the paged result to a preview sink.
#include <array>
#include <map>
#include <memory>
#include <string>

#include "db/connection.h"
#include "engine/preview_sink.h"
#include "engine/run/report_document.h"
#include "contract/report_engine.h"
#include "engine/rows/run_control.h"

namespace quarnel::engine {

class Engine final : public contract::ReportEngine {
public:
    // sink may be null: the run is then only counted and kept (document()).
    explicit Engine(PreviewSink* sink = nullptr) : sink_(sink) {}

    // Opens the engine's own connection for the data source through the data
    // source map of the settings; the driver name is not used.
    void logOnServer(const std::string& driver, const std::string& dataSource, const std::string& database,
                     const std::string& user, const std::string& password) override;
    void discardSavedData() override;

    // A selection formula names the fields of the report it was sent for: a
    // request for another report that sends none must not run with it.
    void setReportFileName(const std::string& path) override {
        if (path != reportFile_) formula_.clear();
        reportFile_ = path;
    }
    std::string reportFileName() const override { return reportFile_; }
    void setWindowTitle(const std::string& title) override { title_ = title; }
    std::string windowTitle() const override { return title_; }
    void setWindowState(int state) override { windowState_ = state; }
    void setPreviewSwitch(contract::PreviewSwitch which, bool on) override;
    void setParameterField(int slot, const std::string& text) override { fields_[slot] = text; }
    std::string parameterField(int slot) const override;
    void setSelectionFormula(const std::string& formula) override { formula_ = formula; }

    // Loads the definition, binds the parameters, runs the data set with the
    // selection, counts and pages the rows and shows the preview. Throws
    // QuarnelError for a missing file ("Invalid file name."), a definition or
    // formula error, or a database error; the count is then -1. A run the
    // user stops throws nothing: its outcome is Stopped and its count -1.
    //
    // A sink that shows pages as they are laid out gets the preview as soon
    // as the first page is; the rest is counted behind it, and the count read
    // here is then the rows counted so far (never 0 when a page has rows).
    void run() override;
    long recordsPrinted() const override;
    // The pages laid out so far: a preview still counting behind its first
    // page is not waited for.
    int pagesPrinted() const override;
    bool stoppedByUser() const override { return outcome() == RunOutcome::Stopped; }

    // Of the last run; a run on screen stopped after its first page reads Stopped.
    RunOutcome outcome() const;
    // The progress and the stop of the next runs (and of their exports).
    void setRunControl(std::shared_ptr<RunControl> control) { control_ = std::move(control); }

    // The result of the last run (null before one, or after it failed).
    std::shared_ptr<ReportDocument> document() const { return document_; }
    void setPreviewSink(PreviewSink* sink) { sink_ = sink; }

private:
    PreviewSink* sink_;
    db::ConnectionPtr connection_;
    std::string reportFile_, title_, formula_;
    int windowState_ = 0;
    std::array<bool, contract::kPreviewSwitchCount> switches_{};
    std::map<int, std::string> fields_;
    long records_ = -1;
    RunOutcome outcome_ = RunOutcome::None;
    std::shared_ptr<RunControl> control_;
    std::shared_ptr<ReportDocument> document_;
};

}  // namespace quarnel::engine
