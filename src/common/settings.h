#pragma once
// The component's settings: one optional TOML file (QUARNEL_CONFIG, else
// $XDG_CONFIG_HOME/quarnel/quarnel.toml) plus QUARNEL_* environment overrides.
// Built-in values the suite relies on (the data source's user and password, the
// window's connection string) live here with their usual defaults instead of in
// the code that uses them.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quarnel {

struct SuiteColours {
    std::uint32_t windowBack = 0xECE9D8;  // 0xRRGGBB
    std::uint32_t windowFore = 0x000000;
    std::uint32_t controlBack = 0xFFFFFF;
    std::uint32_t headingFore = 0x000080;
};

// Where mailed reports go out: one SMTP server, always over TLS (STARTTLS
// on the submission port, or TLS from the first byte), with a log-on.
struct MailSettings {
    std::string server;              // host name; empty: mail is not set up
    int port = 587;
    std::string security = "starttls";  // "starttls" or "tls"
    std::string sender;              // the From address
    std::string user;                // the log-on; empty: none
    std::string password;            // a secret: never log or show it
    std::string passwordFile;        // where the password was read from, if a file
    std::string caFile;              // certificates to trust beyond the system's
};

struct Settings {
    // Data source map: a data source name (DSN=...), or a whole connection
    // string, to a backend location ("sqlite:/path/file.db", or a plain path,
    // which means SQLite). Keys are compared without regard to case.
    std::map<std::string, std::string> dataSources;

    std::string adminDataSource = "admindsnv2";
    std::string adminDriver = "pdsodbc.dll";
    std::string adminDatabase = "Admin";
    std::string adminUser = "Admin";
    std::string adminPassword = "uqwsspfsu935";  // a secret: never log or show it

    std::string windowConnectionString = "mlv=cjtnakvrn6;lwb=kllys;ygb=rwukdpyom967";

    // Folder the report files are looked up from (own folder; the sibling
    // folder is derived from it). Empty means "find it" (see componentFolder()).
    std::string componentFolder;

    std::string errorLogPath;             // empty: $XDG_STATE_HOME/quarnel/error.log
    std::uint64_t errorLogMaxBytes = 4 * 1024 * 1024;

    std::string shortDatePattern = "dd/MM/yyyy";  // the platform's short date text

    SuiteColours colours;

    MailSettings mail;

    // Where this Settings came from, for messages ("" when only defaults).
    std::string sourceFile;

    // Maps one database as data source adminDataSource and as the window's
    // own connection string, so the host's connection, the window and the
    // report engine all read the same file (the demo and the drivers).
    void useOneDatabase(const std::string& location);

    // Location the data source map gives for a connection string, or "" when
    // it gives none.
    std::string locationFor(const std::string& connectionString) const;
};

// Reads the settings file (if any) and the environment. Throws QuarnelError
// (SettingsError) naming the file and the reason when the file does not parse.
Settings loadSettings();
Settings loadSettingsFrom(const std::string& path);  // file must exist
void applyEnvironment(Settings& s);

// The settings the component runs with; loaded on first use.
Settings& settings();
void setSettings(Settings s);

// Resolved error log path (creates nothing).
std::string errorLogPath();

// One key=value pair of a connection string, as the ODBC rules split it: pairs
// are separated by ';'; blanks around a key are not part of it; a value in
// braces ends at a '}' that is not doubled ("}}" stands for '}') and may hold
// ';' and '='; a value without braces ends at the next ';'.
struct ConnectionAttribute {
    std::string key;
    std::string value;
    bool braced = false;
};
// The pairs in order; a part without '=' is kept with an empty key and the
// part as its value, so nothing is lost when the text is masked.
std::vector<ConnectionAttribute> parseConnectionString(std::string_view connectionString);
// Whether a key names a password ("PWD", "Password", any case).
bool isPasswordKey(std::string_view key);

// Value of one key of an ODBC-style connection string ("DSN=admindsnv2;UID=...;
// PWD=..."), keys compared without regard to case, blanks around keys and
// values trimmed, a {braced} value unwrapped; "" when the key is absent.
std::string connectionStringValue(std::string_view connectionString, std::string_view key);

// How a connection string is named in messages: "data source 'X'" when it holds
// a DSN, else the text with every value hidden (a key such as PWD may be named
// otherwise), or the text as it stands when it holds no key at all (a path).
std::string describeConnectionString(std::string_view connectionString);

}  // namespace quarnel
