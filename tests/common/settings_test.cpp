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
    Environment() {
        for (const char* name : {"QUARNEL_CONFIG", "QUARNEL_DB_DATA_SOURCE", "QUARNEL_DB_USER", "QUARNEL_DB_PASSWORD",
                                 "QUARNEL_WINDOW_CONNECTION", "QUARNEL_COMPONENT_FOLDER", "QUARNEL_ERROR_LOG",
                                 "QUARNEL_DATA_SOURCE", "QUARNEL_DATABASE", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "HOME"}) {
            set(name, std::nullopt);
        }
    }
    ~Environment() {
        for (const auto& [name, value] : saved_) {
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
    }
    void set(const std::string& name, std::optional<std::string> value) {
        if (!saved_.count(name)) {
            const char* old = std::getenv(name.c_str());
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) setenv(name.c_str(), value->c_str(), 1);
        else unsetenv(name.c_str());
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("quarnel-settings-" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string write(const std::string& name, const std::string& text) {
        const fs::path p = dir_ / name;
        fs::create_directories(p.parent_path());
        std::ofstream(p) << text;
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
    const Settings s = loadSettingsFrom(path);
    EXPECT_EQ(s.sourceFile, path);
    EXPECT_EQ(s.locationFor("DSN=AdminDsnV2;UID=a;PWD=b"), "sqlite:/srv/suite.db");
    EXPECT_EQ(s.locationFor("mlv=cjtnakvrn6;lwb=kllys;ygb=rwukdpyom967"), "/srv/suite.db");
    EXPECT_EQ(s.locationFor("DSN=other"), "");
    EXPECT_EQ(s.adminDataSource, "suitedsn");
    EXPECT_EQ(s.adminDriver, "drv.so");
    EXPECT_EQ(s.adminDatabase, "Suite");
    EXPECT_EQ(s.adminUser, "reporter");
    EXPECT_EQ(s.adminPassword, "s3cret");
    EXPECT_EQ(s.windowConnectionString, "DSN=suitedsn");
    EXPECT_EQ(s.componentFolder, "/opt/quarnel/Inventory");
    EXPECT_EQ(s.errorLogPath, "/var/log/quarnel/error.log");
    EXPECT_EQ(s.errorLogMaxBytes, 1000u);
    EXPECT_EQ(s.shortDatePattern, "yyyy-MM-dd");
    EXPECT_EQ(s.colours.windowBack, 0x102030u);
    EXPECT_EQ(s.colours.headingFore, 0x0000FFu);
    EXPECT_EQ(s.colours.windowFore, SuiteColours{}.windowFore);  // untouched keys keep their defaults
}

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
    for (const auto& c : cases) {
        const std::string path = write("bad.toml", c.text);
        const QuarnelError e = errorOf([&] { loadSettingsFrom(path); });
        EXPECT_EQ(e.number(), errnum::SettingsError) << c.text;
        EXPECT_NE(e.description().find(path), std::string::npos) << e.description();
        EXPECT_NE(e.description().find(c.line), std::string::npos) << e.description();
        EXPECT_NE(e.description().find(c.reason), std::string::npos) << e.description();
        EXPECT_EQ(e.description().find("hunter2"), std::string::npos) << e.description();
    }
}

TEST_F(SettingsTest, FindsTheFileAndAppliesTheEnvironment) {
    // No file anywhere: the built-in defaults.
    env_.set("HOME", dir_.string());
    Settings s = loadSettings();
    EXPECT_EQ(s.sourceFile, "");
    EXPECT_EQ(s.adminUser, "Admin");

    // ~/.config, then $XDG_CONFIG_HOME, then $QUARNEL_CONFIG.
    write(".config/quarnel/quarnel.toml", "[database]\nuser = \"home\"\n");
    EXPECT_EQ(loadSettings().adminUser, "home");
    env_.set("XDG_CONFIG_HOME", (dir_ / "xdg").string());
    write("xdg/quarnel/quarnel.toml", "[database]\nuser = \"xdg\"\n");
    EXPECT_EQ(loadSettings().adminUser, "xdg");
    env_.set("QUARNEL_CONFIG", write("named.toml", "[database]\nuser = \"named\"\npassword = \"p\"\n"));
    EXPECT_EQ(loadSettings().adminUser, "named");

    env_.set("QUARNEL_DB_USER", "envuser");
    env_.set("QUARNEL_DB_PASSWORD", "envpass");
    env_.set("QUARNEL_WINDOW_CONNECTION", "DSN=windsn");
    env_.set("QUARNEL_COMPONENT_FOLDER", "/opt/c");
    env_.set("QUARNEL_ERROR_LOG", "/tmp/e.log");
    env_.set("QUARNEL_DATA_SOURCE", " other = sqlite:/x.db ");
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
    EXPECT_NE(errorOf([] { loadSettings(); }).description().find("QUARNEL_DATA_SOURCE"), std::string::npos);

    env_.set("QUARNEL_CONFIG", (dir_ / "missing.toml").string());
    EXPECT_NE(errorOf([] { loadSettings(); }).description().find("missing.toml"), std::string::npos);
}

TEST_F(SettingsTest, ErrorLogPathFollowsTheStateDirectory) {
    const Settings saved = settings();
    setSettings(Settings{});
    env_.set("HOME", "/home/u");
    EXPECT_EQ(errorLogPath(), "/home/u/.local/state/quarnel/error.log");
    env_.set("XDG_STATE_HOME", "/state");
    EXPECT_EQ(errorLogPath(), "/state/quarnel/error.log");
    env_.set("XDG_STATE_HOME", "relative/ignored");
    EXPECT_EQ(errorLogPath(), "/home/u/.local/state/quarnel/error.log");
    Settings withPath;
    withPath.errorLogPath = "/var/log/q.log";
    setSettings(withPath);
    EXPECT_EQ(errorLogPath(), "/var/log/q.log");
    setSettings(saved);
}

TEST(ConnectionStrings, ValuesAndDescriptions) {
    const std::string cs = "Driver={Some Driver; v2};DSN = admindsnv2 ;UID=Admin;PWD=uqwsspfsu935";
    EXPECT_EQ(connectionStringValue(cs, "driver"), "Some Driver; v2");
    EXPECT_EQ(connectionStringValue(cs, "dsn"), "admindsnv2");
    EXPECT_EQ(connectionStringValue(cs, "PWD"), "uqwsspfsu935");
    EXPECT_EQ(connectionStringValue(cs, "Database"), "");
    EXPECT_EQ(describeConnectionString(cs), "data source 'admindsnv2'");
    EXPECT_EQ(describeConnectionString("mlv=a;lwb=b;ygb=secret"), "connection string 'mlv=...;lwb=...;ygb=...'");
    EXPECT_EQ(describeConnectionString("/srv/suite.db"), "'/srv/suite.db'");
}
