#include "app/quarnel/run_out.h"

#include <filesystem>
#include <optional>
#include <ostream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/quarnel/driver.h"
#include "common/error.h"
#include "common/settings.h"
#include "engine/engine_errors.h"
#include "engine/engine.h"
#include "engine/preview_sink.h"
#include "engine/report_document.h"
#include "engine/report_export.h"
#include "reportwindow/frmnewreport.h"

#ifdef QUARNEL_WITH_QT
#include "qt/report_headless.h"
#endif

namespace quarnel::app {

void addRunOutOptions(CLI::App& run, RunOutOptions& options) {
    run.add_option("--out", options.files,
                   "press OK with the report engine and export the report to FILE by its extension "
                   "(.pdf, .xlsx, .csv, .html); may be given more than once")
        ->type_name("FILE")
        ->allow_extra_args(false);
}

namespace {

// The files a run reads or keeps (the database, the settings file, the error
// log, the report definition): an export must never take their place.
std::optional<std::string> readByTheRun(const std::string& file, const std::vector<std::pair<std::string, std::string>>& kept) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::exists(file, ec)) return std::nullopt;
    for (const auto& [path, what] : kept) {
        if (!path.empty() && fs::equivalent(file, path, ec)) return what;
    }
    return std::nullopt;
}

}  // namespace

int runOut(Session& session, const RunOutOptions& options, bool asJson, std::ostream& out, std::ostream& err) {
#ifdef QUARNEL_WITH_QT
    qt::HeadlessReportExports exports;  // PDF, and the fonts it draws with
#endif
    // The preview opens in the recording host, where the report window's
    // common end finds it by its title (and closes it when it is empty).
    engine::RecordingPreviewSink sink(session.host());
    auto engine = std::make_shared<engine::Engine>(&sink);
    auto& window = session.window();
    window.crptreport = engine;
    session.act();
    window["CmdOk"].click();

    const auto document = engine->document();
    const long records = document ? engine->recordsPrinted() : -1;
    std::vector<std::string> written;
    std::vector<ErrorReport> errors = session.errors();
    bool failed = !document;
    if (document && records != 0) {
        const std::vector<std::pair<std::string, std::string>> kept = {
            {session.databasePath(), "the database this run reads"},
            {settings().sourceFile, "the settings file"},
            {errorLogPath(), "the error log"},
            {document->model().def.sourcePath, "the report definition"}};
        for (const auto& file : options.files) {
            try {
                if (auto what = readByTheRun(file, kept)) {
                    throw QuarnelError(errnum::PathNotFound, engine::kExportSource,
                                       fmt::format("The report cannot be written to '{}': it is {}", file, *what));
                }
                engine::exportReport(*document, file);
                written.push_back(file);
            } catch (const QuarnelError& e) {
                err << "quarnel: " << e.description() << " (error " << e.number() << ", " << e.source() << ")\n";
                // In the output too, where a script reads the errors.
                errors.push_back({"quarnel run", 0, "--out", e.number(), e.source(), e.description(), file});
                failed = true;
            }
        }
        for (const auto& note : document->source().notes()) err << "quarnel: note: " << note << "\n";
    }

    if (asJson) {
        const nlohmann::json result{
            {"records", document ? nlohmann::json(records) : nlohmann::json(nullptr)},
            {"window_title", engine->windowTitle()},
            {"title", document ? nlohmann::json(document->title()) : nlohmann::json(nullptr)},
            {"pages", document ? nlohmann::json(document->pageCount()) : nlohmann::json(nullptr)},
            {"written", written},
            {"messages", messagesJson(session.host().messages)},
            {"errors", errorsJson(errors)}};
        out << result.dump(2) << "\n";
    } else {
        if (!document) {
            out << "records: none (the report did not run)\n";
        } else {
            out << fmt::format("records: {}\ntitle: \"{}\"\npages: {}\n", records, document->title(), document->pageCount());
        }
        if (written.empty()) out << (records == 0 ? "written: nothing (No data to Print)\n" : "written: nothing\n");
        for (const auto& file : written) out << "written: " << file << "\n";
        out << messagesText(session.host().messages) << errorsText(errors);
    }
    return failed ? 1 : 0;
}

}  // namespace quarnel::app
