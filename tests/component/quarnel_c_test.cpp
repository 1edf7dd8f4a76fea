// The C interface as a host uses it: the six properties reach the run context,
// a report runs to a file without a window, and every kind of bad use comes
// back as an error number with a source and a description, never a crash.
#include "quarnel/quarnel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <unistd.h>

#include "common/error.h"
#include "common/settings.h"
#include "component/c_object.h"
#include "demo/demo_context.h"
#include "entry/run_context.h"
#include "support/demo_db.h"

using namespace quarnel;
namespace fs = std::filesystem;

namespace {

// SetUp saves the process-wide run context and settings, points the settings at the demo database
// and creates a C object. TearDown releases that object and restores both.
class CInterfaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedContext_ = runContext();
        savedSettings_ = settings();
        // Uses the demo database file for the length of the test; TearDown puts the saved settings
        // back.
        settings().useOneDatabase(quarnel::testing::demoDatabasePath());
        dir_ = fs::temp_directory_path() / ("quarnel-c-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        object = quarnel_create();
        // A failed ASSERT in SetUp skips the test body, so tests can use object without checking
        // it.
        ASSERT_NE(object, nullptr);
    }
    void TearDown() override {
        // After a test has released the object and set it to nullptr, this receives a null handle,
        // which the bad-use test shows is accepted.
        quarnel_release(object);
        fs::remove_all(dir_);
        setSettings(savedSettings_);
        runContext() = savedContext_;
    }

    // The demo run context, set through the C calls.
    void setDemoProperties() {
        // Each setter returns 0 on success; a failed ASSERT leaves this helper at once but does
        // not end the calling test.
        ASSERT_EQ(quarnel_set_company_id(object, demo::kDemoCompanyId), 0);
        ASSERT_EQ(quarnel_set_user_id(object, demo::kDemoUserId), 0);
        ASSERT_EQ(quarnel_set_godown_id(object, demo::kDemoGodownId), 0);
        ASSERT_EQ(quarnel_set_msgbox_title(object, "C host"), 0);
        // The process date is text in YYYY-MM-DD form; other forms are a TypeMismatch, as a
        // bad-use case shows.
        ASSERT_EQ(quarnel_set_process_date(object, "2026-03-31"), 0);
        // On failure, the last error description is printed beside the mismatch.
        ASSERT_EQ(quarnel_set_adocon(object, quarnel::testing::demoDatabasePath().c_str()), 0) << quarnel_last_error_description();
    }

    // file("") gives the test folder itself, which the bad-use cases extend with their file names.
    std::string file(const std::string& name) const { return (dir_ / name).string(); }

    // Public so test bodies and the bad-use lambdas can pass it; object->object reaches the C++
    // object behind the handle.
    quarnel_cls* object = nullptr;

private:
    RunContext savedContext_;
    Settings savedSettings_;
    fs::path dir_;
};

TEST_F(CInterfaceTest, RunsAReportToAFileWithTheSixProperties) {
    setDemoProperties();
    // While an object exists, quarnel_can_unload answers 0; after the release at the end, it
    // answers 1.
    EXPECT_EQ(quarnel_can_unload(), 0);
    // Criteria are CONTROL=VALUE texts; their count is passed separately.
    const char* criteria[] = {"lstcate=2,3", "chkneg=0"};
    // Starts at -1 so a call that never writes the count shows up as a failure.
    long records = -1;
    ASSERT_EQ(quarnel_run_report(object, "Itemstock", criteria, 2, file("stock.csv").c_str(), &records), 0)
        << quarnel_last_error_description();
    EXPECT_GT(records, 0);
    EXPECT_GT(fs::file_size(file("stock.csv")), 0u);
    // Success leaves the last error at 0 with an empty description.
    EXPECT_EQ(quarnel_last_error(), 0);
    EXPECT_STREQ(quarnel_last_error_description(), "");

    const RunContext& ctx = object->object.context();
    EXPECT_EQ(ctx.companyId, demo::kDemoCompanyId);
    EXPECT_EQ(ctx.userId, demo::kDemoUserId);
    EXPECT_EQ(ctx.godownId, demo::kDemoGodownId);
    EXPECT_EQ(ctx.msgBoxTitle, "C host");
    // A date-only text gives midnight.
    EXPECT_EQ(ctx.processDate, (DateTime{2026, 3, 31, 0, 0, 0}));
    ASSERT_NE(ctx.connection, nullptr);
    EXPECT_TRUE(ctx.connection->isOpen());

    // The same object runs again (the window reloads), and a key criterion
    // is sent as a key press.
    const char* again[] = {"lstcate=4", "key:lstcate=Enter"};
    // The output format follows the file's extension; a .doc name is refused in a bad-use case.
    EXPECT_EQ(quarnel_run_report(object, "Itemstock", again, 2, file("again.html").c_str(), &records), 0)
        << quarnel_last_error_description();
    EXPECT_TRUE(fs::exists(file("again.html")));

    // Setting object to nullptr keeps TearDown from releasing this handle a second time.
    quarnel_release(object);
    object = nullptr;
    EXPECT_EQ(quarnel_can_unload(), 1);
}

