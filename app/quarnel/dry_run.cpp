#include "app/quarnel/dry_run.h"

#include <memory>
#include <ostream>

#include "app/quarnel/driver.h"
#include "reportwindow/frmnewreport.h"
#include "requests/recording_engine.h"
#include "contract/report_paths.h"
#include "requests/run_audit.h"

namespace quarnel::app {

using nlohmann::json;

namespace {
json switchesJson(const requests::RecordingEngine& engine) {
    json out = json::object();
    for (const auto& [which, on] : engine.switches()) out[std::string(requests::switchName(which))] = on;
    return out;
}

json resolvedFile(const requests::RecordingEngine& engine) {
    const auto resolved = contract::resolveReportPath(engine.reportFileName());
    return resolved ? json(*resolved) : json(nullptr);
}
}  // namespace

void addDryRunOptions(CLI::App& run, DryRunOptions& options) {
    run.add_flag("--dry-run", options.enabled, "press OK with a recording engine and print the request");
    run.add_option("--records", options.records, "record count the recording engine reports (default -1)");
}

json requestJson(const requests::RecordingEngine& engine) {
    if (engine.history().empty()) return nullptr;
    json parameters = json::array();
    for (const auto& [slot, text] : engine.parameterFields()) parameters.push_back({{"slot", slot}, {"text", text}});
    const auto formula = engine.formula();
    return {
        {"file", engine.reportFileName()},
        {"resolved_file", resolvedFile(engine)},
        {"title", engine.windowTitle()},
        {"parameters", parameters},
        {"formula", formula ? json(*formula) : json(nullptr)},
        {"window_state", engine.windowState()},
        {"switches", switchesJson(engine)},
    };
}

std::string requestText(const requests::RecordingEngine& engine) {
    const json r = requestJson(engine);
    if (r.is_null()) return "Request: none\n";
    // Texts are shown JSON-quoted so that leading and trailing blanks stay visible.
    std::string out = "Request:\n";
    out += "  file: " + r["file"].dump() + "\n";
    out += "  resolved file: " + r["resolved_file"].dump() + "\n";
    out += "  title: " + r["title"].dump() + "\n";
    out += "  parameters:\n";
    for (const auto& p : r["parameters"]) out += "    " + p["slot"].dump() + ": " + p["text"].dump() + "\n";
    out += "  formula: " + r["formula"].dump() + "\n";
    out += "  window state: " + r["window_state"].dump() + "\n";
    std::string on;
    for (const auto& [name, value] : r["switches"].items())
        if (value.get<bool>()) on += (on.empty() ? "" : ", ") + name;
    out += "  switches on: " + (on.empty() ? std::string("none") : on) + "\n";
    return out;
}

int runDryRun(Session& session, const DryRunOptions& options, bool asJson, std::ostream& out) {
    auto engine = std::make_shared<requests::RecordingEngine>(&session.host());
    engine->recordCount = options.records;
    auto& window = session.window();
    window.crptreport = engine;
    session.act();
    {
        requests::AuditHold audit;  // a dry run only shows the request: no run to audit
        window["CmdOk"].click();
        audit.discard();
    }
    if (asJson) {
        const json result{{"request", requestJson(*engine)},
                          {"messages", messagesJson(session.host().messages)},
                          {"errors", errorsJson(session.errors())}};
        out << result.dump(2) << "\n";
    } else {
        out << requestText(*engine) << messagesText(session.host().messages) << errorsText(session.errors());
    }
    return 0;
}

}  // namespace quarnel::app
