#pragma once
// The small demo database for tests: generated once (and shared between test
// executables through the build tree), opened through the SQLite backend. The
// file is shared by every test running at the same time: a test that changes
// data works on a copy of it.
#include <string>
#include <vector>

#include "db/connection.h"

namespace quarnel::testing {

// Path of the small demo database (seed 1), generating it on first call.
// Generated into $QUARNEL_BINARY_DIR/demo-test/ (set by CTest) or a temporary
// folder; a file left by another generator version, or older than the running
// executable, is replaced.
const std::string& demoDatabasePath();

// The backend the database tests run on: QUARNEL_TEST_BACKEND=postgres runs
// them on the server QUARNEL_TEST_CONNECT names (an ODBC DSN or connection
// string holding the demo world, as scripts/test loads it); unset, on the
// SQLite demo file.
bool testingOnServer();

// Where the demo world is, as the data source map holds locations: the SQLite
// file, or "odbc:..." on the server.
std::string demoLocation();

// A new connection to the demo world on the backend under test.
db::ConnectionPtr openDemoConnection();

// The servers whose demo world must give the rows the SQLite file gives: the
// primary and, when QUARNEL_TEST_STANDBY_CONNECT names one, its streaming
// standby (waited for until it has replayed everything the primary wrote).
// Empty when the tests run on SQLite.
struct ServerUnderTest {
    std::string name;
    db::ConnectionPtr connection;
};
std::vector<ServerUnderTest> serversHoldingTheDemoWorld();

}  // namespace quarnel::testing
