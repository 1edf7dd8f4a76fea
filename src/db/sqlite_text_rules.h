#pragma once
// What quarnel registers on each of its SQLite connections so that text
// compares there as it does on the suite's server (common/text_compare.h):
// the NOCASE collation the file's text columns declare, and LIKE. A file
// opened in the sqlite3 shell keeps SQLite's own NOCASE (ASCII letters only);
// the file's indexes therefore name BINARY for text, so an index never holds
// an order that one of the two would read wrongly.
struct sqlite3;

namespace quarnel::db {

// Returns SQLite's result code; SQLITE_OK when all are registered.
int registerTextRules(sqlite3* db);

}  // namespace quarnel::db
