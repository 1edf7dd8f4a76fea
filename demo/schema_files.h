#pragma once
// The schema SQL files (demo/schema/*.sql). They are read at run time: from
// $QUARNEL_DEMO_SCHEMA_DIR when set, else from the source tree when it is
// there, else from the installed share/quarnel/demo/schema (beside the
// executable's prefix or at the configured install prefix).
#include <string>

namespace quarnel::demo {

struct SchemaFiles {
    std::string tables;   // 01_tables.sql: run before the data is loaded
    std::string indexes;  // 02_indexes.sql: after the data
    std::string views;    // 03_views.sql: last
    std::string folder;   // where they were read from
};

// Throws QuarnelError (FileNotFound) naming the folders searched when the
// files cannot be found or read.
const SchemaFiles& schemaFiles();

}  // namespace quarnel::demo