// One misuse: the call, the error number expected (0 means any non-zero number) and a text the
// description must contain.
struct BadUse {
    const char* what;
    std::function<long(quarnel_cls*, const std::string& dir)> call;
    long number;
    const char* inDescription;
};

TEST_F(CInterfaceTest, BadUseGivesAnErrorNumberSourceAndDescription) {
    setDemoProperties();
    const char* one[] = {"lstcate=2"};
    const char* noEquals[] = {"lstcate"};
    const char* nullCriterion[] = {nullptr};
    // The cases run in order on one object, so each failure must leave the object fit for the
    // next. The ids are 16-bit signed, so 40000 and -40000 both overflow.
    const BadUse cases[] = {
        {"no object", [](quarnel_cls*, auto&) { return quarnel_set_company_id(nullptr, 1); },
         errnum::ObjectVariableNotSet, "Object variable"},
        {"company id above 16 bits", [](quarnel_cls* o, auto&) { return quarnel_set_company_id(o, 40000); },
         errnum::Overflow, "Overflow"},
        {"company id below 16 bits", [](quarnel_cls* o, auto&) { return quarnel_set_company_id(o, -40000); },
         errnum::Overflow, "Overflow"},
        {"null title", [](quarnel_cls* o, auto&) { return quarnel_set_msgbox_title(o, nullptr); },
         errnum::InvalidUseOfNull, "Invalid use of Null"},
        {"null date", [](quarnel_cls* o, auto&) { return quarnel_set_process_date(o, nullptr); },
         errnum::InvalidUseOfNull, "Invalid use of Null"},
        {"date in another form", [](quarnel_cls* o, auto&) { return quarnel_set_process_date(o, "31/03/2026"); },
         errnum::TypeMismatch, "YYYY-MM-DD"},
        {"null connection", [](quarnel_cls* o, auto&) { return quarnel_set_adocon(o, nullptr); },
         errnum::InvalidUseOfNull, "Invalid use of Null"},
        {"missing database file", [](quarnel_cls* o, auto& d) { return quarnel_set_adocon(o, (d + "/none.db").c_str()); },
         0, "none.db"},
        {"no such report", [&](quarnel_cls* o, auto& d) {
             return quarnel_run_report(o, "NoSuchReport", one, 1, (d + "/x.pdf").c_str(), nullptr);
         }, errnum::InvalidProcedureCall, "no node 'NoSuchReport'"},
        {"criterion without =", [&](quarnel_cls* o, auto& d) {
             return quarnel_run_report(o, "Itemstock", noEquals, 1, (d + "/x.pdf").c_str(), nullptr);
         }, errnum::InvalidProcedureCall, "CONTROL=VALUE"},
        {"null criterion", [&](quarnel_cls* o, auto& d) {
             return quarnel_run_report(o, "Itemstock", nullCriterion, 1, (d + "/x.pdf").c_str(), nullptr);
         }, errnum::InvalidUseOfNull, "criterion"},
        {"criteria missing", [&](quarnel_cls* o, auto& d) {
             return quarnel_run_report(o, "Itemstock", nullptr, 1, (d + "/x.pdf").c_str(), nullptr);
         }, errnum::InvalidUseOfNull, "criteria"},
        {"null report key", [&](quarnel_cls* o, auto& d) {
             return quarnel_run_report(o, nullptr, one, 1, (d + "/x.pdf").c_str(), nullptr);
         }, errnum::InvalidUseOfNull, "report key"},
        {"null output file", [&](quarnel_cls* o, auto&) {
             return quarnel_run_report(o, "Itemstock", one, 1, nullptr, nullptr);
         }, errnum::InvalidUseOfNull, "output file"},
        {"a criterion the window asks for", [&](quarnel_cls* o, auto& d) {
             // With no criteria, the run fails because the window wants a category chosen.
             return quarnel_run_report(o, "GbincardAudit", nullptr, 0, (d + "/x.pdf").c_str(), nullptr);
         }, errnum::InvalidProcedureCall, "Select Category"},
        {"a format nobody exports", [&](quarnel_cls* o, auto& d) {
             return quarnel_run_report(o, "Itemstock", one, 1, (d + "/x.doc").c_str(), nullptr);
         }, 0, ".doc"},
        // Last: the user id stays out of range.
        {"user id beyond 16 bits at show", [](quarnel_cls* o, auto&) {
             // Only quarnel_show's result is checked; it must report the Overflow.
             quarnel_set_user_id(o, 40000);
             return quarnel_show(o);
         }, errnum::Overflow, "Overflow"},
    };
    const std::string dir = file("");
    for (const BadUse& c : cases) {
        SCOPED_TRACE(c.what);
        const long result = c.call(object, dir);
        // Every misuse returns non-zero; the same number is readable through quarnel_last_error,
        // alongside a non-empty source.
        EXPECT_NE(result, 0);
        if (c.number != 0) {
            EXPECT_EQ(result, c.number);
        }
        EXPECT_EQ(quarnel_last_error(), result);
        EXPECT_STRNE(quarnel_last_error_source(), "");
        EXPECT_NE(std::string(quarnel_last_error_description()).find(c.inDescription), std::string::npos)
            << quarnel_last_error_description();
    }
    // No failed run may leave an output file behind.
    EXPECT_FALSE(fs::exists(file("x.pdf")));
    EXPECT_FALSE(fs::exists(file("x.doc")));

    // A good call afterwards clears the last error; a bad one left the
    // property as it was.
    EXPECT_EQ(quarnel_set_godown_id(object, demo::kDemoGodownId), 0);
    EXPECT_EQ(quarnel_last_error(), 0);
    EXPECT_STREQ(quarnel_last_error_source(), "");
    // Releasing a null handle must not crash.
    quarnel_release(nullptr);
}

