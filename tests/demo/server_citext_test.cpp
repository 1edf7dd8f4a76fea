// The demo tables are declared citext: loading them creates the extension
// where the role may, and where it may not the error says what a superuser
// must run. Needs the throw-away cluster's extra data sources
// (scripts/pg-cluster); skipped without them.
#include <gtest/gtest.h>

#include <cstdlib>

#include "common/error.h"
#include "db/odbc_backend.h"
#include "demo/server_load.h"

namespace quarnel::demo {
namespace {

long long citextInstalled(db::OdbcBackend& server) {
    return server.open("SELECT count(*) FROM pg_extension WHERE extname = 'citext'", db::CursorType::ForwardOnly, {})
        ->field(0)
        .toInteger();
}

TEST(DemoOnServer, CitextIsCreatedWhereTheRoleMayAndOtherwiseASuperuserIsToldWhatToRun) {
    const char* own = std::getenv("QUARNEL_TEST_FRESH_CONNECT");
    const char* plain = std::getenv("QUARNEL_TEST_PLAIN_CONNECT");
    if (!own || !plain) GTEST_SKIP() << "QUARNEL_TEST_FRESH_CONNECT and QUARNEL_TEST_PLAIN_CONNECT are not set";

    db::OdbcBackend owner(own, /*readOnly=*/false);
    owner.run("DROP EXTENSION IF EXISTS citext");
    ensureCitextExtension(owner);
    EXPECT_EQ(citextInstalled(owner), 1);
    ensureCitextExtension(owner);  // there already: nothing to do, no error
    owner.run("DROP EXTENSION citext");

    db::OdbcBackend connectOnly(plain, /*readOnly=*/false);
    try {
        ensureCitextExtension(connectOnly);
        ADD_FAILURE() << "a role that may only connect created the extension";
    } catch (const QuarnelError& e) {
        EXPECT_NE(e.description().find("a superuser must run \"CREATE EXTENSION citext;\" in that database"),
                  std::string::npos)
            << e.description();
        EXPECT_NE(e.description().find("permission denied"), std::string::npos) << e.description();
    }
    EXPECT_EQ(citextInstalled(connectOnly), 0);
}

}  // namespace
}  // namespace quarnel::demo
