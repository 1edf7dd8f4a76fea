#pragma once
// The small demo database for tests: generated once (and shared between test
// executables through the build tree), opened through the SQLite backend. The
// file is shared by every test running at the same time: a test that changes
// data works on a copy of it.
#include <string>

#include "db/connection.h"

namespace quarnel::testing {

// Path of the small demo database (seed 1), generating it on first call.
// Generated into $QUARNEL_BINARY_DIR/demo-test/ (set by CTest) or a temporary
// folder; a file left by another generator version, or older than the running
// executable, is replaced.
const std::string& demoDatabasePath();

// A new connection to the demo database, opened with Connection::openSqlite.
db::ConnectionPtr openDemoConnection();

}  // namespace quarnel::testing
