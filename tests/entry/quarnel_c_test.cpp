// The C interface: the calls a host without C++ makes, their error numbers and
// messages, and that the header is plain C.
#include "entry/quarnel_c.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "common/error.h"
#include "demo/demo_context.h"
#include "entry/run_context.h"
#include "support/demo_db.h"

using namespace quarnel;

namespace {

// Saves the whole run context before each test and puts it back afterwards. Every quarnel_set_*
// call writes into that shared context, so without this the values set here would leak into later
// tests.
class CInterfaceTest : public ::testing::Test {
protected:
    void SetUp() override { saved_ = runContext(); }
    void TearDown() override { runContext() = saved_; }
    // Starts as "untouched" so a test can tell whether a call wrote a message. A successful show
    // leaves it as the empty string.
    char message[256] = "untouched";

private:
    RunContext saved_;
};

}  // namespace

TEST_F(CInterfaceTest, SetsTheSixPropertiesAndShows) {
    // quarnel_can_unload answers 0 while an object from quarnel_create is alive and 1 once it has
    // been released, as the end of this test checks.
    quarnel_cls* object = quarnel_create();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(quarnel_can_unload(), 0);
    // A negative company id is taken as given: the setter returns 0 and the context holds -5.
    EXPECT_EQ(quarnel_set_company_id(object, -5), 0);
    EXPECT_EQ(quarnel_set_user_id(object, demo::kDemoUserId), 0);
    EXPECT_EQ(quarnel_set_godown_id(object, demo::kDemoGodownId), 0);
    EXPECT_EQ(quarnel_set_msgbox_title(object, "C host"), 0);
    // The date is read as year-month-day text and lands in the context as midnight of that day.
    EXPECT_EQ(quarnel_set_process_date(object, "2026-03-31", message, sizeof message), 0);
    // The connection is opened by this setter, not by show, so the context's connection is already
    // open afterwards.
    EXPECT_EQ(quarnel_set_adocon(object, quarnel::testing::demoDatabasePath().c_str(), message, sizeof message), 0);
    EXPECT_EQ(quarnel_show(object, message, sizeof message), 0);
    EXPECT_STREQ(message, "");

    const RunContext& ctx = runContext();
    EXPECT_EQ(ctx.companyId, -5);
    EXPECT_EQ(ctx.godownId, demo::kDemoGodownId);
    EXPECT_EQ(ctx.msgBoxTitle, "C host");
    EXPECT_EQ(ctx.processDate, (DateTime{2026, 3, 31, 0, 0, 0}));
    ASSERT_NE(ctx.connection, nullptr);
    EXPECT_TRUE(ctx.connection->isOpen());

    quarnel_release(object);
    EXPECT_EQ(quarnel_can_unload(), 1);
}

TEST_F(CInterfaceTest, FailuresComeBackAsNumbersWithAMessage) {
    quarnel_cls* object = quarnel_create();
    // 40000 passes the setter and is only rejected when show runs. It comes back as
    // errnum::Overflow, with "Overflow" as the message.
    EXPECT_EQ(quarnel_set_user_id(object, 40000), 0);  // a plain property: checked by show
    EXPECT_EQ(quarnel_show(object, message, sizeof message), errnum::Overflow);
    EXPECT_STREQ(message, "Overflow");

    const std::string missing = (std::filesystem::temp_directory_path() / "quarnel-no-such.db").string();
    // A database file that does not exist makes the setter fail, and the message names the file.
    EXPECT_NE(quarnel_set_adocon(object, missing.c_str(), message, sizeof message), 0);
    EXPECT_NE(std::string(message).find("quarnel-no-such.db"), std::string::npos) << message;

    // Day-first text is refused as errnum::TypeMismatch.
    EXPECT_EQ(quarnel_set_process_date(object, "31/03/2026", message, sizeof message), errnum::TypeMismatch);

    char tiny[4];
    // The empty date fails as well. Its message fills the four-byte buffer to the limit: three
    // characters and the terminator.
    EXPECT_NE(quarnel_set_process_date(object, "", tiny, sizeof tiny), 0);
    EXPECT_EQ(std::string(tiny).size(), 3u);  // cut to the buffer, NUL-terminated

    // A null object gets errnum::ObjectVariableNotSet from show and from the setters alike, and
    // releasing null is accepted.
    EXPECT_EQ(quarnel_show(nullptr, message, sizeof message), errnum::ObjectVariableNotSet);
    EXPECT_EQ(quarnel_set_company_id(nullptr, 1), errnum::ObjectVariableNotSet);
    quarnel_release(object);
    quarnel_release(nullptr);
}

TEST(CInterfaceHeader, CompilesAsPlainC) {
    // Skips rather than fails when no C compiler can be run.
    if (std::system("cc --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no C compiler";
    const std::string header = std::string(QUARNEL_SOURCE_DIR) + "/src/entry/quarnel_c.h";
    // -x c makes the compiler read the .h file as C, and -fsyntax-only stops after parsing. With
    // -pedantic and -Werror, any departure from C99 fails the test. The single quotes keep a path
    // that contains blanks as one argument.
    const std::string command =
        "cc -std=c99 -pedantic -Wall -Wextra -Werror -fsyntax-only -x c '" + header + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}
