#include "app/quarnel/run_out.h"

#include <filesystem>
#include <optional>
#include <ostream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/quarnel/driver.h"
#include "app/quarnel/run_progress.h"
#include "common/error.h"
#include "component/headless_window.h"
#include "engine/run/report_document.h"

namespace quarnel::app {

void addRunOutOptions(CLI::App& run, RunOutOptions& options) {
    run.add_option("--out", options.files,
                   "press OK with the report engine and export the report to FILE by its extension "
                   "(.pdf, .xlsx, .csv, .html); may be given more than once")
        ->type_name("FILE")
        ->allow_extra_args(false);
    run.add_flag("--progress", options.progress,
                 "show the progress of --out on stderr even when stderr is not a terminal (it is shown on a terminal)");
}

int runOut(Session& session, const RunOutOptions& options, bool asJson, std::ostream& out, std::ostream& err) {
    session.act();
    auto control = std::make_shared<engine::RunControl>();
    component::ReportRun run;
    {
        const StopOnSignals signals(*control);
        const auto progressLine = showProgress(*control, err, options.progress);
        run = component::runReportToFiles(session.headless(), options.files, control);
    }
    const bool stopped = run.outcome == engine::RunOutcome::Stopped;
    const auto& document = run.document;
    const long records = run.records;
    const std::vector<std::string>& written = run.written;
    std::vector<ErrorReport> errors = session.errors();
    const auto user = static_cast<std::int16_t>(session.userId());
    for (std::size_t i = 0; i < run.failures.size(); ++i) {
        const QuarnelError& e = run.failures[i];
        err << "quarnel: " << e.description() << " (error " << e.number() << ", " << e.source() << ")\n";
        // In the output too, where a script reads the errors.
        errors.push_back({"quarnel run", user, "--out", e.number(), e.source(), e.description(), run.failedFiles[i]});
    }
    if (document) {
        for (const auto& note : document->source().notes()) err << "quarnel: note: " << note << "\n";
    }
    if (stopped) {
        const QuarnelError e(engine::kRunStoppedNumber, engine::kEngineSource, engine::kRunStopped);
        err << "quarnel: " << e.description() << " Nothing was written.\n";
        errors.push_back({"quarnel run", user, "--out", e.number(), e.source(), e.description(), ""});
    }
    const bool failed = !document || !run.failures.empty();

    if (asJson) {
        const nlohmann::json result{
            {"records", document ? nlohmann::json(records) : nlohmann::json(nullptr)},
            {"window_title", run.windowTitle},
            {"title", document ? nlohmann::json(document->title()) : nlohmann::json(nullptr)},
            {"pages", document ? nlohmann::json(document->pageCount()) : nlohmann::json(nullptr)},
            {"written", written},
            {"messages", messagesJson(session.host().messages)},
            {"errors", errorsJson(errors)}};
        out << result.dump(2) << "\n";
    } else {
        if (stopped && (!document || document->stopped())) {
            out << "records: none (the report was stopped)\n";
        } else if (!document) {
            out << "records: none (the report did not run)\n";
        } else {
            out << fmt::format("records: {}\ntitle: \"{}\"\npages: {}\n", records, document->title(), document->pageCount());
        }
        if (written.empty()) out << (records == 0 ? "written: nothing (No data to Print)\n" : "written: nothing\n");
        for (const auto& file : written) out << "written: " << file << "\n";
        out << messagesText(session.host().messages) << errorsText(errors);
    }
    if (stopped) return 130;
    return failed ? 1 : 0;
}

}  // namespace quarnel::app
