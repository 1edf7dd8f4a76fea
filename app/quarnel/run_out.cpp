#include "app/quarnel/run_out.h"

#include <filesystem>
#include <optional>
#include <ostream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/quarnel/delivery_plan.h"
#include "app/quarnel/driver.h"
#include "app/quarnel/run_progress.h"
#include "common/error.h"
#include "component/headless_window.h"
#include "engine/run/report_document.h"
#include "entry/run_context.h"
#include "reportwindow/frmnewreport.h"

namespace quarnel::app {

void addRunOutOptions(CLI::App& run, RunOutOptions& options) {
    run.add_option("--out", options.files,
                   "press OK with the report engine and export the report to FILE by its extension "
                   "(.pdf, .xlsx, .csv, .html); may be given more than once")
        ->type_name("FILE")
        ->allow_extra_args(false);
    run.add_option("--print", options.printQueue,
                   "send the report, exactly as its PDF, to this printer queue of the site's CUPS")
        ->type_name("QUEUE");
    run.add_option("--copies", options.copies, "copies --print prints (default 1)")
        ->type_name("N")
        ->check(CLI::Range(1, 999))
        ->needs("--print");
    run.add_flag("--progress", options.progress,
                 "show the progress of --out on stderr even when stderr is not a terminal (it is shown on a terminal)");
}

int runOut(Session& session, const RunOutOptions& options, bool asJson, std::ostream& out, std::ostream& err) {
    session.act();
    auto control = std::make_shared<engine::RunControl>();
    component::ReportRun run;
    DeliveryPlan delivery;
    delivery.printQueue = options.printQueue;
    delivery.copies = options.copies;
    const DeliveryFiles files(delivery, options.files);
    {
        const StopOnSignals signals(*control);
        const auto progressLine = showProgress(*control, err, options.progress);
        run = component::runReportToFiles(session.headless(), files.all(), control);
    }
    const bool stopped = run.outcome == engine::RunOutcome::Stopped;
    const auto& document = run.document;
    const long records = run.records;
    const std::vector<std::string> written = files.own(run.written);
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
    std::vector<std::string> delivered;
    bool deliveryFailed = false;
    if (delivery.any() && document && run.failures.empty() && !stopped) {
        try {
            const DeliveryContext context{runContext().userId, session.window().strnodesel, DateTime::today(), written};
            delivered = deliver(delivery, run, context);
        } catch (const QuarnelError& e) {
            deliveryFailed = true;
            err << "quarnel: " << e.description() << " (error " << e.number() << ", " << e.source() << ")\n";
            errors.push_back({"quarnel run", 0, "--print", e.number(), e.source(), e.description(), options.printQueue});
        }
    }
    const bool failed = !document || !run.failures.empty() || deliveryFailed;

    if (asJson) {
        const nlohmann::json result{
            {"records", document ? nlohmann::json(records) : nlohmann::json(nullptr)},
            {"window_title", run.windowTitle},
            {"title", document ? nlohmann::json(document->title()) : nlohmann::json(nullptr)},
            {"pages", document ? nlohmann::json(document->pageCount()) : nlohmann::json(nullptr)},
            {"written", written},
            {"messages", messagesJson(session.host().messages)},
            {"errors", errorsJson(errors)}};
        nlohmann::json shown = result;
        if (delivery.any()) shown["delivered"] = delivered;
        out << shown.dump(2) << "\n";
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
        for (const auto& done : delivered) out << "delivered: " << done << "\n";
        out << messagesText(session.host().messages) << errorsText(errors);
    }
    if (stopped) return 130;
    return failed ? 1 : 0;
}

}  // namespace quarnel::app
