/*
 * Tests the settings loader. loadSettingsFrom reads one TOML file into a Settings value, and
 * loadSettings finds the file in its search places and then lays the QUARNEL_* environment
 * variables over it. A bad file or variable raises a QuarnelError numbered SettingsError that
 * names where the fault is without quoting secrets. Each fixture test runs in a temporary folder
 * and under an Environment that clears the relevant variables and puts them back afterwards.
 * Further tests cover the error log path and how connection strings are read and described.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>

#include <unistd.h>

#include "common/error.h"
#include "common/settings.h"
#include "error_of.h"

using namespace quarnel;
using quarnel::testing::errorOf;
namespace fs = std::filesystem;

namespace {

// Sets environment variables for one test and restores them afterwards; the
// QUARNEL_* variables and the XDG/HOME ones start out unset.
class Environment {
public:
    // Clearing goes through set, so each variable's value from before the test is recorded and put
    // back even if the test never sets it.
    Environment() {
        for (const char* name : {"QUARNEL_CONFIG", "QUARNEL_DB_DATA_SOURCE", "QUARNEL_DB_USER", "QUARNEL_DB_PASSWORD",
                                 "QUARNEL_WINDOW_CONNECTION", "QUARNEL_COMPONENT_FOLDER", "QUARNEL_ERROR_LOG",
                                 "QUARNEL_DATA_SOURCE", "QUARNEL_DATABASE", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "HOME"}) {
            set(name, std::nullopt);
        }
    }
    // Every name that passed through set returns to its value from before the first set; names
    // that were unset then are unset again.
    ~Environment() {
        for (const auto& [name, value] : saved_) {
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
    }
    // Only the first call for a name saves the old value, so setting the same name twice still
    // restores the original; nullopt unsets the variable.
    void set(const std::string& name, std::optional<std::string> value) {
        if (!saved_.count(name)) {
            const char* old = std::getenv(name.c_str());
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) setenv(name.c_str(), value->c_str(), 1);
        else unsetenv(name.c_str());
    }

private:
    // Name to its value before the test; nullopt means it was unset.
    std::map<std::string, std::optional<std::string>> saved_;
};

// env_ is a member, so the variables are cleared when the fixture object is built, before SetUp,
// and restored when it is destroyed, after TearDown.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps concurrently running test processes apart; tests within one process
        // reuse the folder, which TearDown removes each time.
        dir_ = fs::temp_directory_path() / ("quarnel-settings-" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Creates any subfolders a relative name needs, such as .config/quarnel, and returns the full
    // path. Writing an existing name replaces its content, which the case loops rely on.
    std::string write(const std::string& name, const std::string& text) {
        const fs::path p = dir_ / name;
        fs::create_directories(p.parent_path());
        // The temporary stream is flushed and closed at the end of this statement, before the
        // permissions change.
        std::ofstream(p) << text;
        // As a settings file should be: private to its owner (some hold a password).
        fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write);
        return p.string();
    }

    Environment env_;
    fs::path dir_;
};

}  // namespace

TEST_F(SettingsTest, ReadsEveryKeyOfTheFile) {
    const std::string path = write("quarnel.toml", R"(
[data_sources]
admindsnv2 = "sqlite:/srv/suite.db"
"mlv=cjtnakvrn6;lwb=kllys;ygb=rwukdpyom967" = "/srv/suite.db"

[database]
data_source = "suitedsn"
driver = "drv.so"
name = "Suite"
user = "reporter"
password = "s3cret"

[window]
connection_string = "DSN=suitedsn"

[component]
folder = "/opt/quarnel/Inventory"

[error_log]
path = "/var/log/quarnel/error.log"
max_bytes = 1000

[display]
short_date_pattern = "yyyy-MM-dd"

[colours]
window_back = "#102030"
heading_fore = 0x0000FF
)");
    // One file sets every section; the lines below check each value arrived.
    const Settings s = loadSettingsFrom(path);
    EXPECT_EQ(s.sourceFile, path);
    // Data source keys match the DSN of the connection string without regard to case, so
    // "AdminDsnV2" finds the lowercase key; the UID and PWD parts play no part.
    EXPECT_EQ(s.locationFor("DSN=AdminDsnV2;UID=a;PWD=b"), "sqlite:/srv/suite.db");
    // A quoted key that is itself a whole connection string matches when that same string is
    // looked up.
    EXPECT_EQ(s.locationFor("mlv=cjtnakvrn6;lwb=kllys;ygb=rwukdpyom967"), "/srv/suite.db");
    // An unknown DSN gives an empty location, not an error.
    EXPECT_EQ(s.locationFor("DSN=other"), "");
    EXPECT_EQ(s.adminDataSource, "suitedsn");
    EXPECT_EQ(s.adminDriver, "drv.so");
    EXPECT_EQ(s.adminDatabase, "Suite");
    EXPECT_EQ(s.adminUser, "reporter");
    EXPECT_EQ(s.adminPassword, "s3cret");
    EXPECT_EQ(s.windowConnectionString, "DSN=suitedsn");
    EXPECT_EQ(s.componentFolder, "/opt/quarnel/Inventory");
    EXPECT_EQ(s.errorLogPath, "/var/log/quarnel/error.log");
    // max_bytes arrives as an unsigned count.
    EXPECT_EQ(s.errorLogMaxBytes, 1000u);
    EXPECT_EQ(s.shortDatePattern, "yyyy-MM-dd");
    // A colour may be a "#RRGGBB" text or an integer: "#102030" reads as 0x102030.
    EXPECT_EQ(s.colours.windowBack, 0x102030u);
    EXPECT_EQ(s.colours.headingFore, 0x0000FFu);
    EXPECT_EQ(s.colours.windowFore, SuiteColours{}.windowFore);  // untouched keys keep their defaults
}

// Cases: an unterminated text, a wrong value type, an unknown key, an unknown section, a colour
// text that is no colour, a negative size and a non-text password.
TEST_F(SettingsTest, ABadFileNamesTheFileTheLineAndTheReason) {
    const struct {
        const char* text;
        const char* line;
        const char* reason;
    } cases[] = {
        {"[database]\nuser = \"a\"\npassword = \"hunter2\n", "line 3", ""},  // unterminated text
        {"[database]\nuser = 5\n", "line 2", "database.user"},
        {"[database]\nusr = \"a\"\n", "line 2", "usr"},
        {"\n[colors]\n", "line 2", "[colors]"},
        {"[colours]\nwindow_back = \"red\"\n", "line 2", "window_back"},
        {"[error_log]\nmax_bytes = -1\n", "line 2", "max_bytes"},
        {"[database]\npassword = 7\n", "line 2", "database.password"},
    };
    // Every case writes over the same bad.toml.
    for (const auto& c : cases) {
        const std::string path = write("bad.toml", c.text);
        const QuarnelError e = errorOf([&] { loadSettingsFrom(path); });
        // The SettingsError number is expected for parse faults and for value faults alike.
        EXPECT_EQ(e.number(), errnum::SettingsError) << c.text;
        EXPECT_NE(e.description().find(path), std::string::npos) << e.description();
        EXPECT_NE(e.description().find(c.line), std::string::npos) << e.description();
        // Type faults name the full dotted key, such as database.user, while unknown keys and
        // sections name just what the file wrote.
        EXPECT_NE(e.description().find(c.reason), std::string::npos) << e.description();
        // The unterminated first case has hunter2 on its faulty line; the description must still
        // not contain it.
        EXPECT_EQ(e.description().find("hunter2"), std::string::npos) << e.description();
    }
}

TEST_F(SettingsTest, FindsTheFileAndAppliesTheEnvironment) {
    // No file anywhere: the built-in defaults.
    env_.set("HOME", dir_.string());
    // HOME points at the empty test folder and every other variable is unset, so no file is found:
    // sourceFile is empty and the built-in user "Admin" stands.
    Settings s = loadSettings();
    EXPECT_EQ(s.sourceFile, "");
    EXPECT_EQ(s.adminUser, "Admin");

    // ~/.config, then $XDG_CONFIG_HOME, then $QUARNEL_CONFIG.
    write(".config/quarnel/quarnel.toml", "[database]\nuser = \"home\"\n");
    EXPECT_EQ(loadSettings().adminUser, "home");
    env_.set("XDG_CONFIG_HOME", (dir_ / "xdg").string());
    write("xdg/quarnel/quarnel.toml", "[database]\nuser = \"xdg\"\n");
    EXPECT_EQ(loadSettings().adminUser, "xdg");
    // write returns the path, which becomes QUARNEL_CONFIG's value.
    env_.set("QUARNEL_CONFIG", write("named.toml", "[database]\nuser = \"named\"\npassword = \"p\"\n"));
    EXPECT_EQ(loadSettings().adminUser, "named");

    // Variables then override what the chosen file gave.
    env_.set("QUARNEL_DB_USER", "envuser");
    env_.set("QUARNEL_DB_PASSWORD", "envpass");
    env_.set("QUARNEL_WINDOW_CONNECTION", "DSN=windsn");
    env_.set("QUARNEL_COMPONENT_FOLDER", "/opt/c");
    env_.set("QUARNEL_ERROR_LOG", "/tmp/e.log");
    // QUARNEL_DATA_SOURCE is one "name = location" pair with blanks trimmed; its name then matches
    // DSN=OTHER without regard to case.
    env_.set("QUARNEL_DATA_SOURCE", " other = sqlite:/x.db ");
    // QUARNEL_DATABASE sends the other connection strings, here the admin and the window DSN, to
    // one database file.
    env_.set("QUARNEL_DATABASE", "/srv/all.db");
    s = loadSettings();
    EXPECT_EQ(s.adminUser, "envuser");
    EXPECT_EQ(s.adminPassword, "envpass");
    EXPECT_EQ(s.componentFolder, "/opt/c");
    EXPECT_EQ(s.errorLogPath, "/tmp/e.log");
    EXPECT_EQ(s.locationFor("DSN=OTHER"), "sqlite:/x.db");
    EXPECT_EQ(s.locationFor("DSN=admindsnv2;UID=Admin;PWD=x"), "/srv/all.db");
    EXPECT_EQ(s.locationFor("DSN=windsn"), "/srv/all.db");

    env_.set("QUARNEL_DATA_SOURCE", "no-location");
    // Text with no "=" is refused, and the error names the variable.
    EXPECT_NE(errorOf([] { loadSettings(); }).description().find("QUARNEL_DATA_SOURCE"), std::string::npos);

    env_.set("QUARNEL_CONFIG", (dir_ / "missing.toml").string());
    // A QUARNEL_CONFIG that names no existing file is an error naming that file, not a fall back
    // to the other places.
    EXPECT_NE(errorOf([] { loadSettings(); }).description().find("missing.toml"), std::string::npos);
    // A folder is no more a settings file than a missing name is.
    env_.set("QUARNEL_DATA_SOURCE", std::nullopt);
    // The bad QUARNEL_DATA_SOURCE was cleared just above, so the folder is the only fault left to
    // report.
    fs::create_directories(dir_ / "folder.toml");
    env_.set("QUARNEL_CONFIG", (dir_ / "folder.toml").string());
    EXPECT_NE(errorOf([] { loadSettings(); }).description().find("is a folder"), std::string::npos);
}

// A password others can read is refused, wherever in the file it stands;
// the same file without a password, or private to its owner, is read.
TEST_F(SettingsTest, APasswordOthersCanReadIsRefused) {
    // A password counts wherever it appears: a password key in any section, a Pwd part inside a
    // braced connection string value, or PASSWORD inside a data source key. PWD inside a braced
    // Description value is text, not a key.
    const struct {
        const char* text;
        bool secret;
    } cases[] = {
        {"[database]\npassword = \"hunter2\"\n", true},
        {"[mail]\nserver = \"smtp.example.com\"\npassword = \"hunter2\"\n", true},
        {"[window]\nconnection_string = \"DSN=w;UID=u;Pwd={a;b}\"\n", true},
        {"[data_sources]\n\"Driver=x;PASSWORD=p\" = \"/srv/a.db\"\n", true},
        {"[database]\nuser = \"u\"\n", false},
        {"[window]\nconnection_string = \"DSN=w;Description={PWD=not a key}\"\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string path = write("s.toml", c.text);
        // Group-readable and others-readable both count as readable by others.
        for (const auto mode : {fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read,
                                fs::perms::owner_read | fs::perms::others_read}) {
            fs::permissions(path, mode);
            if (c.secret) {
                // The refusal tells the owner to chmod 600 and must not quote the password.
                const QuarnelError e = errorOf([&] { loadSettingsFrom(path); });
                EXPECT_NE(e.description().find("holds a password and can be read by others"), std::string::npos)
                    << e.description();
                EXPECT_NE(e.description().find("chmod 600"), std::string::npos);
                EXPECT_EQ(e.description().find("hunter2"), std::string::npos);
            } else {
                // Without a password, the loose modes are accepted.
                EXPECT_NO_THROW(loadSettingsFrom(path));
            }
        }
        // Back to owner-only, every case loads.
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_NO_THROW(loadSettingsFrom(path));
    }
}

// The mail server's settings; the password from a private file of its own
// (relative to the settings file), refused when others can read that file,
// and QUARNEL_SMTP_PASSWORD over both.
TEST_F(SettingsTest, MailSettingsAndTheirPasswordFile) {
    // Owner-only like every written file; the trailing newline is not part of the password read
    // from it.
    const std::string secret = write("secrets/smtp", "s3cret-mail\n");
    // password_file is relative and is found from the settings file's own folder.
    const std::string path = write("quarnel.toml", "[mail]\nserver = \"smtp.example.com\"\nport = 465\n"
                                                   "security = \"tls\"\nsender = \"reports@example.com\"\n"
                                                   "user = \"reports\"\npassword_file = \"secrets/smtp\"\n");
    // The Environment constructor does not list this variable, so it is cleared here; going
    // through set also puts its old value back at the end.
    env_.set("QUARNEL_SMTP_PASSWORD", std::nullopt);
    Settings s = loadSettingsFrom(path);
    EXPECT_EQ(s.mail.server, "smtp.example.com");
    EXPECT_EQ(s.mail.port, 465);
    EXPECT_EQ(s.mail.security, "tls");
    EXPECT_EQ(s.mail.sender, "reports@example.com");
    EXPECT_EQ(s.mail.user, "reports");
    EXPECT_EQ(s.mail.password, "s3cret-mail");
    env_.set("QUARNEL_SMTP_PASSWORD", std::string("from-the-environment"));
    // applyEnvironment works on an already loaded Settings, and the variable takes precedence over
    // the password file.
    applyEnvironment(s);
    EXPECT_EQ(s.mail.password, "from-the-environment");

    // Owner read plus group read is enough for the password file to be refused.
    fs::permissions(secret, fs::perms::owner_read | fs::perms::group_read);
    const QuarnelError e = errorOf([&] { loadSettingsFrom(path); });
    EXPECT_NE(e.description().find("mail password file can be read by others"), std::string::npos) << e.description();
    // "s3cret" is part of the file's content, so no part of it may leak into the description.
    EXPECT_EQ(e.description().find("s3cret"), std::string::npos);

    // An unknown security value, port 0 and an unknown key in [mail] are each refused as
    // SettingsError.
    for (const char* wrong : {"[mail]\nsecurity = \"none\"\n", "[mail]\nport = 0\n", "[mail]\nhost = \"x\"\n"}) {
        const std::string bad = write("bad.toml", wrong);
        EXPECT_EQ(errorOf([&] { loadSettingsFrom(bad); }).number(), errnum::SettingsError) << wrong;
    }
}

// The TOML library in Debian 12 has undefined behaviour on a non-ASCII
// character right after a key; the build we ship answers with a clean error.
// Keep it that way (and upgrade the library when a fixed one is packaged).
TEST_F(SettingsTest, ANonAsciiCharacterAfterAKeyIsAParseError) {
    // The bytes after x form one non-ASCII character standing right after a key.
    const std::string path = write("odd.toml", "[database]\nx \xC3\x9B = 1\n");
    const QuarnelError e = errorOf([&] { loadSettingsFrom(path); });
    EXPECT_EQ(e.number(), errnum::SettingsError);
    EXPECT_NE(e.description().find("line 2"), std::string::npos) << e.description();
}

TEST_F(SettingsTest, ErrorLogPathFollowsTheStateDirectory) {
    // settings() is process-wide; it is replaced with defaults for the test and put back at its
    // end.
    const Settings saved = settings();
    setSettings(Settings{});
    env_.set("HOME", "/home/u");
    // With no path set, the log goes to quarnel/error.log under $HOME/.local/state.
    EXPECT_EQ(errorLogPath(), "/home/u/.local/state/quarnel/error.log");
    env_.set("XDG_STATE_HOME", "/state");
    // An absolute XDG_STATE_HOME takes the place of HOME's state folder.
    EXPECT_EQ(errorLogPath(), "/state/quarnel/error.log");
    env_.set("XDG_STATE_HOME", "relative/ignored");
    // A relative XDG_STATE_HOME is ignored, and HOME's folder is used again.
    EXPECT_EQ(errorLogPath(), "/home/u/.local/state/quarnel/error.log");
    Settings withPath;
    withPath.errorLogPath = "/var/log/q.log";
    setSettings(withPath);
    // A path in the settings wins over both variables.
    EXPECT_EQ(errorLogPath(), "/var/log/q.log");
    setSettings(saved);
}

TEST(ConnectionStrings, ValuesAndDescriptions) {
    // Keys match without regard to case, blanks around a key or value are trimmed, and braces are
    // taken off a value while the ';' inside it is kept. An absent key gives "".
    const std::string cs = "Driver={Some Driver; v2};DSN = admindsnv2 ;UID=Admin;PWD=uqwsspfsu935";
    EXPECT_EQ(connectionStringValue(cs, "driver"), "Some Driver; v2");
    EXPECT_EQ(connectionStringValue(cs, "dsn"), "admindsnv2");
    EXPECT_EQ(connectionStringValue(cs, "PWD"), "uqwsspfsu935");
    EXPECT_EQ(connectionStringValue(cs, "Database"), "");
    // With a DSN, the description names only the data source.
    EXPECT_EQ(describeConnectionString(cs), "data source 'admindsnv2'");
    // Without a DSN, each key is kept and each value becomes "...", so no value, password
    // included, shows.
    EXPECT_EQ(describeConnectionString("mlv=a;lwb=b;ygb=secret"), "connection string 'mlv=...;lwb=...;ygb=...'");
    // Text with no "=" at all is quoted as it stands.
    EXPECT_EQ(describeConnectionString("/srv/suite.db"), "'/srv/suite.db'");
}

// Braced values hold ';', '=' and doubled '}' as ODBC reads them: no part of
// a password ever reads as a key of its own.
TEST(ConnectionStrings, BracedValuesFollowTheOdbcRules) {
    // Inside braces, "}}" stands for one '}', and a single '}' closes the value. Take
    // "PWD={}}}}};X=1": two pairs give "}}", the fifth brace closes, and X=1 follows.
    const struct {
        const char* text;
        const char* pwd;          // PWD's value as parsed
        const char* described;    // describeConnectionString
    } cases[] = {
        {"UID=u;PWD={pa;SECRETPART=ss}", "pa;SECRETPART=ss", "connection string 'UID=...;PWD=...'"},
        {"PWD={a}}b;c=d};UID=u", "a}b;c=d", "connection string 'PWD=...;UID=...'"},
        {"PWD={}}}}};X=1", "}}", "connection string 'PWD=...;X=...'"},
        {"PWD={never closed;K=v", "never closed;K=v", "connection string 'PWD=...'"},
        {" pwd = plain ; uid=u;", "plain", "connection string 'pwd=...;uid=...'"},
        {"Server=s;;PWD=;", "", "connection string 'Server=...;PWD=...'"},
        {"DSN={my;dsn};PWD={x;y}", "x;y", "data source 'my;dsn'"},
        {"junk;PWD=p", "p", "connection string 'PWD=...'"},
        // Any blank before the brace, a line end too: still a braced value.
        {"PWD=\r\n {x;K=v};UID=u", "x;K=v", "connection string 'PWD=...;UID=...'"},
    };
    // Parts with no '=' and empty parts are left out of the description, as "junk" and ";;" show.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(connectionStringValue(c.text, "pwd"), c.pwd);
        const std::string described = describeConnectionString(c.text);
        EXPECT_EQ(described, c.described);
        // None of the secret fragments from any case may show up in the description.
        for (const char* part : {"SECRET", "ss", "c=d", "K=v", "x;y"}) EXPECT_EQ(described.find(part), std::string::npos) << part;
    }
}
