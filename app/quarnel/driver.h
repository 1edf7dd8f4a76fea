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

// One --set CONTROL=VALUE or --key CONTROL=KEY, kept in command-line order.
struct DriverAction {
    enum class Kind { Set, Key };
    Kind kind = Kind::Set;
    std::string control;
    std::string value;
};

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

// "CONTROL=VALUE" split at the first '='; a text without '=' is an error.
DriverAction parseAction(DriverAction::Kind kind, const std::string& text);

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
// string, installs a RecordingHost and an error observer, and loads the report
// window through clsQuarnel::Show with the run context. The destructor
// unloads the window and removes the observer.
class Session {
public:
    explicit Session(const ContextOptions& options);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    forms::RecordingHost& host() { return host_; }
    reportwindow::frmnewReport& window();
    const db::ConnectionPtr& connection() const { return connection_; }
    const std::string& databasePath() const { return databasePath_; }
    const std::vector<ErrorReport>& errors() const { return errors_; }

    // Clicks --node (when given) and applies every action in order.
    void act();
    void clickNode(const std::string& key);
    void apply(const DriverAction& action);

private:
    static void observe(const ErrorReport& report, void* self);

    ContextOptions options_;
    forms::RecordingHost host_;
    forms::UiHost* previousHost_ = nullptr;
    std::string databasePath_;
    db::ConnectionPtr connection_;
    std::vector<ErrorReport> errors_;
};

// --set on one control of a form: check box / option button 0 or 1; date
// picker YYYY-MM-DD; combo box exact entry text, "#N" (item data N) or "-1";
// list box a comma-separated list of item data to tick (the rest unticked);
// list view the document identifier of the row to select; text box its text.
// For cboItem, "#N" without such an entry puts item N in as the item lookup
// window hands an item back. Bad values fail with a QuarnelError.
void applySet(forms::Form& form, const std::string& control, const std::string& value);

// --key: "Enter", "Tab", "Esc", "F3" or a key code number, sent to the control
// as the platform delivers it (key down, key press, key up); control "form"
// sends it to the form's own key handlers.
void applyKey(forms::Form& form, const std::string& control, const std::string& key);
int keyCodeFromName(const std::string& key);  // QuarnelError for an unknown name

// {"text", "title", "icon"} per message and {"form", "user", "procedure",
// "number", "source", "description", "context"} per error report.
nlohmann::json messagesJson(const std::vector<forms::RecordedMessage>& messages);
nlohmann::json errorsJson(const std::vector<ErrorReport>& errors);
// The same as readable lines (a header line, then one indented line each).
std::string messagesText(const std::vector<forms::RecordedMessage>& messages);
std::string errorsText(const std::vector<ErrorReport>& errors);

}  // namespace quarnel::app
