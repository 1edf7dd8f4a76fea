/*
 * Builds the component's Settings. The TOML file is found through QUARNEL_CONFIG or the XDG config
 * folder, and FileReader copies each table into the fields, refusing unknown tables, unknown keys
 * and values of the wrong kind. A file that holds a password is refused when group or others may
 * read it, and a separate mail password file is read after that. QUARNEL_* environment variables
 * are applied over the result. settings() keeps one loaded copy in a function-local optional under
 * a mutex. The ODBC-style connection string parser serves password detection, value lookup, masked
 * descriptions and the data source map.
 */
#include "common/settings.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <toml++/toml.h>

#include <fmt/format.h>

#include "common/error.h"
#include "common/text.h"

namespace quarnel {

namespace {

constexpr const char* kSource = "Settings";

std::string trim(std::string_view text) { return std::string(trimAny(text, kWhiteSpace)); }

// Gives nullopt only for an unset variable; a variable set to nothing gives "", which some callers
// use and others skip.
std::optional<std::string> env(const char* name) {
    const char* v = std::getenv(name);
    if (!v) return std::nullopt;
    return std::string(v);
}

// An XDG base directory: the variable when it holds an absolute path (the
// XDG rules say to ignore relative ones), else the fallback below the home.
std::string xdgDir(const char* variable, const char* underHome) {
    // A relative value is ignored. When HOME is unset or empty the password database is asked, and
    // when that fails too the result is rooted at "/", e.g. "/.config".
    if (auto v = env(variable); v && !v->empty() && v->front() == '/') return *v;
    std::string home = env("HOME").value_or("");
    if (home.empty()) {
        if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) home = pw->pw_dir;
    }
    return home + "/" + underHome;
}

// Every settings failure is error SettingsError from source "Settings", worded "Settings file
// <where>: <reason>".
[[noreturn]] void fail(const std::string& where, const std::string& reason) {
    throw QuarnelError(errnum::SettingsError, kSource, fmt::format("Settings file {}: {}", where, reason));
}

// Names only the line where the node begins.
std::string place(const std::string& file, const toml::source_region& at) {
    return fmt::format("{}, line {}", file, at.begin.line);
}

// Reads the tables of the file into the settings, refusing keys it does not
// know so that a misspelt key does not silently leave a default in force.
class FileReader {
public:
    // Keeps a reference to the Settings being filled, which must outlive the reader.
    FileReader(std::string file, Settings& s) : file_(std::move(file)), s_(s) {}

    // Each top-level key must be a table; a bare "x = 1" at the top fails with the hint to write
    // [x].
    void read(const toml::table& root) {
        for (const auto& [key, node] : root) {
            const std::string name(key.str());
            const toml::table* table = node.as_table();
            if (!table) fail(place(file_, node.source()), fmt::format("'{}' must be a table ([{}])", name, name));
            // data_sources takes any key names, and every other table accepts only the keys listed
            // for it.
            if (name == "data_sources") {
                readDataSources(*table);
            } else if (name == "database") {
                readFields(name, *table, {{"data_source", &s_.adminDataSource},
                                          {"driver", &s_.adminDriver},
                                          {"name", &s_.adminDatabase},
                                          {"user", &s_.adminUser},
                                          {"password", &s_.adminPassword}});
            } else if (name == "window") {
                readFields(name, *table, {{"connection_string", &s_.windowConnectionString}});
            } else if (name == "component") {
                readFields(name, *table, {{"folder", &s_.componentFolder}});
            } else if (name == "error_log") {
                readErrorLog(*table);
            } else if (name == "display") {
                readFields(name, *table, {{"short_date_pattern", &s_.shortDatePattern}});
            } else if (name == "colours") {
                readColours(*table);
            } else if (name == "mail") {
                readMail(*table);
            } else {
                fail(place(file_, node.source()), fmt::format("unknown table [{}]", name));
            }
        }
    }

private:
    // One accepted key of a table and the string member its value is written to.
    struct TextField {
        const char* key;
        std::string* target;
    };

    // Only a TOML string is taken, so a number or true given for a text field fails rather than
    // being converted.
    std::string text(const std::string& table, const std::string& key, const toml::node& node) {
        if (auto v = node.value<std::string>()) return *v;
        fail(place(file_, node.source()), fmt::format("{}.{} must be a text in quotes", table, key));
    }