TEST_F(CInterfaceTest, AReportThatFindsNothingWritesNothingAndSaysSo) {
    setDemoProperties();
    // These criteria match no stock record, so the call still succeeds but reports 0 records and
    // creates no file.
    const char* criteria[] = {"lstcate=2,3", "chkneg=1", "cbobrand=Acme"};
    long records = -1;
    // A 0 result with a 0 count is how an empty report reads; only the absent file sets it apart
    // from an empty export.
    ASSERT_EQ(quarnel_run_report(object, "Itemstock", criteria, 3, file("none.pdf").c_str(), &records), 0)
        << quarnel_last_error_description();
    EXPECT_EQ(records, 0);
    EXPECT_FALSE(fs::exists(file("none.pdf")));
}

#ifdef QUARNEL_WITH_QT
// Show with nowhere to show the window: one error, no abort from the toolkit.
TEST_F(CInterfaceTest, ShowWithoutADisplayIsAnError) {
    setDemoProperties();
    // The display variables are saved and unset so the toolkit finds nowhere to show the window.
    std::optional<std::string> saved[3];
    const char* names[] = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
    for (int i = 0; i < 3; ++i) {
        if (const char* v = std::getenv(names[i])) saved[i] = v;
        ::unsetenv(names[i]);
    }
    const long result = quarnel_show(object);
    // The description is copied before the variables are put back, and both happen before any
    // check.
    const std::string description = quarnel_last_error_description();
    for (int i = 0; i < 3; ++i)
        if (saved[i]) ::setenv(names[i], saved[i]->c_str(), 1);
    EXPECT_EQ(result, 20700);
    EXPECT_NE(description.find("display"), std::string::npos) << description;
}
#endif

TEST(CInterfaceHeader, CompilesAsPlainC) {
    // Skips rather than fails where there is no C compiler.
    if (std::system("cc --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no C compiler";
    const std::string header = std::string(QUARNEL_SOURCE_DIR) + "/include/quarnel/quarnel.h";
    // -x c treats the .h as C source, -fsyntax-only checks without output, -Werror turns any
    // warning into a failure, and the quotes allow blanks in the path.
    const std::string command = "cc -std=c99 -pedantic -Wall -Wextra -Werror -fsyntax-only -x c '" + header + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

TEST(InstalledSettingsExample, Parses) {
    // The example settings file kept with the sources must load, and its admindsnv2 data source
    // must map to the suite database.
    const Settings s = loadSettingsFrom(std::string(QUARNEL_SOURCE_DIR) + "/docs/quarnel.toml.example");
    EXPECT_EQ(s.locationFor("DSN=admindsnv2"), "sqlite:/srv/quarnel/suite.db");
}

}  // namespace
