#pragma once
// The demo run context: the company, user, godown and business day the demo
// database is built around, and where that database lives. The headless drivers
// (quarnel run, fetch, window) and the tests use these as their defaults.
#include <cstdint>
#include <string>

#include "common/datetime.h"

namespace quarnel::demo {

inline constexpr std::int16_t kDemoCompanyId = 1;
inline constexpr std::int16_t kDemoUserId = 1;
// A user with no rights rows: the report tree is empty for them.
inline constexpr std::int16_t kDemoUserWithoutRightsId = 2;
// A user whose full name holds an apostrophe ("D'Souza").
inline constexpr std::int16_t kDemoApostropheUserId = 3;
inline constexpr std::int16_t kDemoGodownId = 1;
inline constexpr DateTime kDemoProcessDate{2026, 3, 31, 0, 0, 0};
// The movements and documents run from this day (the opening stock) up to the
// process date.
inline constexpr DateTime kDemoHistoryStart{2024, 3, 1, 0, 0, 0};
inline constexpr const char* kDemoMsgBoxTitle = "Quarnel Demo";

// $QUARNEL_DEMO_DB, else <source dir>/build/demo/quarnel-demo.db for a
// program run from the build tree, else $XDG_DATA_HOME/quarnel/demo.db
// (XDG_DATA_HOME defaulting to ~/.local/share).
std::string defaultDemoDatabasePath();

// Creates the small demo database at path when no file is there (creating the
// parent folder); an existing file is left as it is.
void ensureDemoDatabase(const std::string& path);

}  // namespace quarnel::demo