    [[noreturn]] void unknownKey(const std::string& table, const std::string& key, const toml::node& node) {
        fail(place(file_, node.source()), fmt::format("unknown key '{}' in [{}]", key, table));
    }

    // Each key is looked up in the list; unknownKey throws, so field is set whenever the
    // assignment below runs.
    void readFields(const std::string& table, const toml::table& t, std::initializer_list<TextField> fields) {
        for (const auto& [key, node] : t) {
            const std::string name(key.str());
            const TextField* field = nullptr;
            for (const auto& f : fields) {
                if (name == f.key) field = &f;
            }
            if (!field) unknownKey(table, name, node);
            *field->target = text(table, name, node);
        }
    }

    // Names go into the map exactly as written; trimming and case-insensitive matching happen
    // later, in locationFor.
    void readDataSources(const toml::table& t) {
        for (const auto& [key, node] : t) {
            s_.dataSources[std::string(key.str())] = text("data_sources", std::string(key.str()), node);
        }
    }

    // max_bytes must be a TOML integer above zero; 0, a negative number, a float or a quoted
    // number fails.
    void readErrorLog(const toml::table& t) {
        for (const auto& [key, node] : t) {
            const std::string name(key.str());
            if (name == "path") {
                s_.errorLogPath = text("error_log", name, node);
            } else if (name == "max_bytes") {
                auto v = node.value<std::int64_t>();
                if (!v || *v <= 0) fail(place(file_, node.source()), "error_log.max_bytes must be a positive whole number");
                s_.errorLogMaxBytes = static_cast<std::uint64_t>(*v);
            } else {
                unknownKey("error_log", name, node);
            }
        }
    }

    // A colour is "#RRGGBB" or a whole number 0xRRGGBB.
    std::uint32_t colour(const std::string& key, const toml::node& node) {
        // A TOML integer such as 0xECE9D8 is accepted when it fits in 24 bits.
        if (auto n = node.value<std::int64_t>(); n && *n >= 0 && *n <= 0xFFFFFF) return static_cast<std::uint32_t>(*n);
        if (auto v = node.value<std::string>(); v && v->size() == 7 && (*v)[0] == '#') {
            std::size_t used = 0;
            try {
                // All six characters after '#' must be hex digits: "#12G456" stops after two, and
                // "#GGGGGG" throws and is caught, both ending in the failure below.
                unsigned long c = std::stoul(v->substr(1), &used, 16);
                if (used == 6) return static_cast<std::uint32_t>(c);
            } catch (const std::exception&) {
            }
        }
        fail(place(file_, node.source()), fmt::format("colours.{} must be \"#RRGGBB\" or a number 0xRRGGBB", key));
    }

    // Only the colours named in the file change; the others keep their defaults from SuiteColours.
    void readColours(const toml::table& t) {
        for (const auto& [key, node] : t) {
            const std::string name(key.str());
            if (name == "window_back") {
                s_.colours.windowBack = colour(name, node);
            } else if (name == "window_fore") {
                s_.colours.windowFore = colour(name, node);
            } else if (name == "control_back") {
                s_.colours.controlBack = colour(name, node);
            } else if (name == "heading_fore") {
                s_.colours.headingFore = colour(name, node);
            } else {
                unknownKey("colours", name, node);
            }
        }
    }

    // port and security get their own checks; the plain text keys go through mailText, and any
    // other key is refused.
    void readMail(const toml::table& t) {
        for (const auto& [key, node] : t) {
            const std::string name(key.str());
            if (name == "port") {
                auto v = node.value<std::int64_t>();
                if (!v || *v <= 0 || *v > 65535) fail(place(file_, node.source()), "mail.port must be a port number (1 to 65535)");
                s_.mail.port = static_cast<int>(*v);
            } else if (name == "security") {
                s_.mail.security = text("mail", name, node);
                // The value is stored before the check, but the failure throws and ends the whole
                // load.
                if (s_.mail.security != "starttls" && s_.mail.security != "tls")
                    fail(place(file_, node.source()), "mail.security must be \"starttls\" or \"tls\"");
            } else if (std::string* field = mailText(name)) {
                *field = text("mail", name, node);
            } else {
                unknownKey("mail", name, node);
            }
        }
    }

