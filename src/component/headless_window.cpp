#include "component/headless_window.h"

#include <filesystem>
#include <optional>

#include <fmt/format.h>

#include "common/settings.h"
#include "engine/definitions/engine_errors.h"

#include "engine/engine.h"
#include "engine/preview_sink.h"
#include "engine/run/report_document.h"
#include "engine/output/output_set.h"
#include "engine/output/report_export.h"
#include "forms/form.h"
#include "reportwindow/frmnewreport.h"
#include "requests/run_audit.h"

namespace quarnel::component {

HeadlessWindow::HeadlessWindow(clsQuarnel& component, bool asIfAttended) : bound_(component.session()) {
    host_.attendedWindows = asIfAttended;
    reportwindow::openReportWindowOnShow();
    previousHost_ = &uiHost();
    setUiHost(host_);
    setErrorObserver(&HeadlessWindow::observe, this);
    try {
        component.Show();
    } catch (...) {
        setErrorObserver(nullptr, nullptr);
        setUiHost(*previousHost_);
        throw;
    }
}

HeadlessWindow::~HeadlessWindow() {
    window().unload();
    setErrorObserver(nullptr, nullptr);
    setUiHost(*previousHost_);
}

void HeadlessWindow::observe(const ErrorReport& report, void* self) {
    static_cast<HeadlessWindow*>(self)->errors_.push_back(report);
}

reportwindow::frmnewReport& HeadlessWindow::window() { return reportwindow::reportWindow(); }

void HeadlessWindow::clickNode(const std::string& key) {
    forms::Control& tree = window()["tvwReport"];
    if (!tree.findNode(key)) {
        throw QuarnelError(errnum::InvalidProcedureCall, "quarnel",
                           "the report tree has no node '" + key +
                               "' (not in the catalogue, or not in this user's rights)");
    }
    tree.clickNode(key);
}

void HeadlessWindow::apply(const DriverAction& action) { component::apply(window(), action); }

namespace {

// The window keeps whatever engine it had before the run (on screen, the one
// that opens previews), even when the run fails half way.
class EngineSwap {
public:
    EngineSwap(reportwindow::frmnewReport& window, std::shared_ptr<contract::ReportEngine> engine)
        : window_(window), previous_(std::move(window.crptreport)) {
        window_.crptreport = std::move(engine);
    }
    ~EngineSwap() { window_.crptreport = std::move(previous_); }
    EngineSwap(const EngineSwap&) = delete;
    EngineSwap& operator=(const EngineSwap&) = delete;

private:
    reportwindow::frmnewReport& window_;
    std::shared_ptr<contract::ReportEngine> previous_;
};

// What an existing file is to this run when the run reads or keeps it (the
// database, the settings file, the error log, the report definition): an
// export must never take its place.
std::optional<std::string> readByTheRun(const std::string& file, const engine::ReportDocument& document) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::exists(file, ec)) return std::nullopt;
    const Settings& s = settings();
    const std::pair<std::string, std::string> kept[] = {
        {s.locationFor(s.windowConnectionString), "the database this run reads"},
        {s.sourceFile, "the settings file"},
        {errorLogPath(), "the error log"},
        {document.model().def.sourcePath, "the report definition"}};
    for (const auto& [path, what] : kept) {
        if (!path.empty() && fs::equivalent(file, path, ec)) return what;
    }
    return std::nullopt;
}

// Throws the QuarnelError that keeps file from being written: a kind nobody
// exports, a file the run reads, or one named already (the second would
// silently replace the first).
void checkTarget(const std::string& file, const std::vector<std::string>& before, const engine::ReportDocument& document) {
    engine::exporterFor(file);
    if (auto what = readByTheRun(file, document)) {
        throw QuarnelError(errnum::PathNotFound, engine::kExportSource,
                           fmt::format("The report cannot be written to '{}': it is {}", file, *what));
    }
    for (const auto& earlier : before) {
        if (engine::sameTarget(earlier, file)) {
            throw QuarnelError(errnum::InvalidProcedureCall, engine::kExportSource,
                               fmt::format("The report cannot be written to '{}' twice in one run", file));
        }
    }
}

}  // namespace

ReportRun runReportToFiles(HeadlessWindow& headless, const std::vector<std::string>& files,
                           std::shared_ptr<engine::RunControl> control) {
    // The preview opens in the recording host, where the report window's
    // common end finds it by its title (and closes it when it is empty).
    engine::RecordingPreviewSink sink(headless.host());
    auto engine = std::make_shared<engine::Engine>(&sink);
    engine->setRunControl(control);
    auto& window = headless.window();
    requests::AuditHold audit;  // the run's audit line names the files written
    {
        EngineSwap swap(window, engine);
        window["CmdOk"].click();
    }

    ReportRun run;
    run.document = engine->document();
    run.records = run.document ? engine->recordsPrinted() : -1;
    run.windowTitle = engine->windowTitle();
    run.outcome = engine->outcome();
    if (!run.document || run.records == 0) return run;
    auto failed = [&](const std::string& file, const QuarnelError& e) {
        run.failures.push_back(e);
        run.failedFiles.push_back(file);
        audit.exportFailed({e.number(), e.source(), e.description()});
    };
    // Whatever cannot be written is known before anything is.
    for (std::size_t k = 0; k < files.size(); ++k) {
        try {
            checkTarget(files[k], std::vector<std::string>(files.begin(), files.begin() + static_cast<long>(k)),
                        *run.document);
        } catch (const QuarnelError& e) {
            failed(files[k], e);
        }
    }
    if (!run.failures.empty()) return run;

    // Every file is written under its hidden name, then all are put in place
    // at once: a run stopped or failed half way changes none of them.
    engine::OutputSet outputs;
    for (const auto& file : files) {
        try {
            if (control) control->check();
            engine::exporterFor(file)(*run.document, outputs.add(file));
        } catch (const QuarnelError& e) {
            if (engine::endedByStop(e, control.get())) {
                run.outcome = engine::RunOutcome::Stopped;
                audit.exportsStopped();
            } else {
                failed(file, e);
            }
            return run;
        }
    }
    try {
        outputs.commit();
    } catch (const QuarnelError& e) {
        failed(files.front(), e);
        return run;
    }
    for (const auto& file : files) {
        run.written.push_back(file);
        audit.exportWritten(file);
    }
    return run;
}

QuarnelError reportDidNotRun(HeadlessWindow& window) {
    if (!window.errors().empty()) {
        const auto& e = window.errors().front();
        return QuarnelError(e.number, e.source, e.description);
    }
    const auto& messages = window.host().messages;
    if (!messages.empty()) return QuarnelError(errnum::InvalidProcedureCall, "quarnel", messages.back().text);
    return QuarnelError(errnum::InvalidProcedureCall, "quarnel", "The report did not run");
}

}  // namespace quarnel::component
