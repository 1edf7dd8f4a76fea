#pragma once
// `quarnel run --dry-run`: press OK on the headless report window with a
// recording engine and print the request it composed (report file as composed
// and as resolved, window title, parameter fields by slot, the formula sent
// last, window state and switches), then the messages and error reports.
#include <iosfwd>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

namespace quarnel::requests {
class RecordingEngine;
}

namespace quarnel::app {

class Session;

struct DryRunOptions {
    bool enabled = false;  // --dry-run
    long records = -1;     // --records N: the record count the engine reports
};

// Adds --dry-run and --records N to the run subcommand.
void addDryRunOptions(CLI::App& run, DryRunOptions& options);

// The request the engine was told, or null when it was told nothing.
nlohmann::json requestJson(const requests::RecordingEngine& engine);
std::string requestText(const requests::RecordingEngine& engine);

// Puts a recording engine on the session's window, acts (node click, --set,
// --key), presses OK and prints the result as JSON or text. Returns the exit
// code (0).
int runDryRun(Session& session, const DryRunOptions& options, bool json, std::ostream& out);

}  // namespace quarnel::app