    // Returns the member a text key fills, or nullptr for an unknown key, so readMail can test it
    // in its condition.
    std::string* mailText(const std::string& key) {
        if (key == "server") return &s_.mail.server;
        if (key == "sender") return &s_.mail.sender;
        if (key == "user") return &s_.mail.user;
        if (key == "password") return &s_.mail.password;
        if (key == "password_file") return &s_.mail.passwordFile;
        if (key == "ca_file") return &s_.mail.caFile;
        return nullptr;
    }

    std::string file_;
    Settings& s_;
};

// A non-empty QUARNEL_CONFIG wins; otherwise, with XDG_CONFIG_HOME unset, the path is
// $HOME/.config/quarnel/quarnel.toml.
std::string configFilePath() {
    if (auto v = env("QUARNEL_CONFIG"); v && !v->empty()) return *v;
    return xdgDir("XDG_CONFIG_HOME", ".config") + "/quarnel/quarnel.toml";
}

bool holdsPassword(std::string_view connectionString) {
    for (const auto& a : parseConnectionString(connectionString)) {
        if (isPasswordKey(a.key)) return true;
    }
    return false;
}

// A file that holds a password must be private to its owner, as database
// clients insist for their password files: a password others can read is
// refused, not used.
void refuseReadablePassword(const std::string& path, const Settings& s, const toml::table& root) {
    // The parsed file is asked directly about database.password and mail.password, because
    // adminPassword has a non-empty default and cannot show whether the file set it. Map names are
    // checked as well as locations, since a name may be a whole connection string.
    bool secret = root.at_path("database.password").is_string() || root.at_path("mail.password").is_string() ||
                  holdsPassword(s.windowConnectionString);
    for (const auto& [name, location] : s.dataSources) secret = secret || holdsPassword(name) || holdsPassword(location);
    if (!secret) return;
    struct stat st {};
    // A file that cannot be stat'ed, or has no group or other bits (e.g. 0600), passes; 0640 is
    // refused because of its group read bit.
    if (::stat(path.c_str(), &st) != 0 || (st.st_mode & (S_IRWXG | S_IRWXO)) == 0) return;
    fail(path, fmt::format("it holds a password and can be read by others (mode {:04o}); make it private with "
                           "chmod 600 '{}', or set the password in QUARNEL_DB_PASSWORD instead",
                           st.st_mode & 07777, path));
}

// The mail password may live in a file of its own, which must then be as
// private as a settings file that holds one.
std::string readPasswordFile(const std::string& path) {
    // This check runs for any mail password file, whether or not the settings file holds a
    // password.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) fail(path, "the mail password file cannot be read (it does not exist)");
    // Any group or other bit refuses the file, even an execute bit alone.
    if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        fail(path, fmt::format("the mail password file can be read by others (mode {:04o}); make it private with "
                               "chmod 600 '{}', or set the password in QUARNEL_SMTP_PASSWORD instead",
                               st.st_mode & 07777, path));
    }
    std::ifstream in(path);
    std::string password;
    // Only the first line is used. An empty file fails, while a file holding just a newline gives
    // an empty password.
    if (!in || !std::getline(in, password)) fail(path, "the mail password file cannot be read");
    while (!password.empty() && (password.back() == '\r' || password.back() == ' ')) password.pop_back();
    return password;
}

// Empty until settings() loads it or setSettings() fills it; both do so under loadMutex.
std::optional<Settings>& loaded() {
    static std::optional<Settings> s;
    return s;
}

}  // namespace

