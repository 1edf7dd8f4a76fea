/*
 * Turns command-line options into a report run. addContextOptions fills a ContextOptions.
 * openRunDatabase opens an ODBC source or a SQLite file and points the settings at that one
 * database. runComponent fills a clsQuarnel from the options, with the demo values as defaults.
 * Session chains these into a HeadlessWindow and replays the node click and the --set and --key
 * actions. The remaining functions format recorded messages and error reports as JSON or as text.
 */
#include "app/quarnel/driver.h"

#include <fmt/format.h>

#include "common/error.h"
#include "common/settings.h"
#include "demo/demo_context.h"
#include "entry/run_context.h"
#include "forms/form.h"

namespace quarnel::app {
namespace {

// The source is always "quarnel run", whichever command called.
QuarnelError badInput(const std::string& text) { return QuarnelError(errnum::InvalidProcedureCall, "quarnel run", text); }

DateTime parseDate(const std::string& text, const std::string& what) {
    auto d = DateTime::parseIso(text);
    // Beyond a valid parse, exactly ten characters are required, so only the YYYY-MM-DD shape
    // passes even if parseIso accepts other forms.
    if (!d || !d->valid() || text.size() != 10) throw badInput(what + " wants a date as YYYY-MM-DD, not '" + text + "'");
    return *d;
}

}  // namespace

// --- options -----------------------------------------------------------

void addContextOptions(CLI::App& app, ContextOptions& o) {
    // excludes makes giving both --db and --connect a parse error.
    CLI::Option* db = app.add_option("--db", o.db, "SQLite database file (default: the demo database)");
    app.add_option("--connect", o.connect,
                   "ODBC data source (a DSN in odbc.ini, or a \"Driver=...;\" connection string) in place of --db")
        ->excludes(db);
    app.add_option("--company", o.company, "company id");
    app.add_option("--user", o.user, "user id");
    app.add_option("--godown", o.godown, "godown id");
    app.add_option("--date", o.date, "process date, YYYY-MM-DD");
    app.add_option("--title", o.title, "message-box title");
    app.add_option("--node", o.node, "key of the tree node to click");
    // Triggered as each is parsed, so --set and --key keep their mutual order.
    app.add_option_function<std::string>(
           "--set", [&o](const std::string& v) { o.actions.push_back(parseAction(DriverAction::Kind::Set, v)); },
           "CONTROL=VALUE to set after the click (repeatable)")
        ->trigger_on_parse()
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    // Shares one list with --set, so "--set a=1 --key a=Enter --set b=2" yields three actions in
    // exactly that order.
    app.add_option_function<std::string>(
           "--key", [&o](const std::string& v) { o.actions.push_back(parseAction(DriverAction::Kind::Key, v)); },
           "CONTROL=KEY to send (Enter, Tab, Esc, F3 or a key code; form=KEY for the window)")
        ->trigger_on_parse()
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
}

// --- session -----------------------------------------------------------

RunDatabase openRunDatabase(const ContextOptions& options) {
    // With --connect, the settings and the connection both use the "odbc:" location. No path is
    // recorded and no emptiness check is made.
    RunDatabase run;
    run.connection = std::make_shared<db::Connection>();
    if (!options.connect.empty()) {
        const std::string location = "odbc:" + options.connect;
        settings().useOneDatabase(location);
        run.connection->openLocation(location);
        return run;
    }
    // Without --db, the demo database at its default path goes through ensureDemoDatabase before
    // it is opened.
    if (options.db.empty()) {
        run.path = demo::defaultDemoDatabasePath();
        demo::ensureDemoDatabase(run.path);
    } else {
        run.path = options.db;
    }
    // The one file serves as the host's connection, the engine's data source
    // and the window's own connection.
    settings().useOneDatabase(run.path);
    run.connection->openSqlite(run.path);
    // An empty file opens as an empty database; the window would then fail
    // on its first table with nothing that says why.
    if (run.connection->execute("SELECT 1 FROM sqlite_master LIMIT 1")->eof()) {
        throw badInput(fmt::format("The database {} is empty: it holds none of the suite's tables "
                                   "(quarnel demo-db --out FILE makes one)", run.path));
    }
    return run;
}

clsQuarnel runComponent(const ContextOptions& options, db::ConnectionPtr connection) {
    clsQuarnel component;
    // The company id must fit in 16 bits, and an error names "--company". Any option left unset
    // takes its demo constant.
    component.intCompanyID = toInt16Checked(options.company.value_or(demo::kDemoCompanyId), "--company");
    component.intUserID = options.user.value_or(demo::kDemoUserId);
    component.intGodownId = options.godown.value_or(demo::kDemoGodownId);
    // An empty --date means the demo process date, which is never parsed.
    component.ProcessDate = options.date.empty() ? demo::kDemoProcessDate : parseDate(options.date, "--date");
    component.MsgBoxTitle = options.title.value_or(demo::kDemoMsgBoxTitle);
    component.setAdocon(std::move(connection));
    return component;
}

// The database is opened first, the component is built on its connection, and the window is built
// over the component; each step needs the one before it.
Session::Session(const ContextOptions& options) : options_(options) {
    RunDatabase database = openRunDatabase(options_);
    databasePath_ = database.path;
    connection_ = database.connection;
    component_ = std::make_unique<clsQuarnel>(runComponent(options_, connection_));
    window_ = std::make_unique<component::HeadlessWindow>(*component_);
}

// Uses the same default as runComponent, so it matches the component's intUserID.
int Session::userId() const { return options_.user.value_or(demo::kDemoUserId); }

// The node click comes first, then the actions in the order given on the command line.
void Session::act() {
    if (!options_.node.empty()) clickNode(options_.node);
    for (const DriverAction& a : options_.actions) apply(a);
}

// --- messages and errors ---------------------------------------------------

nlohmann::json messagesJson(const std::vector<forms::RecordedMessage>& messages) {
    // No messages give an empty JSON array, not null.
    nlohmann::json out = nlohmann::json::array();
    for (const auto& m : messages)
        out.push_back({{"text", m.text}, {"title", m.title}, {"icon", std::string(forms::iconName(m.icon))}});
    return out;
}

nlohmann::json errorsJson(const std::vector<ErrorReport>& errors) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& e : errors) {
        out.push_back({{"form", e.formName},
                       {"user", e.userId},
                       {"procedure", e.procedure},
                       {"number", e.number},
                       {"source", e.source},
                       {"description", e.description},
                       {"context", e.context}});
    }
    return out;
}

// A count line first, then one indented line per message.
std::string messagesText(const std::vector<forms::RecordedMessage>& messages) {
    std::string out = fmt::format("messages: {}\n", messages.size());
    for (const auto& m : messages)
        out += fmt::format("  [{}] \"{}\" (title \"{}\")\n", forms::iconName(m.icon), m.text, m.title);
    return out;
}

// Same layout as messagesText: a count line, then one indented line per error with every field of
// the report.
std::string errorsText(const std::vector<ErrorReport>& errors) {
    std::string out = fmt::format("errors: {}\n", errors.size());
    for (const auto& e : errors) {
        out += fmt::format("  {} \"{}\" user {}: error {} from {}: {} (context \"{}\")\n", e.formName, e.procedure,
                           e.userId, e.number, e.source, e.description, e.context);
    }
    return out;
}

}  // namespace quarnel::app
