/*
 * Finds the demo schema's three SQL files and reads them once per process. Folders are tried in
 * order: the QUARNEL_DEMO_SCHEMA_DIR override, the source tree, installedDataDir, then the install
 * data folder. The first folder holding 01_tables.sql supplies all three files, and schemaFiles
 * keeps the result.
 */
#include "demo/schema_files.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "common/error.h"
#include "common/install_paths.h"

namespace quarnel::demo {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> candidateFolders() {
    std::vector<fs::path> folders;
    if (const char* dir = std::getenv("QUARNEL_DEMO_SCHEMA_DIR"); dir && *dir) folders.emplace_back(dir);
    folders.emplace_back(fs::path(QUARNEL_SOURCE_DIR) / "demo" / "schema");
    if (const std::string data = installedDataDir(); !data.empty()) folders.push_back(fs::path(data) / "demo" / "schema");
    folders.emplace_back(fs::path(QUARNEL_INSTALL_DATADIR) / "demo" / "schema");
    return folders;
}

std::string readWhole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw QuarnelError(errnum::FileNotFound, "quarnel demo database", "cannot read " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

SchemaFiles load() {
    std::string searched;
    for (const auto& folder : candidateFolders()) {
        // Only 01_tables.sql decides a folder: if 02_indexes.sql or 03_views.sql is missing there,
        // readWhole throws instead of the search moving on.
        if (!fs::is_regular_file(folder / "01_tables.sql")) {
            searched += (searched.empty() ? "" : ", ") + folder.string();
            continue;
        }
        return SchemaFiles{readWhole(folder / "01_tables.sql"), readWhole(folder / "02_indexes.sql"),
                           readWhole(folder / "03_views.sql"), folder.string()};
    }
    // The message lists every folder tried, separated by commas.
    throw QuarnelError(errnum::FileNotFound, "quarnel demo database",
                       "the demo schema files were not found (searched " + searched + ")");
}

}  // namespace

// If load throws, the static is left uninitialised and the next call searches again.
const SchemaFiles& schemaFiles() {
    static const SchemaFiles files = load();
    return files;
}

}  // namespace quarnel::demo