std::vector<ConnectionAttribute> parseConnectionString(std::string_view cs) {
    std::vector<ConnectionAttribute> out;
    std::size_t at = 0;
    while (at < cs.size()) {
        // A part is key-less when it has no '=' at all, or its ';' comes before the next '='. In
        // "a;b=c", "a" is kept with an empty key.
        const std::size_t semi = cs.find(';', at);
        const std::size_t eq = cs.find('=', at);
        if (eq == std::string_view::npos || (semi != std::string_view::npos && semi < eq)) {
            // A part without '=': kept whole as a value.
            const std::size_t end = semi == std::string_view::npos ? cs.size() : semi;
            // Blank-only parts such as the gap in ";;" are dropped; others are kept untrimmed.
            if (!trim(cs.substr(at, end - at)).empty()) out.push_back({"", std::string(cs.substr(at, end - at)), false});
            at = end + 1;
            continue;
        }
        ConnectionAttribute a;
        a.key = trim(cs.substr(at, eq - at));
        std::size_t begin = eq + 1;
        while (begin < cs.size() && std::isspace(static_cast<unsigned char>(cs[begin]))) ++begin;
        std::size_t end;
        // Inside braces "}}" adds one '}', and the first single '}' ends the value. "PWD={a}}b;c}"
        // gives "a}b;c".
        if (begin < cs.size() && cs[begin] == '{') {
            a.braced = true;
            std::size_t k = begin + 1;
            for (; k < cs.size(); ++k) {
                if (cs[k] != '}') {
                    a.value += cs[k];
                } else if (k + 1 < cs.size() && cs[k + 1] == '}') {
                    a.value += '}';
                    ++k;
                } else {
                    break;
                }
            }
            // What follows the closing brace up to ';' belongs to no value.
            end = k >= cs.size() ? cs.size() : cs.find(';', k);
        } else {
            end = cs.find(';', begin);
            a.value = trim(cs.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin));
        }
        out.push_back(std::move(a));
        // Without a further ';' this was the last pair. A trailing ';' moves at to the end of the
        // text, which ends the loop.
        if (end == std::string_view::npos) break;
        at = end + 1;
    }
    return out;
}

bool isPasswordKey(std::string_view key) { return equalsIgnoringCase(key, "PWD") || equalsIgnoringCase(key, "Password"); }

// The first pair whose key matches wins; key-less parts never match.
std::string connectionStringValue(std::string_view connectionString, std::string_view key) {
    for (const auto& a : parseConnectionString(connectionString)) {
        if (!a.key.empty() && equalsIgnoringCase(a.key, key)) return a.value;
    }
    return "";
}

// E.g. "DSN=x;PWD=y" gives "data source 'x'", "/data/file.db" gives "'/data/file.db'", and
// "Driver=a;PWD=b" gives "connection string 'Driver=...;PWD=...'".
std::string describeConnectionString(std::string_view connectionString) {
    if (std::string dsn = connectionStringValue(connectionString, "DSN"); !dsn.empty()) {
        return fmt::format("data source '{}'", dsn);
    }
    if (connectionString.find('=') == std::string_view::npos) return fmt::format("'{}'", connectionString);
    // Without a DSN nothing tells which key holds a password: name the keys only.
    std::string keys;
    for (const auto& a : parseConnectionString(connectionString)) {
        if (a.key.empty()) continue;
        if (!keys.empty()) keys += ';';
        keys += a.key + "=...";
    }
    return fmt::format("connection string '{}'", keys);
}

// Writes both names as they stand. When the two names are equal they share one entry.
void Settings::useOneDatabase(const std::string& location) {
    dataSources[adminDataSource] = location;
    dataSources[windowConnectionString] = location;
}

// A linear scan with each map name trimmed and compared without case. The DSN is looked up first;
// when it is absent or not in the map, the whole trimmed text is tried.
std::string Settings::locationFor(const std::string& connectionString) const {
    auto find = [this](std::string_view key) -> std::string {
        for (const auto& [name, location] : dataSources) {
            if (equalsIgnoringCase(trim(name), key)) return location;
        }
        return "";
    };
    if (std::string dsn = connectionStringValue(connectionString, "DSN"); !dsn.empty()) {
        if (std::string location = find(dsn); !location.empty()) return location;
    }
    return find(trim(connectionString));
}

Settings loadSettingsFrom(const std::string& path) {
    Settings s;
    s.sourceFile = path;
    std::error_code ec;
    // A folder is refused with its own message before the parser is asked to open it.
    if (std::filesystem::is_directory(path, ec)) fail(path, "it is a folder, not a file");
    toml::table root;
    try {
        root = toml::parse_file(path);
    } catch (const toml::parse_error& e) {
        const auto& at = e.source().begin;
        // When the error carries no line, only the path is named.
        if (at.line == 0) fail(path, std::string(e.description()));
        fail(fmt::format("{}, line {}, column {}", path, at.line, at.column), std::string(e.description()));
    }
    // The reader runs first because the password check looks at the data sources and the window
    // connection string it has filled.
    FileReader(path, s).read(root);
    refuseReadablePassword(path, s, root);
    if (!s.mail.passwordFile.empty()) {
        namespace fs = std::filesystem;
        fs::path file(s.mail.passwordFile);
        // A relative password_file is taken from the settings file's folder: "mail.pw" beside
        // /etc/q/quarnel.toml becomes /etc/q/mail.pw.
        if (file.is_relative()) file = fs::path(path).parent_path() / file;
        s.mail.passwordFile = file.lexically_normal().string();
        // A password from the file replaces any mail.password set in the table;
        // QUARNEL_SMTP_PASSWORD, applied later by loadSettings, can still replace it.
        s.mail.password = readPasswordFile(s.mail.passwordFile);
    }
    return s;
}

