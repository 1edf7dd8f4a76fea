#pragma once
// The headless driver the window subcommands share (run, fetch, --dry-run):
// the run-context options, a Session that opens the report window on a
// database with a recording host and acts on it as a user would (node click,
// --set and --key in the order given), and the JSON of the messages and error
// reports it saw.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "component/headless_window.h"
#include "component/window_actions.h"
#include "db/connection.h"
#include "entry/cls_quarnel.h"
#include "entry/error_routine.h"
#include "forms/recording_host.h"

namespace quarnel::forms {
class Form;
}
namespace quarnel::reportwindow {
class frmnewReport;
}

namespace quarnel::app {

using component::DriverAction;
using component::applyKey;
using component::applySet;
using component::keyCodeFromName;
using component::parseAction;

struct ContextOptions {
    std::string db;                        // --db FILE; empty: the demo database
    std::string connect;                   // --connect CONNECTION: an ODBC DSN or connection string
    std::optional<int> company;            // --company N (default: the demo context)
    std::optional<int> user;               // --user N
    std::optional<int> godown;             // --godown N
    std::string date;                      // --date YYYY-MM-DD
    std::optional<std::string> title;      // --title TEXT
    std::string node;                      // --node KEY; empty: no click
    std::vector<DriverAction> actions;     // every --set and --key, in order
};

// Adds --db, --connect, --company, --user, --godown, --date, --title, --node, --set and
// --key to the (sub)command. --set and --key are recorded into
// options.actions as they are parsed, so their relative order is kept.
void addContextOptions(CLI::App& app, ContextOptions& options);

// The database of a run: the --connect data source, the --db file, or the
// demo database (created when missing). It is mapped as data source
// "admindsnv2" and as the window's own connection string, and opened as the
// host's connection.
struct RunDatabase {
    std::string path;  // the SQLite file; "" on a server
    db::ConnectionPtr connection;
};
RunDatabase openRunDatabase(const ContextOptions& options);

// The entry class set up with the run context of the options (the demo
// context where an option is not given) and the connection; Show opens the
// report window. Bad --company or --date values fail with a QuarnelError.
clsQuarnel runComponent(const ContextOptions& options, db::ConnectionPtr connection);

// A report window opened headlessly. The constructor maps the database (the
// --db file, or the demo database created when missing) as the host's
// connection, as data source "admindsnv2" and as the window's own connection
// string, and opens the report window without a screen through
// clsQuarnel::Show with the run context (component::HeadlessWindow). The
// destructor unloads the window.
class Session {
public:
    explicit Session(const ContextOptions& options);

    forms::RecordingHost& host() { return window_->host(); }
    reportwindow::frmnewReport& window() { return window_->window(); }
    component::HeadlessWindow& headless() { return *window_; }
    const db::ConnectionPtr& connection() const { return connection_; }
    const std::string& databasePath() const { return databasePath_; }
    const std::vector<ErrorReport>& errors() const { return window_->errors(); }
    // The user the window runs as (--user, else the demo's).
    int userId() const;

    // Clicks --node (when given) and applies every action in order.
    void act();
    void clickNode(const std::string& key) { window_->clickNode(key); }
    void apply(const DriverAction& action) { window_->apply(action); }

private:
    ContextOptions options_;
    std::string databasePath_;
    db::ConnectionPtr connection_;
    // The object owns the window's session: it outlives the window.
    std::unique_ptr<clsQuarnel> component_;
    std::unique_ptr<component::HeadlessWindow> window_;
};

// {"text", "title", "icon"} per message and {"form", "user", "procedure",
// "number", "source", "description", "context"} per error report.
nlohmann::json messagesJson(const std::vector<forms::RecordedMessage>& messages);
nlohmann::json errorsJson(const std::vector<ErrorReport>& errors);
// The same as readable lines (a header line, then one indented line each).
std::string messagesText(const std::vector<forms::RecordedMessage>& messages);
std::string errorsText(const std::vector<ErrorReport>& errors);

}  // namespace quarnel::app
