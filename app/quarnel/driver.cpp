#include "app/quarnel/driver.h"

#include <algorithm>
#include <set>
#include <sstream>

#include <fmt/format.h>

#include "common/error.h"
#include "common/settings.h"
#include "common/text.h"
#include "demo/demo_context.h"
#include "entry/run_context.h"
#include "forms/form.h"
#include "reportwindow/frmnewreport.h"
#include "reportwindow/window_layout.h"
#include "suite/data_gateway.h"

namespace quarnel::app {
namespace {

constexpr const char* kDriver = "quarnel run";

QuarnelError badInput(const std::string& text) { return QuarnelError(errnum::InvalidProcedureCall, kDriver, text); }

DateTime parseDate(const std::string& text, const std::string& what) {
    auto d = DateTime::parseIso(text);
    if (!d || !d->valid() || text.size() != 10) throw badInput(what + " wants a date as YYYY-MM-DD, not '" + text + "'");
    return *d;
}

std::int32_t parseNumber(const std::string& text, const std::string& what) {
    try {
        std::size_t used = 0;
        const long long n = std::stoll(text, &used);
        if (used == text.size() && n >= INT32_MIN && n <= INT32_MAX) return static_cast<std::int32_t>(n);
    } catch (const std::exception&) {
    }
    throw badInput(what + " wants a whole number, not '" + text + "'");
}

// What the item lookup window does when it hands item N back: the item combo
// then holds that one item, chosen.
void putItemBack(forms::Control& combo, std::int32_t itemId) {
    suite::DataGateway gateway;
    gateway.adocon = runContext().connection;
    gateway.strtablename = "aItem";
    const db::Value description = gateway.fnreturnfield("ItemDescription", "ItemID=" + std::to_string(itemId));
    if (description.isNull()) throw badInput("no item with id " + std::to_string(itemId));
    combo.clear();
    combo.addItem(description.toText(), itemId);
    combo.setListIndex(0);
}

void setComboBox(forms::Control& c, const std::string& value) {
    for (int i = 0; i < c.listCount(); ++i) {
        if (c.listText(i) == value) return c.setListIndex(i);
    }
    if (value == "-1") return c.setListIndex(-1);
    if (value.size() > 1 && value[0] == '#') {
        const std::int32_t data = parseNumber(value.substr(1), "--set " + c.name() + "=#N");
        for (int i = 0; i < c.listCount(); ++i) {
            if (c.itemData(i) == data) return c.setListIndex(i);
        }
        if (equalsIgnoringCase(c.name(), "cboItem")) return putItemBack(c, data);
        throw badInput(c.name() + " has no entry with item data " + std::to_string(data));
    }
    throw badInput(c.name() + " has no entry '" + value + "'");
}

void setListBox(forms::Control& c, const std::string& value) {
    std::set<std::int32_t> wanted;
    std::stringstream items(value);
    for (std::string item; std::getline(items, item, ',');) {
        item.erase(0, item.find_first_not_of(' '));
        item.erase(item.find_last_not_of(' ') + 1);
        if (!item.empty()) wanted.insert(parseNumber(item, "--set " + c.name()));
    }
    for (std::int32_t data : wanted) {
        bool found = false;
        for (int i = 0; i < c.listCount() && !found; ++i) found = c.itemData(i) == data;
        if (!found) throw badInput(c.name() + " has no entry with item data " + std::to_string(data));
    }
    for (int i = 0; i < c.listCount(); ++i) c.setSelected(i, wanted.count(c.itemData(i)) != 0);
}

void setListView(forms::Control& c, const std::string& value) {
    if (value.empty() || value == "-1") return c.setSelectedRow(-1);
    // A row's text is the document identifier followed by one blank.
    for (std::size_t r = 0; r < c.rows().size(); ++r) {
        if (!c.rows()[r].empty() && c.rows()[r][0] == value + " ") return c.setSelectedRow(static_cast<int>(r));
    }
    throw badInput(c.name() + " has no row for document " + value);
}

bool isCharacterKey(int code) {
    return code != 0 && (code < 32 || (code < 112 && code != forms::keys::Up && code != forms::keys::Down));
}

}  // namespace

// --- options -----------------------------------------------------------

DriverAction parseAction(DriverAction::Kind kind, const std::string& text) {
    const auto eq = text.find('=');
    if (eq == std::string::npos || eq == 0) {
        throw badInput(std::string(kind == DriverAction::Kind::Set ? "--set" : "--key") +
                       " wants CONTROL=VALUE, not '" + text + "'");
    }
    return {kind, text.substr(0, eq), text.substr(eq + 1)};
}

void addContextOptions(CLI::App& app, ContextOptions& o) {
    app.add_option("--db", o.db, "SQLite database file (default: the demo database)");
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
    app.add_option_function<std::string>(
           "--key", [&o](const std::string& v) { o.actions.push_back(parseAction(DriverAction::Kind::Key, v)); },
           "CONTROL=KEY to send (Enter, Tab, Esc, F3 or a key code; form=KEY for the window)")
        ->trigger_on_parse()
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
}

// --- session -----------------------------------------------------------

RunDatabase openRunDatabase(const ContextOptions& options) {
    RunDatabase run;
    if (options.db.empty()) {
        run.path = demo::defaultDemoDatabasePath();
        demo::ensureDemoDatabase(run.path);
    } else {
        run.path = options.db;
    }
    // The one file serves as the host's connection, the engine's data source
    // and the window's own connection.
    settings().useOneDatabase(run.path);
    run.connection = std::make_shared<db::Connection>();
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
    component.intCompanyID = toInt16Checked(options.company.value_or(demo::kDemoCompanyId), "--company");
    component.intUserID = options.user.value_or(demo::kDemoUserId);
    component.intGodownId = options.godown.value_or(demo::kDemoGodownId);
    component.ProcessDate = options.date.empty() ? demo::kDemoProcessDate : parseDate(options.date, "--date");
    component.MsgBoxTitle = options.title.value_or(demo::kDemoMsgBoxTitle);
    component.setAdocon(std::move(connection));
    return component;
}

Session::Session(const ContextOptions& options) : options_(options) {
    RunDatabase database = openRunDatabase(options_);
    databasePath_ = database.path;
    connection_ = database.connection;
    clsQuarnel component = runComponent(options_, connection_);

    previousHost_ = &uiHost();
    setUiHost(host_);
    setErrorObserver(&Session::observe, this);
    try {
        component.Show();
    } catch (...) {
        setErrorObserver(nullptr, nullptr);
        setUiHost(*previousHost_);
        throw;
    }
}

Session::~Session() {
    window().unload();
    setErrorObserver(nullptr, nullptr);
    if (previousHost_) setUiHost(*previousHost_);
}

void Session::observe(const ErrorReport& report, void* self) {
    static_cast<Session*>(self)->errors_.push_back(report);
}

reportwindow::frmnewReport& Session::window() { return reportwindow::reportWindow(); }

void Session::act() {
    if (!options_.node.empty()) clickNode(options_.node);
    for (const DriverAction& a : options_.actions) apply(a);
}

void Session::clickNode(const std::string& key) {
    forms::Control& tree = window()["tvwReport"];
    if (!tree.findNode(key)) {
        throw badInput("the report tree has no node '" + key + "' (not in the catalogue, or not in this user's rights)");
    }
    tree.clickNode(key);
}

void Session::apply(const DriverAction& action) {
    if (action.kind == DriverAction::Kind::Set) {
        applySet(window(), action.control, action.value);
    } else {
        applyKey(window(), action.control, action.value);
    }
}

// --- acting on controls --------------------------------------------------

void applySet(forms::Form& form, const std::string& control, const std::string& value) {
    forms::Control& c = form[control];
    using K = forms::ControlKind;
    switch (c.kind()) {
        case K::CheckBox:
        case K::OptionButton:
            if (value != "0" && value != "1") throw badInput(c.name() + " takes 0 or 1, not '" + value + "'");
            return c.setValue(value == "1" ? 1 : 0);
        case K::DatePicker: return c.setDate(parseDate(value, "--set " + c.name()));
        case K::ComboBox: return setComboBox(c, value);
        case K::ListBox: return setListBox(c, value);
        case K::ListView: return setListView(c, value);
        case K::TextBox: return c.setText(value);
        default: throw badInput(c.name() + " is a " + std::string(forms::kindName(c.kind())) + " and takes no value");
    }
}

int keyCodeFromName(const std::string& key) {
    if (equalsIgnoringCase(key, "Enter")) return forms::keys::Enter;
    if (equalsIgnoringCase(key, "Tab")) return forms::keys::Tab;
    if (equalsIgnoringCase(key, "Esc") || equalsIgnoringCase(key, "Escape")) return forms::keys::Escape;
    if (equalsIgnoringCase(key, "F3")) return forms::keys::F3;
    const std::int32_t code = parseNumber(key, "--key");
    if (code < 0 || code > 255) throw badInput("--key wants a key code from 0 to 255, not " + key);
    return code;
}

void applyKey(forms::Form& form, const std::string& control, const std::string& key) {
    const int code = keyCodeFromName(key);
    if (equalsIgnoringCase(control, "form")) {
        if (isCharacterKey(code) && form.onKeyPress) {
            int ascii = code;
            form.onKeyPress(ascii);
        }
        if (form.onKeyUp) {
            int k = code;
            form.onKeyUp(k, 0);
        }
        return;
    }
    forms::Control& c = form[control];
    form.noteFocus(&c);
    if (code == forms::keys::Tab) return form.host().sendTab();
    // Escape presses the window's cancel button before any control sees it.
    if (code == forms::keys::Escape && dynamic_cast<reportwindow::frmnewReport*>(&form)) {
        return form[reportwindow::kCancelButton].click();
    }
    c.sendKey(code, 0);
}

// --- messages and errors ---------------------------------------------------

nlohmann::json messagesJson(const std::vector<forms::RecordedMessage>& messages) {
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

std::string messagesText(const std::vector<forms::RecordedMessage>& messages) {
    std::string out = fmt::format("messages: {}\n", messages.size());
    for (const auto& m : messages)
        out += fmt::format("  [{}] \"{}\" (title \"{}\")\n", forms::iconName(m.icon), m.text, m.title);
    return out;
}

std::string errorsText(const std::vector<ErrorReport>& errors) {
    std::string out = fmt::format("errors: {}\n", errors.size());
    for (const auto& e : errors) {
        out += fmt::format("  {} \"{}\" user {}: error {} from {}: {} (context \"{}\")\n", e.formName, e.procedure,
                           e.userId, e.number, e.source, e.description, e.context);
    }
    return out;
}

}  // namespace quarnel::app