void applyEnvironment(Settings& s) {
    struct Override {
        const char* variable;
        std::string* target;
    };
    for (const auto& o : {Override{"QUARNEL_DB_DATA_SOURCE", &s.adminDataSource}, Override{"QUARNEL_DB_USER", &s.adminUser},
                          Override{"QUARNEL_DB_PASSWORD", &s.adminPassword},
                          Override{"QUARNEL_WINDOW_CONNECTION", &s.windowConnectionString},
                          Override{"QUARNEL_COMPONENT_FOLDER", &s.componentFolder},
                          Override{"QUARNEL_ERROR_LOG", &s.errorLogPath},
                          Override{"QUARNEL_SMTP_PASSWORD", &s.mail.password}}) {
        // A variable that is set overwrites its field even when empty, so QUARNEL_DB_PASSWORD=""
        // clears the password.
        if (auto v = env(o.variable)) *o.target = *v;
    }
    if (auto v = env("QUARNEL_DATA_SOURCE"); v && !v->empty()) {
        // The split is at the first '=', so a location may itself hold '='.
        // "admindsnv2=sqlite:/x.db" maps admindsnv2 to sqlite:/x.db.
        std::size_t eq = v->find('=');
        if (eq == std::string::npos || trim(v->substr(0, eq)).empty() || trim(v->substr(eq + 1)).empty()) {
            throw QuarnelError(errnum::SettingsError, kSource,
                               "QUARNEL_DATA_SOURCE must read name=location, for example "
                               "admindsnv2=sqlite:/path/suite.db");
        }
        s.dataSources[trim(v->substr(0, eq))] = trim(v->substr(eq + 1));
    }
    // One database for everything: the suite's data source and the report
    // window's own connection.
    if (auto v = env("QUARNEL_DATABASE"); v && !v->empty()) {
        // Runs last, after the overrides above may have renamed the data source or the window
        // connection, so both names in force are mapped; it also overwrites a QUARNEL_DATA_SOURCE
        // entry of the same name.
        s.useOneDatabase(*v);
    }
}

Settings loadSettings() {
    const std::string path = configFilePath();
    std::error_code ec;
    Settings s;
    // A file that cannot be checked counts as absent, leaving the defaults.
    if (std::filesystem::exists(path, ec)) {
        s = loadSettingsFrom(path);
    } else if (env("QUARNEL_CONFIG").value_or("") != "") {
        // A file named on purpose that is not there is a mistake, not "use defaults".
        throw QuarnelError(errnum::SettingsError, kSource,
                           fmt::format("Settings file {} (QUARNEL_CONFIG) does not exist", path));
    }
    // The environment is applied whether the values came from a file or from defaults only.
    applyEnvironment(s);
    return s;
}

// Runs on many threads may ask for the settings first at once: they are
// loaded once under the lock and only read after that.
static std::mutex loadMutex;

// A load that throws leaves the optional empty, so the next call tries again.
Settings& settings() {
    const std::lock_guard lock(loadMutex);
    auto& s = loaded();
    if (!s) s = loadSettings();
    return *s;
}

// The next settings() returns this copy without reading the file or the environment.
void setSettings(Settings s) {
    const std::lock_guard lock(loadMutex);
    loaded() = std::move(s);
}

// May load the settings. With XDG_STATE_HOME unset the default is
// $HOME/.local/state/quarnel/error.log.
std::string errorLogPath() {
    const Settings& s = settings();
    if (!s.errorLogPath.empty()) return s.errorLogPath;
    return xdgDir("XDG_STATE_HOME", ".local/state") + "/quarnel/error.log";
}

}  // namespace quarnel
