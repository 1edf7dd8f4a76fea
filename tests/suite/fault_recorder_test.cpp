// The error log: one JSON line per error, private to its owner, rotated at its
// size limit, never holding a password, failing loudly when it cannot write.
#include "logs/fault_recorder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "common/error.h"
#include "logs/secret_scrub.h"
#include "suite/temp_error_log.h"

using quarnel::QuarnelError;
using quarnel::suite::FaultRecorder;
using quarnel::suite::scrubSecrets;
using quarnel::testing::TempErrorLog;

// TempErrorLog points the settings' log path at a temporary file, which a default FaultRecorder
// writes to. ErrorTrack returns true once the line is written.
TEST(FaultRecorder, WritesOneJsonLinePerErrorIntoAFolderItCreates) {
    TempErrorLog log;
    FaultRecorder recorder;  // the settings' log path
    EXPECT_EQ(recorder.path(), log.path());
    EXPECT_TRUE(recorder.ErrorTrack("FrmFetch", "Ann O'Neil", "cboFetch_Click", 13, "quarnel", "Type mismatch", "",
                                    true));
    // Each argument is written as given, so the trailing blank in the procedure name and the N/A
    // context survive.
    recorder.ErrorTrack("frmnewReport", "", "Form_Load ", 17900, "db", "no such table: x", "N/A", true);

    auto lines = log.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["form"], "FrmFetch");
    EXPECT_EQ(lines[0]["user"], "Ann O'Neil");
    EXPECT_EQ(lines[0]["procedure"], "cboFetch_Click");
    EXPECT_EQ(lines[0]["number"], 13);
    EXPECT_EQ(lines[0]["source"], "quarnel");
    EXPECT_EQ(lines[0]["description"], "Type mismatch");
    EXPECT_EQ(lines[0]["context"], "");
    // The time is filled in by the recorder, not passed in by the caller.
    EXPECT_FALSE(lines[0]["time"].get<std::string>().empty());
    EXPECT_EQ(lines[1]["procedure"], "Form_Load ");  // trailing blank kept
    EXPECT_EQ(lines[1]["context"], "N/A");

    struct stat st {};
    ASSERT_EQ(::stat(log.path().c_str(), &st), 0);
    // The file is created readable and writable by its owner only.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// With a 400-byte limit, six lines of over 60 bytes each overflow the log. The current log moves
// to .1, a new one starts, and only one older file is kept.
TEST(FaultRecorder, RotatesAtTheSizeLimitKeepingOneOlderLog) {
    TempErrorLog log;
    FaultRecorder recorder(log.path(), 400);
    for (int i = 1; i <= 6; ++i) {
        recorder.ErrorTrack("frmnewReport", "admin", "proc" + std::to_string(i), i, "src",
                            std::string(60, 'x'), "", true);
    }
    auto current = TempErrorLog::lines(log.path());
    auto older = TempErrorLog::lines(log.path() + ".1");
    ASSERT_FALSE(current.empty());
    ASSERT_FALSE(older.empty());
    // The current file stays within the limit after rotating.
    EXPECT_LE(std::filesystem::file_size(log.path()), 400u);
    EXPECT_EQ(current.back()["number"], 6);
    // The two files hold the newest errors in order, with no gap between them.
    EXPECT_EQ(older.back()["number"].get<int>() + 1, current.front()["number"].get<int>());
    EXPECT_FALSE(std::filesystem::exists(log.path() + ".2"));
    struct stat st {};
    ASSERT_EQ(::stat(log.path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// The configured password is masked in every field, as are PWD values in braces or with blanks
// around the equals sign, while other keys such as UID stay readable.
TEST(FaultRecorder, NeverWritesAPassword) {
    TempErrorLog log;
    const std::string password = quarnel::settings().adminPassword;
    FaultRecorder recorder;
    recorder.ErrorTrack("frmnewReport", "admin", "Form_Load ", 67259, "DSN=admindsnv2;UID=Admin;PWD=" + password,
                        "Login failed with password " + password, "PWD={sec;ret} and pwd = hunter2;x", true);
    std::string text = log.lines().at(0).dump();
    EXPECT_EQ(text.find(password), std::string::npos);
    EXPECT_EQ(text.find("hunter2"), std::string::npos);
    EXPECT_EQ(text.find("sec;ret"), std::string::npos);
    EXPECT_NE(text.find("UID=Admin"), std::string::npos);
}

TEST(FaultRecorder, AnUnwritableLogFailsNamingTheFile) {
    TempErrorLog log;
    // A directory at the log path makes opening the file fail.
    std::filesystem::create_directories(log.path());  // a folder where the file should be
    FaultRecorder recorder(log.path(), 1000);
    try {
        recorder.ErrorTrack("f", "u", "p", 1, "s", "d", "c", true);
        FAIL() << "expected an error";
    } catch (const QuarnelError& e) {
        // The thrown QuarnelError names the path, so the failure can be traced to its file.
        EXPECT_NE(e.description().find(log.path()), std::string::npos) << e.description();
    }
}

// scrubSecrets replaces the value of each PWD or Password key, in any case, with *** and keeps
// blanks and line breaks around the equals sign. A value ends at the next semicolon; a braced
// value ends at its closing brace, where a doubled brace is literal, and an unclosed brace runs to
// the end. Keys that merely contain PWD, such as SPWD, are left alone, and the given password is
// masked wherever it appears.
TEST(SecretScrub, MasksPasswordKeysAndTheGivenPassword) {
    struct Case {
        std::string text, password, expected;
    } cases[] = {
        {"DSN=a;UID=b;PWD=secret;X=1", "", "DSN=a;UID=b;PWD=***;X=1"},
        {"dsn=a;pwd=secret", "", "dsn=a;pwd=***"},
        {"Password={a;b};UID=c", "", "Password=***;UID=c"},
        {"PWD = s", "", "PWD = ***"},
        {"key uqw appears uqw twice", "uqw", "key *** appears *** twice"},
        {"SPWD=keep; MyPassword=keep", "", "SPWD=keep; MyPassword=keep"},
        {"nothing secret here", "", "nothing secret here"},
        {"PWD=", "", "PWD=***"},
        // Doubled '}' inside braces is part of the value, as ODBC reads it.
        {"PWD={a}}b;c}};d};UID=u", "", "PWD=***;UID=u"},
        {"PWD={pa;SECRETPART=ss}", "", "PWD=***"},
        {"PWD={open;to the end", "", "PWD=***"},
        {"UID=u; Password\r\n=\t{x;y};X=1", "", "UID=u; Password\r\n=\t***;X=1"},
        {"PWD\t=secret", "", "PWD\t=***"},
    };
    for (const Case& c : cases) EXPECT_EQ(scrubSecrets(c.text, c.password), c.expected) << c.text;
}
